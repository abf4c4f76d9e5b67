#pragma once
// Reads the public store listing of one followed app in one market, for the daily snapshot
// collection: the App Store's product page and lookup merged, or Google Play's details page. Every
// request goes through the shared Fetcher under a listing-read circuit of its own per host
// (host + "/listing"), so a host whose listing pages stop parsing is left alone for the rest of the
// day without stopping its searches, and one alert per key and day tells the user.
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/AppFace.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Listings/ListingSnapshot.h"
#include "QuorvelCore/Web/HTTPMessage.h"

namespace quorvel {

class Fetcher;
class QuorvelDatabase;

namespace ListingRead {

// What came of one listing read. The snapshot collector keeps this as its Outcome.
struct Outcome {
    enum class Kind {
        read,     // `snapshot` was read; `face` when the store gave one
        missing,  // the store says it does not have the app in this market
        failed,   // not read this time (refused, stopped for the day, server error, unreadable ...)
        offline,  // the network is unreachable
    };

    static Outcome read(ListingSnapshot snapshot, std::optional<AppFace> face) {
        return {Kind::read, std::move(snapshot), std::move(face)};
    }
    static Outcome missing() { return {Kind::missing, {}, {}}; }
    static Outcome failed() { return {Kind::failed, {}, {}}; }
    static Outcome offline() { return {Kind::offline, {}, {}}; }

    Kind kind = Kind::failed;
    ListingSnapshot snapshot{};     // read only
    std::optional<AppFace> face{};  // read only

    bool isRead() const { return kind == Kind::read; }

    // Equal cases with equal values; the values a case does not carry take no part.
    bool operator==(const Outcome& other) const;
};

std::ostream& operator<<(std::ostream& out, const Outcome& outcome);

// The listing-read circuit key of a host: the host followed by "/listing" ("/listing" for "").
std::string circuitKey(std::string_view host);
// The key of a request: its URL's host (empty when the URL has none) + "/listing".
std::string circuitKey(const HTTPRequest& request);

// Reads the app's listing in the market. Google Play (store googlePlay) reads the details page; the
// App Store, iPad and Mac stores read the product page first, then the lookup, and save the listing
// from either alone when the other is unreadable, stopped or silent. Unreadable answers are counted
// through formatChanged. `now` stamps a stop alert. Never throws.
Outcome fetch(const TrackedApp& app, const Market& market, const Day& day, const QuorvelDatabase& db,
              const Fetcher& fetcher, const std::function<Instant()>& now);

// Counts one unreadable listing answer of the host. When that stops the host's key for the day, raises
// the stop alert in the database (once per key and day); a database error is logged, never thrown.
void formatChanged(std::string_view host, const Day& day, const QuorvelDatabase& db, const Fetcher& fetcher,
                   const std::function<Instant()>& now);

}  // namespace ListingRead

}  // namespace quorvel
