#pragma once
// A folder or file of the data folder that another user could change or read: one that belongs to
// someone else, or one of ours whose mode could not be narrowed (one reached through a link is never
// narrowed). The programs refuse to use it.
#include <filesystem>

#include "QuorvelCore/Base/Error.h"

namespace quorvel {

class DataFolderError : public Error {
  public:
    enum class Kind {
        otherOwner,        // it belongs to another user
        openToOthers,      // other users may change what is in it
        readableByOthers,  // other users may read it, but change nothing
    };
    DataFolderError(Kind kind, std::filesystem::path folder);
    Kind kind() const { return kind_; }
    // The folder or file refused.
    const std::filesystem::path& folder() const { return folder_; }

  private:
    Kind kind_;
    std::filesystem::path folder_;
};

}  // namespace quorvel
