#include "QuorvelCore/Strings/Notice.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Notice {

std::string readFailed(std::string_view reason) {
    return pick(fmt::format("Couldn’t read: {}", reason), fmt::format("Lecture impossible : {}", reason));
}

}  // namespace quorvel::Strings::Notice
