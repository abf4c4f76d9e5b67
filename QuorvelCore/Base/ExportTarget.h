#pragma once
// The file a user saves an export to. The path comes from the window's save dialog; it is checked
// again here so that a request can never make the server write through a folder-less, relative or
// special path.
#include <filesystem>

#include "QuorvelCore/Base/Error.h"

namespace quorvel {

class ExportTargetError : public Error {
  public:
    enum class Kind {
        relative,         // not an absolute path
        parentNotFolder,  // the folder it would go in is missing or not a folder
        notRegularFile,   // something other than a regular file is already there
    };
    ExportTargetError(Kind kind, std::filesystem::path path);
    Kind kind() const { return kind_; }
    const std::filesystem::path& path() const { return path_; }

  private:
    Kind kind_;
    std::filesystem::path path_;
};

// Throws ExportTargetError unless the path is absolute, names a file in an existing folder, and
// holds nothing or a regular file (a symbolic link counts as what it points to).
void checkExportTarget(const std::filesystem::path& path);

}  // namespace quorvel
