#pragma once
// Files of the data folder that must be the user's own. A file planted while a folder was open to
// others, or a link at a file's name, would have us write into a file its planter reads, or read what
// they wrote. Each is opened without following a link at its name and refused with DataFolderError
// (otherOwner) when another user owns it. `owner` is the user who must own the file: the effective
// user, except in tests.
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace quorvel::OwnedFile {

// Opens the file with `flags` plus O_NOFOLLOW and O_CLOEXEC and answers its descriptor. Throws
// FileError when it cannot be opened (ELOOP for a link at its name) and DataFolderError when it
// belongs to another user, closing it first.
int open(const std::filesystem::path& file, int flags, mode_t mode = 0600, uid_t owner = ::geteuid());

// Throws DataFolderError when the open file belongs to another user.
void claim(int fd, const std::filesystem::path& file, uid_t owner = ::geteuid());

// For a file that another library opens by its name: whatever is at the name must be no link
// (FileError ELOOP) and must belong to `owner` (DataFolderError). Nothing at the name passes.
void claimName(const std::filesystem::path& file, uid_t owner = ::geteuid());

// The whole file, read through open() without blocking. Throws as open() does, and FileError when
// reading fails or the name holds no regular file (FileError::notAFile: a FIFO, a device).
std::string read(const std::filesystem::path& file, uid_t owner = ::geteuid());

}  // namespace quorvel::OwnedFile
