// A candidate local word checked against the store's autocomplete over a real database, with the
// recorded Google Play answer and a scripted search service.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SuggestionStore.h"
#include "QuorvelCore/GooglePlay/PlaySuggest.h"
#include "QuorvelCore/LocalWords/LocalWordCheck.h"
#include "QuorvelCore/Search/Demand.h"
#include "support/FakeSearchService.h"
#include "support/Fixtures.h"
#include "support/Values.h"

namespace quorvel {
namespace LocalWordCheckTests {

using testing::FakeSearchService;
using testvalues::day;

const Day today = day("2026-07-08");
const Instant now = testvalues::at("2026-07-08 09:30:00.000");
const Market usPlay = Market::googlePlay("us", "en");

// "pandora", "panda express app", "panda", "panda vpn", "panda games"
std::vector<std::string> recorded() {
    return PlaySuggest::parse(fixtures::storeFixture("play-autocomplete/pand-en-us-2026.txt"));
}

struct Check : ::testing::Test {
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    std::shared_ptr<FakeSearchService> search = std::make_shared<FakeSearchService>();

    std::optional<StoreCheck> check(const std::string& word, bool live = true) const {
        return LocalWordCheck::check(word, usPlay, db, live ? search : nullptr, today, now);
    }
    std::vector<std::string> asked() const {
        std::vector<std::string> prefixes;
        for (const FakeSearchService::Call& call : search->calls())
            prefixes.push_back(call.text);
        return prefixes;
    }
};

TEST_F(Check, TheWordMustComeBackItselfUnderItsOwnOrItsFirstWordsQuery) {
    search->onSuggestions("panda", recorded());
    search->onSuggestions("panda games", std::vector<std::string>{"panda games free"});
    search->onSuggestions("panda pop", std::vector<std::string>{"panda pop bubble"});
    const struct {
        std::string word;
        bool suggested;
    } cases[] = {
        {" Panda Games! ", true},  // only the first word's list has it
        {"panda", true},
        {"panda pop", false},  // its first word is suggested, the word is not
        {"PANDA VPN", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(check(c.word), (StoreCheck{c.suggested, today})) << c.word;
    // Each query asked once: later checks of the day read the stored lists.
    EXPECT_EQ(asked(), (std::vector<std::string>{"panda games", "panda", "panda pop", "panda vpn"}));
    EXPECT_EQ(SuggestionStore::suggestions(*db, today, Demand::cacheKey(usPlay)).at("panda"), recorded());
}

TEST_F(Check, ATermMatchesInOtherCaseAndInDecomposedForm) {
    search->onSuggestions("café", std::vector<std::string>{"CAFE\u0301"});
    EXPECT_EQ(check("Café"), (StoreCheck{true, today}));
}

TEST_F(Check, NoCheckWithoutAWordOrWithoutAnyList) {
    EXPECT_FALSE(check(" !?… "));
    EXPECT_TRUE(search->calls().empty());

    EXPECT_FALSE(check("panda"));  // the store does not answer
    EXPECT_EQ(asked(), std::vector<std::string>{"panda"});
    EXPECT_FALSE(check("panda", false));  // nothing stored, nothing asked

    // Lists stored earlier in the day answer alone, and the day is today's.
    SuggestionStore::saveSuggestions(*db, today, Demand::cacheKey(usPlay), "panda", recorded(),
                                     testvalues::at("2026-07-08 01:00:00.000"));
    EXPECT_EQ(check("Panda", false), (StoreCheck{true, today}));
    // A query the store leaves unanswered is simply missing: the other list decides.
    EXPECT_EQ(check("panda bear"), (StoreCheck{false, today}));
    EXPECT_EQ(asked(), (std::vector<std::string>{"panda", "panda bear"}));
}

}  // namespace LocalWordCheckTests
}  // namespace quorvel
