#pragma once
// A store page as the web archive captured it, turned into the little the listing history keeps: the
// name and, when the page shows one, the App Store subtitle or the Google Play short description.
//
// Captures span many years of page layouts, so each store has an ordered chain of readers, one per
// layout; the first that finds a name decides. Pages may arrive gzip-compressed. Every function is
// pure and never throws; outside text goes through time-limited patterns only.
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Listings/ListingSnapshot.h"

namespace quorvel::ArchivedListing {

// The page as text: inflated first when it begins with the gzip magic bytes (left as it is when it
// does not inflate), then read as UTF-8 with U+FFFD for invalid sequences.
std::string text(std::string_view page);

// The value of the html element's lang attribute (`<html[^>]*\slang="([^"]+)"`), as written; nothing
// when the page has none.
std::optional<std::string> language(std::string_view pageText);

// The listing of the page read with the chain of the given store (not of the page's origin): a
// snapshot holding the cleaned name and, when present and not empty, the cleaned subtitle (Apple
// stores) or shortDescription (Google Play); nothing when no reader finds a name or it cleans to "".
std::optional<ListingSnapshot> read(Store store, std::string_view page);

// The title and subtitle of the first "lockup" found in the page's serialized server data (at most 6
// levels deep, the first 5 elements of each array); nothing without one.
struct Lockup {
    std::string title;
    std::optional<std::string> subtitle{};
    bool operator==(const Lockup&) const = default;
};
std::optional<Lockup> serializedLockup(std::string_view pageText);

// The name of the first structured-data block typed SoftwareApplication or MobileApplication.
std::optional<std::string> softwareName(std::string_view pageText);

// Tags and comments removed, entities decoded, direction marks removed, white space runs made one
// space, both ends trimmed.
std::string clean(std::string_view text);

}  // namespace quorvel::ArchivedListing
