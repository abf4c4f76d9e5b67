#pragma once
// A niche and one stored run of the niche finder over it: plain values shared by the run service
// (NicheFinder), its storage (NicheStore.h) and the niche page.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/HashCombine.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel {

// What one run searches: an App Store category in one country.
struct Niche {
    Store store = Store::appStore;  // appStore or iPad only
    std::string country{};          // lower case
    int64_t genre = 0;              // App Store genre id
    Market market{};                // the store market of that country

    // Nothing for a store other than appStore and iPad, or a country without a market on the
    // store; otherwise the market's own (lower-case) country code.
    static std::optional<Niche> make(Store store, std::string_view country, int64_t genre);

    bool operator==(const Niche&) const = default;
};

// One stored run; identified by its id.
struct NicheRun {
    // Stored as the case name.
    enum class End { finished, stopped, offline, unanswered, blocked };

    int64_t id = 0;
    Store store = Store::appStore;
    std::string country{};
    int64_t genre = 0;
    Day day{};
    Instant startedAt{};
    std::optional<Instant> endedAt{};  // absent while under way or reopened
    std::optional<End> end{};          // absent while under way
    std::optional<int64_t> apps{};     // distinct chart apps; absent until the charts were read
    int64_t phrases = 0;
    int64_t searched = 0;
    int64_t scored = 0;

    bool finished() const { return end == End::finished; }
    std::optional<Niche> niche() const { return Niche::make(store, country, genre); }
    std::string category() const;

    bool operator==(const NicheRun&) const = default;
};

std::string_view storedValue(NicheRun::End end);
std::optional<NicheRun::End> parseNicheRunEnd(std::string_view text);

}  // namespace quorvel

template <>
struct std::hash<quorvel::Niche> {
    size_t operator()(const quorvel::Niche& niche) const noexcept {
        return quorvel::hashFields(static_cast<int>(niche.store), niche.country, niche.genre,
                                   std::hash<quorvel::Market>{}(niche.market));
    }
};
