#pragma once
// One App Store app's listing in one country as it is stored and compared day after day: what its
// product page and its lookup say, merged into one ListingSnapshot. The long description and the
// screenshot list enter as hashes, so snapshots stay small and compare field by field.
#include <optional>

#include "QuorvelCore/AppStore/AppStoreProductPage.h"
#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Records/Listings/ListingSnapshot.h"

namespace quorvel::AppStoreListing {

// Nothing when both readings are absent; otherwise a snapshot with at least the name (the page's,
// else the lookup's). From the page alone: subtitle (possibly empty). From the lookup alone:
// descriptionHash (also of an empty description). From either, the lookup's value first: version,
// rating ("%.1f" with a decimal point whatever the locale), ratingCount (plain digits), and
// screenshotsHash (of the lookup's list when it has any, else of the page's; absent when both are
// empty). With both and a page text: promotionalText, the part of the page text ahead of the
// lookup's description, trimmed ("" when the text is the description; absent when the text does not
// end with it). Keywords, shortDescription, installs and icon are never set here.
std::optional<ListingSnapshot> snapshot(const std::optional<ProductPageReading>& page,
                                        const std::optional<LookupReading>& lookup);

}  // namespace quorvel::AppStoreListing
