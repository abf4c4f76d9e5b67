#include "QuorvelCore/Base/DataFolderError.h"

#include <utility>

#include <fmt/format.h>

namespace quorvel {

DataFolderError::DataFolderError(Kind kind, std::filesystem::path folder)
    : Error(fmt::format("the data folder {} {}", folder.string(),
                        kind == Kind::otherOwner ? "belongs to another user" : "is open to other users")),
      kind_(kind),
      folder_(std::move(folder)) {}

}  // namespace quorvel
