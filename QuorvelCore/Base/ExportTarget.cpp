#include "QuorvelCore/Base/ExportTarget.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

namespace {

const char* detailOf(ExportTargetError::Kind kind) {
    switch (kind) {
        case ExportTargetError::Kind::relative:
            return "export path is not absolute: ";
        case ExportTargetError::Kind::parentNotFolder:
            return "export path is not in a folder: ";
        case ExportTargetError::Kind::notRegularFile:
            return "export path is not a regular file: ";
        case ExportTargetError::Kind::readOnly:
            return "export path is read-only: ";
        case ExportTargetError::Kind::otherOwner:
            return "export path belongs to another user: ";
        case ExportTargetError::Kind::programsOwn:
            return "export path is among the programs' own files: ";
    }
    return "export path: ";
}

bool same(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// What the target would touch: the folders its name lies in (as written, and once links are resolved)
// and the file already there, if any.
struct Touched {
    struct stat folder {};
    struct stat resolvedFolder {};
    std::optional<struct stat> file;
    std::filesystem::path resolvedFolderPath;
    // A file of one name lies in its resolved folder, so it is a place's only if that folder is: only a
    // file with other names (hard links) must be looked for among the places' files.
    bool filesMatter() const { return file && file->st_nlink > 1; }
    bool isFolder(const struct stat& status) const {
        return same(status, folder) || same(status, resolvedFolder);
    }
};

// Whether the place (a folder and everything in it, or one file) holds what the target would touch. The
// walk follows no link inside the place (what a link there points to is not the programs'), keeps one
// folder open at a time, and reads the status of files only when they may be the target.
bool holds(const std::filesystem::path& place, const Touched& touched) {
    struct stat status {};
    if (::stat(place.c_str(), &status) != 0)
        return false;
    if (!S_ISDIR(status.st_mode))
        return touched.file && same(status, *touched.file);
    if (touched.isFolder(status))
        return true;
    std::vector<std::filesystem::path> folders{place};
    while (!folders.empty()) {
        const std::filesystem::path folder = std::move(folders.back());
        folders.pop_back();
        const int fd =
            ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (folder == place ? 0 : O_NOFOLLOW));
        if (fd < 0)
            continue;
        DIR* entries = ::fdopendir(fd);
        if (entries == nullptr) {
            ::close(fd);
            continue;
        }
        bool found = false;
        while (const dirent* entry = ::readdir(entries)) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            const bool unknown = entry->d_type == DT_UNKNOWN;
            if (!unknown && entry->d_type != DT_DIR && !(entry->d_type == DT_REG && touched.filesMatter()))
                continue;
            if (::fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISDIR(status.st_mode)) {
                found = touched.isFolder(status);
                folders.push_back(folder / name);
            } else if (S_ISREG(status.st_mode)) {
                found = touched.filesMatter() && same(status, *touched.file);
            }
            if (found)
                break;
        }
        ::closedir(entries);
        if (found)
            return true;
    }
    return false;
}

}  // namespace

ExportTargetError::ExportTargetError(Kind kind, std::filesystem::path path)
    : Error(detailOf(kind) + path.string()), kind_(kind), path_(std::move(path)) {}

void checkExportTarget(const std::filesystem::path& path, std::span<const std::filesystem::path> own) {
    using Kind = ExportTargetError::Kind;
    if (!path.is_absolute())
        throw ExportTargetError(Kind::relative, path);
    if (!path.has_filename())
        throw ExportTargetError(Kind::notRegularFile, path);
    Touched touched;
    if (::stat(path.parent_path().c_str(), &touched.folder) != 0 || !S_ISDIR(touched.folder.st_mode))
        throw ExportTargetError(Kind::parentNotFolder, path);
    touched.resolvedFolder = touched.folder;
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode))
            throw ExportTargetError(Kind::notRegularFile, path);
        touched.file = status;
        // A link at the name: the folder the file really lies in counts too.
        std::error_code error;
        const std::filesystem::path resolved = std::filesystem::canonical(path, error);
        if (error || ::stat(resolved.parent_path().c_str(), &touched.resolvedFolder) != 0)
            throw ExportTargetError(Kind::notRegularFile, path);
        touched.resolvedFolderPath = resolved.parent_path();
    } else if (errno != ENOENT) {
        // A dangling link or a name we may not look at: nothing we could replace safely.
        throw ExportTargetError(Kind::notRegularFile, path);
    }
    for (const std::filesystem::path& place : own) {
        if (holds(place, touched))
            throw ExportTargetError(Kind::programsOwn, path);
    }
    if (!touched.file)
        return;
    // The rename that replaces the file would get past the mode the user gave it; and the file is
    // replaced in the folder it really lies in, which must take a new name.
    if ((touched.file->st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0 ||
        ::access(touched.resolvedFolderPath.c_str(), W_OK) != 0)
        throw ExportTargetError(Kind::readOnly, path);
    if (touched.file->st_uid != ::geteuid())
        throw ExportTargetError(Kind::otherOwner, path);
}

}  // namespace quorvel
