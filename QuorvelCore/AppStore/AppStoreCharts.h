#pragma once
// The App Store's public top-chart feeds: the three charts (ChartKind), the request for one chart of
// a genre in a country, the reading of a feed into its entries, and the category facts (genre, genre
// name, price kind) of apps read out of a lookup answer. Nothing here fetches; the callers send the
// requests through the fetcher under circuitKey().
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/HashCombine.h"
#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Records/AppStore/ChartKind.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Web/HTTPMessage.h"

namespace quorvel {

// One app's category facts, as the lookup gives them.
struct AppCategory {
    int64_t genre = 0;                // the genre id of the app's primary category
    std::optional<std::string> name;  // the genre's name as the store wrote it
    bool paid = false;                // the price is above zero

    bool operator==(const AppCategory&) const = default;
};

namespace AppStoreCharts {

// One row of a chart.
struct Entry {
    std::string id;                        // the App Store id as the feed writes it, never empty
    std::string name;                      // empty when the feed gives none
    std::optional<std::string> artwork;    // the icon's web address
    int64_t position = 0;                  // 1-based place in the feed
    std::optional<std::string> developer;  // the seller's name as written

    bool operator==(const Entry&) const = default;
};

// One parsed feed.
struct Reading {
    std::vector<Entry> entries;  // in feed order

    // The entries' ids, in feed order.
    std::vector<std::string> ids() const;
    // The 1-based place of the first entry with that id; nothing when none has it.
    std::optional<int64_t> rank(std::string_view id) const;

    bool operator==(const Reading&) const = default;
};

// How many entries every chart request asks for.
inline constexpr int64_t limit = 200;

// True for appStore and iPad, the only stores with chart feeds.
bool publishes(Store store);

// The charts an app of that price kind can stand in: topPaid (paid) or topFree, then topGrossing.
std::array<ChartKind, 2> charts(bool paid);

// The feed's name in the address: "topfreeapplications", "topfreeipadapplications", ...; nothing for
// the stores without feeds.
std::optional<std::string_view> feedName(ChartKind kind, Store store);

// GET https://<feed host>/<cc>/rss/<feed name>/limit=200/genre=<genre>/json with the desktop Safari
// user agent, the country lower-cased. Nothing for mac and googlePlay, and nothing for a country that
// is not two letters, which could otherwise reshape the path.
std::optional<HTTPRequest> request(ChartKind kind, int64_t genre, std::string_view country, Store store);

// The one circuit key of every chart feed: the feed host followed by "/charts", apart from the key of
// the host itself that the lookups use.
std::string circuitKey();

// Throws ParseError: malformed("not JSON"), missing("root"), missing("feed"), malformed("feed.entry"),
// missing("entry.id.attributes.im:id"). A feed without "entry" gives no entries; a single object is a
// list of one.
Reading parse(std::string_view body);

// The category of every result of a lookup answer with a whole "trackId" and "primaryGenreId", by
// the track id in decimal; a later result with the same id replaces an earlier one. Throws
// ParseError: malformed("not JSON"), missing("root"), missing("results").
std::map<std::string, AppCategory> categories(std::string_view lookup);

}  // namespace AppStoreCharts

}  // namespace quorvel

template <>
struct std::hash<quorvel::AppStoreCharts::Entry> {
    size_t operator()(const quorvel::AppStoreCharts::Entry& entry) const noexcept {
        return quorvel::hashFields(entry.id, entry.name, entry.artwork, entry.position, entry.developer);
    }
};
