// The autocomplete lists gathered for an app's tracked words over a real database, and the facts
// pack's words marked with them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SuggestionStore.h"
#include "QuorvelCore/GooglePlay/PlaySuggest.h"
#include "QuorvelCore/Records/Listings/FactsPack.h"
#include "QuorvelCore/Search/Demand.h"
#include "support/FakeSearchService.h"
#include "support/Fixtures.h"
#include "support/Values.h"

namespace quorvel {
namespace DemandGatherTests {

using testing::FakeSearchService;
using testvalues::day;

// The day and the instant are fixed and passed in, so which lists count as today's does not depend
// on the clock.
const Day today = day("2026-12-19");
const Instant now = testvalues::at("2026-12-19 10:00:00.000");
const Market usPlay = Market::googlePlay("us", "en");
const Market gbPlay = Market::googlePlay("gb", "en");

struct Rig {
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    FakeSearchService search;
    // The initializer uses db, so db must stay declared above it: members are built in the order
    // of their declaration. The record is the one the database returns, whose id track() needs.
    TrackedApp app = db->upsert(TrackedApp{std::nullopt, Store::googlePlay, "com.mine", "Mine", true, {}});

    void track(const Market& market, const std::string& text) {
        // A phrase belongs to a concept, and tracking needs the phrase's id, so the three steps
        // cannot change places.
        const Phrase phrase = db->addPhrase(db->addConcept(text).id.value(), market, text);
        db->track(*app.id, *phrase.id, today.adding(-5));
    }
    std::vector<std::string> asked() const {
        std::vector<std::string> prefixes;
        for (const FakeSearchService::Call& call : search.calls())
            prefixes.push_back(call.text);
        return prefixes;
    }
};

// "photo editor" also gives the prefix "photo", which the British market tracks by itself, so two
// markets want the same list. The French phrase lies outside the countries asked for and must not
// appear.
TEST(DemandGather, KeptListsOfTodayFirstAndAPrefixAskedOnceOverMarkets) {
    Rig rig;
    rig.track(usPlay, "photo editor");
    rig.track(gbPlay, "photo");
    rig.track(Market::googlePlay("fr", "fr"), "retouche photo");
    const std::vector<std::string> recorded =
        PlaySuggest::parse(fixtures::handMade("play-autocomplete", "two-suggestions.txt"));
    SuggestionStore::saveSuggestions(*rig.db, today, Demand::cacheKey(usPlay), "photo editor", recorded, now);
    // A list from the day before must not be used. If it were, "photo" would come back as "stale"
    // and the service would not be asked.
    SuggestionStore::saveSuggestions(*rig.db, today.adding(-1), Demand::cacheKey(usPlay), "photo", {"stale"},
                                     now);
    rig.search.onSuggestions("photo", std::vector<std::string>{"photo", "photos"});

    const Demand::Gathered gathered = Demand::gather(*rig.db, rig.app, {"us", "gb"}, &rig.search, today, now);
    EXPECT_EQ(gathered, (Demand::Gathered{{"photo editor", recorded}, {"photo", {"photo", "photos"}}}));
    // Only "photo" was asked, once, of the first market that has it; its answer is kept for today there.
    ASSERT_EQ(rig.search.calls().size(), 1u);
    EXPECT_EQ(rig.asked(), std::vector<std::string>{"photo"});
    const Market asked = rig.search.calls()[0].market.value();
    // Either market may be the one asked, so the test reads it from the recorded call and looks
    // for the saved list under that same market.
    EXPECT_TRUE(asked == usPlay || asked == gbPlay) << asked.key();
    EXPECT_EQ(SuggestionStore::suggestions(*rig.db, today, Demand::cacheKey(asked)).at("photo"),
              (std::vector<std::string>{"photo", "photos"}));

    // Without a search service, only today's kept lists.
    EXPECT_EQ(Demand::gather(*rig.db, rig.app, {"fr"}, nullptr, today, now), Demand::Gathered{});
    // An app without an id has no tracked words to look up, so the result is empty even though a
    // service is given.
    EXPECT_EQ(Demand::gather(*rig.db, TrackedApp{}, {"us"}, &rig.search, today, now), Demand::Gathered{});
    // The count is still the one call of the first gathering, so neither of the two later ones
    // asked the service.
    EXPECT_EQ(rig.search.calls().size(), 1u);
}

TEST(DemandApply, MarksTheWordsAndLeavesUngatheredOnesUnknown) {
    const Demand::Gathered gathered = {{"café", {"cafe\u0301", "café app"}}, {"notes", {"notes app"}}};
    EXPECT_TRUE(Demand::isSuggested("Café", gathered));
    // A match needs a whole suggestion: "café a" is merely the start of "café app".
    EXPECT_FALSE(Demand::isSuggested("café a", gathered));
    FactsPack pack;
    pack.words = {FactWord{.id = 1, .text = "café"}, FactWord{.id = 2, .text = "notes"},
                  FactWord{.id = 3, .text = "todo list"}};
    Demand::apply(gathered, pack);
    EXPECT_EQ(pack.suggestions, gathered);
    EXPECT_EQ(pack.words[0].suggested, true);
    EXPECT_EQ(pack.words[1].suggested, false);
    EXPECT_EQ(pack.words[2].suggested, std::nullopt);
}

}  // namespace DemandGatherTests
}  // namespace quorvel
