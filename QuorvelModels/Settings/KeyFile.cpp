/*
 * Reads a small regular file whole into memory, or answers with the text of why it was refused.
 * The type and size checks are made on the open descriptor, so they speak of the very file being
 * read even if the path comes to name another one meanwhile.
 */
#include "QuorvelModels/Settings/KeyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/KeyFiles.h"

namespace quorvel::KeyFile {

namespace {

Refusal failed(const std::filesystem::path& path, std::string_view step, int code) {
    return {Strings::KeyFiles::unreadable(Strings::Errors::plain(FileError(step, path, code)))};
}

}  // namespace

std::variant<std::string, Refusal> read(const std::filesystem::path& path) {
    if (!path.is_absolute())
        return Refusal{Strings::KeyFiles::notAbsolute()};
    // Non-blocking, so that a pipe or a device named here cannot hold the server up.
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (file < 0)
        return failed(path, "open", errno);
    // Closes the descriptor on every way out below, including an exception from growing the
    // string.
    struct Closer {
        int file;
        ~Closer() { ::close(file); }
    } closer{file};
    struct stat status {};
    if (::fstat(file, &status) != 0)
        return failed(path, "stat", errno);
    if (!S_ISREG(status.st_mode))
        return Refusal{Strings::KeyFiles::notAFile()};
    // The limit itself is allowed: 65536 bytes pass, 65537 are refused before anything is read.
    if (status.st_size > static_cast<off_t>(limit))
        return Refusal{Strings::KeyFiles::tooBig()};
    std::string bytes;
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(file, buffer, sizeof buffer);
        // A signal came before any byte was read, so the read is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return failed(path, "read", errno);
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(got));
        // The file grew after it was measured.
        if (bytes.size() > limit)
            return Refusal{Strings::KeyFiles::tooBig()};
    }
    return bytes;
}

}  // namespace quorvel::KeyFile
