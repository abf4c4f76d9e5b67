#include "QuorvelCore/Strings/Listing.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Listing {

std::string name() {
    return pick("Name", "Nom");
}

std::string subtitle() {
    return pick("Subtitle", "Sous-titre");
}

std::string shortDescription() {
    return pick("Short Description", "Description courte");
}

}  // namespace quorvel::Strings::Listing
