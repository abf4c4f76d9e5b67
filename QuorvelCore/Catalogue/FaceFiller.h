#pragma once
// Gives faces (icon address, rating, rating count) to the apps that still lack one: App Store rows of
// table store_app without an icon address, and followed apps that no row shows with an icon. It asks
// the stores, saves what they answer into store_app, then downloads the icon files still missing.
//
// Holds nothing between calls: each call starts again from what the database says is missing, so a
// call that stops midway leaves the rest for the next one, and what it saved stays saved. Every store
// request goes out one after another with the background patience; only the final icon download runs
// several hosts at once.
#include <cstdint>

#include "QuorvelCore/Base/Time.h"

namespace quorvel {

class Fetcher;
class IconCache;
class QuorvelDatabase;
class SearchService;

namespace FaceFiller {

struct Report {
    // Apps the stores answered for: each App Store lookup answer, once per app and per lookup, plus
    // each Google Play app whose face was saved.
    int64_t lookedUp = 0;
    // Icon files written.
    int64_t icons = 0;

    bool operator==(const Report&) const = default;
};

// Looks up the faceless App Store rows country by country (ascending code) in batches of at most 100
// ids, then runs faceTracked, then hands every wanted icon address to the icon cache with `iconLimit`.
// Every row written is seen at `now`. Blocks for as long as the stores take. Throws the database's
// errors, and CancellationError when the calling task is cancelled between two requests.
Report fill(const QuorvelDatabase& db, const SearchService& search, const IconCache& icons,
            const Fetcher& fetcher, int64_t iconLimit, Instant now);

// The followed apps alone; answers how many apps the stores answered for. App Store (iPhone) apps are
// looked up in the first 8 countries of the enabled App Store markets with "us" added at the end when
// missing, an app being dropped as soon as some country gives it an icon address; iPad and Mac apps
// are left alone. Google Play apps are read from their details page in English for the United States,
// and saved only when the page shows an icon. Throws as fill does.
int64_t faceTracked(const QuorvelDatabase& db, const SearchService& search, const Fetcher& fetcher,
                    Instant now);

}  // namespace FaceFiller

}  // namespace quorvel
