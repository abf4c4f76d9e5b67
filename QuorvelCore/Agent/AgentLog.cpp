#include "QuorvelCore/Agent/AgentLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/OwnedFile.h"

namespace quorvel::AgentLog {

namespace {

// Never blocking: a FIFO put at the name after it was looked at must not hold the launch.
constexpr int appending = O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK;

// Something at the name that no one can append to as to a file and that may block whoever opens it
// (a FIFO, a device, a socket). A link or a folder is refused by the open itself, saying so.
bool specialFile(const std::filesystem::path& path) {
    struct stat named {};
    return ::lstat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode) && !S_ISLNK(named.st_mode) &&
           !S_ISDIR(named.st_mode);
}

// The log opened without blocking, then made blocking again: the launch's streams and the programs it
// starts write to it as to any file.
int appendTo(const std::filesystem::path& log) {
    const int fd = OwnedFile::open(log, appending);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// Whether the older file's name can take the log: nothing there, or a file (or a link) to replace.
bool olderNameFree(const std::filesystem::path& older) {
    struct stat named {};
    return ::lstat(older.c_str(), &named) != 0 || S_ISREG(named.st_mode) || S_ISLNK(named.st_mode);
}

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
    if (specialFile(log))
        return notAFile;
    const int fd = appendTo(log);
    struct stat status {};
    if (!tooLarge(fd, limit, status))
        return fd;
    const std::filesystem::path older = log.string() + ".1";
    if (!olderNameFree(older)) {
        Log::line(fmt::format("{} isn't used: it is not a file", older.string()));
        return fd;
    }
    moveAside(fd, status, log);
    ::close(fd);
    // The fresh log, or the same one when it could not be moved.
    return appendTo(log);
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
