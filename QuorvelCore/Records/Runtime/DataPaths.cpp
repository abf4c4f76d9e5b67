#include "QuorvelCore/Records/Runtime/DataPaths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/Linux.h"

namespace quorvel {

namespace {

constexpr const char* overrideVariable = "QUORVEL_DATA_DIR";

// Refuses a folder another user owns, and narrows one of the user's own to owner-only. A folder reached
// through a link (a data folder moved to another disk) is used but never changed, since a mode set
// through the link changes whatever it leads to: one that others could change or read is refused
// instead, saying which.
void claim(const std::filesystem::path& folder, uid_t owner) {
    struct stat named {};
    if (::lstat(folder.c_str(), &named) != 0)
        throw FileError("look at the folder", folder, errno);
    const bool linked = S_ISLNK(named.st_mode);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (linked ? 0 : O_NOFOLLOW));
    if (fd < 0)
        throw FileError("look at the folder", folder, errno);
    struct stat status {};
    const int looked = ::fstat(fd, &status) == 0 ? 0 : errno;
    const bool narrowed = looked == 0 && status.st_uid == owner && (status.st_mode & 07777) != 0700 &&
                          !linked && ::fchmod(fd, 0700) == 0;
    ::close(fd);
    if (looked != 0)
        throw FileError("look at the folder", folder, looked);
    if (status.st_uid != owner)
        throw DataFolderError(DataFolderError::Kind::otherOwner, folder);
    if (!narrowed && (status.st_mode & 022) != 0)
        throw DataFolderError(DataFolderError::Kind::openToOthers, folder);
    if (!narrowed && (status.st_mode & 077) != 0)
        throw DataFolderError(DataFolderError::Kind::readableByOthers, folder);
}

}  // namespace

DataPaths DataPaths::from(const Environment& environment, const AppIdentity& identity) {
    if (isCopy(environment)) {
        std::filesystem::path root = environment.at(overrideVariable);
        // A relative value names a folder in the current working folder (kept relative when the
        // working folder cannot be told, which names the same folder).
        if (root.is_relative()) {
            std::error_code error;
            std::filesystem::path absolute = std::filesystem::absolute(root, error);
            if (!error)
                root = std::move(absolute);
        }
        return {root, root / "logs"};
    }
    std::filesystem::path root = Linux::xdg("XDG_DATA_HOME", ".local/share") / identity.bundleID;
    return {root, root / "Logs"};
}

DataPaths DataPaths::live() {
    return from(Linux::environment(), AppIdentity::current());
}

bool DataPaths::isCopy(const Environment& environment) {
    auto found = environment.find(overrideVariable);
    return found != environment.end() && !found->second.empty();
}

void DataPaths::ensureDirectories(uid_t owner) const {
    // A folder that already existed may have been made by someone else, or wider: each is claimed
    // before anything is made inside it, so another user's folder gets nothing of ours.
    for (const std::filesystem::path& folder : {root, raw(), backups(), logs, icons()}) {
        Files::createOwnerOnlyFolder(folder);
        claim(folder, owner);
    }
}

void DataPaths::ensureLogs(uid_t owner) const {
    for (const std::filesystem::path& folder : {root, logs}) {
        Files::createOwnerOnlyFolder(folder);
        claim(folder, owner);
    }
}

}  // namespace quorvel
