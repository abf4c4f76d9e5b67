#pragma once
// What the system has measured about an app's listing in one store, country and listing language:
// the one document the AI listing proposer is given, stored whole with every proposal. Besides its
// JSON form it gives the form sent to the AI and two digests: `hash`, which does not depend on the
// day, and `measuresHash`, of the measured facts alone (it tells whether an earlier proposal still
// stands on the current measures).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Listings/FactWord.h"
#include "QuorvelCore/Records/Listings/ListingSlot.h"

namespace quorvel {

struct FactsPack {
    std::string app{};  // the brand the proposed first line keeps
    Store store = Store::appStore;
    std::string country{};
    std::string locale{};
    std::string day{};  // "yyyy-MM-dd"
    ListingText live{};
    std::optional<std::string> liveDay{};
    bool keywordsKnown = false;
    std::vector<FactWord> words{};
    std::vector<std::string> otherLanguages{};
    std::map<std::string, std::vector<std::string>> suggestions{};
    std::optional<std::vector<std::string>> keep{};
    std::optional<std::vector<ListingSlot>> frozen{};
    std::optional<std::string> draftKeywords{};
    std::optional<std::vector<std::string>> markets{};
    std::optional<int64_t> descriptionLength{};
    std::optional<std::string> explanations{};  // "en" or "fr"
    std::optional<std::string> brief{};         // present exactly when the app is not out yet

    // The digest of a pack written with sorted keys, compact, "/" escaped: 64 lower-case hex digits.
    static std::string sha(const FactsPack& pack);
    // The pack without its words' readings.
    FactsPack forAI() const;
    // sha of the AI form without the days.
    std::string hash() const;
    // sha of the AI form without the days, the live keyword field, the user's choices, the
    // suggestions and the words' estimates and description counts.
    std::string measuresHash() const;
    bool isNotOut() const { return brief.has_value(); }

    bool operator==(const FactsPack&) const = default;
};

// Keys in declaration order; absent optional fields left out. Reading accepts a missing or null
// optional key and throws DecodingError for a missing or mistyped required one.
void to_json(JSON& json, const FactsPack& pack);
void from_json(const JSON& json, FactsPack& pack);

}  // namespace quorvel
