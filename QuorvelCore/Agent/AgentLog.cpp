#include "QuorvelCore/Agent/AgentLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "QuorvelCore/Base/OwnedFile.h"

namespace quorvel::AgentLog {

namespace {

constexpr int appending = O_WRONLY | O_APPEND | O_CREAT;

bool tooLarge(int fd, off_t limit, struct stat& status) {
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= limit;
}

// Renames the open log to `<log>.1` while the name still stands for it, under its lock.
void moveAside(int fd, const struct stat& opened, const std::filesystem::path& log) {
    if (::flock(fd, LOCK_EX) != 0)
        return;
    struct stat named {};
    if (::lstat(log.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
        (void)::rename(log.c_str(), (log.string() + ".1").c_str());
    ::flock(fd, LOCK_UN);
}

}  // namespace

int open(const std::filesystem::path& log, off_t limit) {
    const int fd = OwnedFile::open(log, appending);
    struct stat status {};
    if (!tooLarge(fd, limit, status))
        return fd;
    moveAside(fd, status, log);
    ::close(fd);
    // The fresh log, or the same one when it could not be moved.
    return OwnedFile::open(log, appending);
}

bool OnceSink::post(const Note& note) {
    try {
        std::lock_guard lock(mutex_);
        if (!written_.emplace(note.title, note.body).second)
            return false;
    } catch (const std::exception&) {
        // Out of memory for the record: the line is written all the same.
    }
    return LogSink().post(note);
}

}  // namespace quorvel::AgentLog
