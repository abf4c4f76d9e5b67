#include "QuorvelCore/Strings/Keyword.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Keyword {

std::string newLabel() {
    return pick("new", "nouveau");
}

std::string appStoreOnly() {
    return pick("App Store only", "App Store seulement");
}

}  // namespace quorvel::Strings::Keyword
