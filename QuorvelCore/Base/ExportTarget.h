#pragma once
// The file a user saves an export to. The path comes from the window's save dialog; it is checked
// again here so that a request can never make the server write through a folder-less, relative or
// special path, nor over the programs' own files.
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Files.h"

namespace quorvel {

class ExportTargetError : public Error {
  public:
    enum class Kind {
        relative,         // not an absolute path
        parentNotFolder,  // the folder it would go in is missing or not a folder
        notRegularFile,   // something other than a regular file is already there
        readOnly,         // the file there is one the user made read-only, or may not write or replace
        otherOwner,       // the file there belongs to another user: replacing it would make it this user's
        programsOwn,      // it would go in one of the programs' own folders, or replace one of their files
        othersLink,       // the way to it goes through a link of another user's (root's links are followed)
    };
    ExportTargetError(Kind kind, std::filesystem::path path);
    Kind kind() const { return kind_; }
    const std::filesystem::path& path() const { return path_; }

  private:
    Kind kind_;
    std::filesystem::path path_;
};

// The chosen file once checked: the folder it really lies in, held open, and its name there. A save
// through it (Files::AtomicFile of its entry) writes in that very folder, so nothing renamed or linked
// along the chosen path after the check leads the save elsewhere.
class ExportTarget {
  public:
    ExportTarget(std::filesystem::path path, int folder, std::string name);
    ExportTarget(ExportTarget&& other) noexcept;
    ExportTarget& operator=(ExportTarget&&) = delete;
    ExportTarget(const ExportTarget&) = delete;
    ExportTarget& operator=(const ExportTarget&) = delete;
    ~ExportTarget();

    // The path as the user chose it.
    const std::filesystem::path& path() const { return path_; }
    Files::FolderEntry entry() const { return {folder_, name_}; }

  private:
    std::filesystem::path path_;
    int folder_ = -1;
    std::string name_;
};

// Resolves the path one name at a time, as the system would, and answers the target; throws
// ExportTargetError unless the path is absolute, names a file in an existing folder, and holds nothing
// or a regular file (a symbolic link counts as what it points to) that may be written (no write bit at
// all, as a user's 0444, counts as read-only even for root) and replaced (its folder, once links are
// resolved, may be written), and that is the user's own; and unless it stays clear of `own`, the
// programs' own places: each a folder (with everything inside it) or a single file. A link is followed
// only when it is the user's own or root's, whoever owns the folder it lies in: another user's link
// (in a team's folder, a sticky one, a colleague's own) could lead the save onto any file of the user's.
// Places are told by device and inode, so no link leads into them: the target's folder, once links are
// resolved, is none of the folders or the folders inside them, and a file already at the target is none of
// their files (a hard link to one elsewhere included). A place that is missing holds nothing to protect.
[[nodiscard]] ExportTarget checkExportTarget(const std::filesystem::path& path,
                                             std::span<const std::filesystem::path> own);

}  // namespace quorvel
