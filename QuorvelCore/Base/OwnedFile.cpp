/*
 * Judges ownership on the opened descriptor where it can, so the file checked is the one then
 * used, even if its name is moved meanwhile. read() goes through open(), which goes through
 * claim(); claimName() has only the name to look at.
 */
#include "QuorvelCore/Base/OwnedFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "QuorvelCore/Base/DataFolderError.h"
#include "QuorvelCore/Base/Files.h"

namespace quorvel::OwnedFile {

int open(const std::filesystem::path& file, int flags, mode_t mode, uid_t owner) {
    const int fd = ::open(file.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        throw FileError("open", file, errno);
    // claim() leaves the descriptor open when it throws, so it is closed here before the error
    // goes on.
    try {
        claim(fd, file, owner);
    } catch (...) {
        ::close(fd);
        throw;
    }
    return fd;
}

void claim(int fd, const std::filesystem::path& file, uid_t owner) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        throw FileError("look at", file, errno);
    if (status.st_uid != owner)
        throw DataFolderError(DataFolderError::Kind::otherOwner, file);
}

void claimName(const std::filesystem::path& file, uid_t owner) {
    struct stat status {};
    // lstat describes a link itself; stat would give the owner of its target.
    if (::lstat(file.c_str(), &status) != 0) {
        if (errno == ENOENT)
            return;
        throw FileError("look at", file, errno);
    }
    // Another user's link is theirs to point anywhere; a link of our own is still not followed.
    if (status.st_uid != owner)
        throw DataFolderError(DataFolderError::Kind::otherOwner, file);
    if (S_ISLNK(status.st_mode))
        throw FileError("open", file, ELOOP);
}

std::string read(const std::filesystem::path& file, uid_t owner) {
    // Non-blocking, so that a FIFO at the name is refused instead of waited on.
    const int fd = open(file, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0, owner);
    struct stat status {};
    // The error is kept before close() can overwrite errno.
    const int error = ::fstat(fd, &status) != 0 ? errno : S_ISREG(status.st_mode) ? 0 : FileError::notAFile;
    if (error != 0) {
        ::close(fd);
        throw FileError("read", file, error);
    }
    std::string contents;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        // A signal that came before any byte was read is no failure, so the read is repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            throw FileError("read", file, error);
        }
        if (got == 0)
            break;
        // A read may fill only part of the chunk: 70000 bytes can come as 65536, then 4464, then
        // the 0 that ends the loop.
        contents.append(chunk, static_cast<size_t>(got));
    }
    ::close(fd);
    return contents;
}

}  // namespace quorvel::OwnedFile
