#include "QuorvelCore/Base/DataFolderError.h"

#include <utility>

#include <fmt/format.h>

namespace quorvel {

namespace {

const char* why(DataFolderError::Kind kind) {
    switch (kind) {
        case DataFolderError::Kind::otherOwner:
            return "belongs to another user";
        case DataFolderError::Kind::openToOthers:
            return "is open to other users";
        case DataFolderError::Kind::readableByOthers:
            return "can be read by other users";
    }
    return "is open to other users";
}

}  // namespace

DataFolderError::DataFolderError(Kind kind, std::filesystem::path folder)
    : Error(fmt::format("the data folder {} {}", folder.string(), why(kind))),
      kind_(kind),
      folder_(std::move(folder)) {}

}  // namespace quorvel
