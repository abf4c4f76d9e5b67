#pragma once
// A folder or file of the data folder that another user could change: one that belongs to someone
// else, or one of ours whose mode could not be narrowed. The programs refuse to use it.
#include <filesystem>

#include "QuorvelCore/Base/Error.h"

namespace quorvel {

class DataFolderError : public Error {
  public:
    enum class Kind { otherOwner, openToOthers };
    DataFolderError(Kind kind, std::filesystem::path folder);
    Kind kind() const { return kind_; }
    // The folder or file refused.
    const std::filesystem::path& folder() const { return folder_; }

  private:
    Kind kind_;
    std::filesystem::path folder_;
};

}  // namespace quorvel
