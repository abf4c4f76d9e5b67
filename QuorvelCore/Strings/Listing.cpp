/*
 * Gives each listing field its label in English or French through pick; label maps a ListingSlot
 * to the function that holds the words.
 */
#include "QuorvelCore/Strings/Listing.h"

#include "QuorvelCore/Strings/Export.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Listing {

std::string name() {
    return pick("Name", "Nom");
}

std::string title() {
    return pick("Title", "Titre");
}

std::string subtitle() {
    return pick("Subtitle", "Sous-titre");
}

std::string shortDescription() {
    return pick("Short Description", "Description courte");
}

// Borrowed from Export, so the two places can't drift apart in wording.
std::string keywords() {
    return Strings::Export::keywords();
}

}  // namespace quorvel::Strings::Listing

namespace quorvel {

std::string label(ListingSlot slot) {
    switch (slot) {
        case ListingSlot::name:
            return Strings::Listing::name();
        case ListingSlot::subtitle:
            return Strings::Listing::subtitle();
        case ListingSlot::keywords:
            return Strings::Listing::keywords();
        case ListingSlot::title:
            return Strings::Listing::title();
        case ListingSlot::shortDescription:
            return Strings::Listing::shortDescription();
    }
    // Reached only by a value outside the cases above, which gets an empty label. A new slot needs
    // its own case.
    return {};
}

}  // namespace quorvel
