#include "QuorvelCore/Base/ExportTarget.h"

#include <sys/stat.h>

#include <cerrno>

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
    }
    return "export path: ";
}

}  // namespace

ExportTargetError::ExportTargetError(Kind kind, std::filesystem::path path)
    : Error(detailOf(kind) + path.string()), kind_(kind), path_(std::move(path)) {}

void checkExportTarget(const std::filesystem::path& path) {
    using Kind = ExportTargetError::Kind;
    if (!path.is_absolute())
        throw ExportTargetError(Kind::relative, path);
    if (!path.has_filename())
        throw ExportTargetError(Kind::notRegularFile, path);
    struct stat status {};
    if (::stat(path.parent_path().c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        throw ExportTargetError(Kind::parentNotFolder, path);
    if (::stat(path.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode))
            throw ExportTargetError(Kind::notRegularFile, path);
    } else if (errno != ENOENT) {
        // A dangling link or a name we may not look at: nothing we could replace safely.
        throw ExportTargetError(Kind::notRegularFile, path);
    }
}

}  // namespace quorvel
