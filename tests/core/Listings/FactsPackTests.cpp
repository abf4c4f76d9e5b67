// The facts pack's JSON form and its three views: the AI form, the facts hash that ignores the day,
// and the measures hash that ignores the user's choices and the side readings.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Records/Listings/FactsPack.h"

namespace FactsPackTests {

using namespace quorvel;

// The sample that the tests vary: one measured word with one rival, a live text and its day. The
// optional fields keep, frozen and brief stay unset, as do the word's reading and estimate, so a
// test can set one and see its effect alone.
FactsPack pack() {
    FactsPack pack;
    pack.app = "Snap";
    pack.store = Store::appStore;
    pack.country = "fr";
    pack.locale = "fr-FR";
    pack.day = "2026-03-10";
    pack.live =
        ListingText{Store::appStore, {{ListingSlot::name, "Snap Photo"}, {ListingSlot::keywords, "a,b"}}};
    pack.liveDay = "2026-03-09";
    pack.keywordsKnown = true;
    FactWord word;
    word.id = 11;
    word.text = "photo";
    word.concept_ = "photo";
    word.status = "3e";
    word.rank = 3;
    word.cap = 250;
    word.day = "2026-03-10";
    word.place = "nom";
    word.top = {FactRival{1, "Lumio", std::nullopt, false}};
    pack.words = {word};
    return pack;
}

TEST(FactsPack, OptionalFieldsAreLeftOutAndReadBack) {
    FactsPack bare = pack();
    // The sample sets this day, so it has to be cleared before its key can be expected to be
    // missing.
    bare.liveDay.reset();
    const std::string text = writeJSON(JSON(bare));
    // The names are searched in the written text with their quotes, so a longer key that merely
    // contains one does not match.
    for (const char* key : {"liveDay", "keep", "frozen", "draftKeywords", "markets", "descriptionLength",
                            "explanations", "brief"})
        EXPECT_EQ(text.find(std::string("\"") + key + "\""), std::string::npos) << key;
    EXPECT_EQ(parseJSON(text).get<FactsPack>(), bare);
    JSON withNull = JSON(bare);
    // An explicit null reads the same as a missing key, whereas a required key that is missing, as
    // below, is an error.
    withNull["markets"] = nullptr;
    EXPECT_EQ(withNull.get<FactsPack>().markets, std::nullopt);
    JSON missing = JSON(bare);
    missing.erase("keywordsKnown");
    EXPECT_THROW(missing.get<FactsPack>(), DecodingError);
    FactsPack full = pack();
    full.keep = std::vector<std::string>{"collage"};
    full.frozen = std::vector<ListingSlot>{ListingSlot::subtitle};
    // An empty brief is a value and not an absent one, so it must survive the round trip.
    full.brief = "";
    full.words[0].reading = FactReading{std::nullopt, 1200, std::nullopt};
    full.words[0].estimate = FactEstimate{40, "suggérée"};
    EXPECT_EQ(parseJSON(writeJSON(JSON(full))).get<FactsPack>(), full);
    EXPECT_TRUE(full.isNotOut());
    EXPECT_FALSE(pack().isNotOut());
}

TEST(FactsPack, WhatEachHashFollows) {
    const FactsPack base = pack();
    EXPECT_EQ(base.hash().size(), 64u);
    EXPECT_EQ(base.hash().find_first_not_of("0123456789abcdef"), std::string::npos);
    // The two flags say whether each hash must differ from the sample's after the change.
    struct Change {
        const char* what;
        std::function<void(FactsPack&)> apply;
        bool hash;
        bool measures;
    };
    // In these rows the measures hash never moves without the facts hash. The middle group moves
    // the facts hash alone: the live keyword field, keep, frozen, suggestions and an estimate.
    // Ranks, moves, rivals, the brief and the live name move both.
    const std::vector<Change> changes = {
        {"the days",
         [](FactsPack& p) {
             // All three dates the sample sets are changed together, the word's own included; one
             // of them left in the hashed form would show here.
             p.day = "2026-04-01";
             p.liveDay.reset();
             p.words[0].day = "2026-04-01";
         },
         false, false},
        {"a word's reading",
         [](FactsPack& p) {
             p.words[0].reading = FactReading{std::nullopt, 5, std::nullopt};
         },
         false, false},
        {"the live keyword field", [](FactsPack& p) { p.live.values[ListingSlot::keywords] = "c"; }, true,
         false},
        {"keep", [](FactsPack& p) { p.keep = std::vector<std::string>{"a"}; }, true, false},
        {"frozen", [](FactsPack& p) { p.frozen = std::vector<ListingSlot>{ListingSlot::name}; }, true, false},
        {"suggestions", [](FactsPack& p) { p.suggestions["ph"] = {"photo"}; }, true, false},
        {"an estimate",
         [](FactsPack& p) {
             p.words[0].estimate = FactEstimate{40, "x"};
         },
         true, false},
        {"a rank", [](FactsPack& p) { p.words[0].rank = 4; }, true, true},
        {"a move", [](FactsPack& p) { p.words[0].move7 = 2; }, true, true},
        {"the rivals", [](FactsPack& p) { p.words[0].top.clear(); }, true, true},
        {"the brief", [](FactsPack& p) { p.brief = "Photos"; }, true, true},
        {"the live name", [](FactsPack& p) { p.live.values[ListingSlot::name] = "Snap"; }, true, true},
    };
    for (const Change& change : changes) {
        // A fresh copy for each row, so changes do not add up.
        FactsPack changed = base;
        change.apply(changed);
        // Comparing the inequality with the flag catches a hash that moves when it should not as
        // well as one that stays put.
        EXPECT_EQ(changed.hash() != base.hash(), change.hash) << change.what;
        EXPECT_EQ(changed.measuresHash() != base.measuresHash(), change.measures) << change.what;
    }
    FactsPack read = base;
    read.words[0].reading = FactReading{std::nullopt, 5, std::nullopt};
    // A word's reading is no part of the AI form at all, which fits with its leaving both hashes
    // unchanged.
    EXPECT_EQ(read.forAI(), base.forAI());
}

}  // namespace FactsPackTests
