#pragma once
// The labels of the listing fields the system reads, checks, proposes and writes.
#include <string>

#include "QuorvelCore/Records/Listings/ListingSlot.h"

namespace quorvel {

// The field's name in the interface language: "Title", "Titre" ...
std::string label(ListingSlot slot);

}  // namespace quorvel

namespace quorvel::Strings::Listing {

std::string name();
std::string title();
std::string subtitle();
std::string shortDescription();
std::string keywords();

}  // namespace quorvel::Strings::Listing
