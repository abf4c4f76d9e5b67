#include "QuorvelCore/Strings/Apps.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Apps {

std::string title() {
    return pick("Apps and Keywords", "Apps et mots-clés");
}

}  // namespace quorvel::Strings::Apps
