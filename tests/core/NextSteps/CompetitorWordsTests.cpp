// The competitor-words rule on a small hand-built database.
#include <gtest/gtest.h>

#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/NextSteps/NextSteps.h"
#include "support/NextStepsRig.h"

namespace quorvel {
namespace CompetitorWordsTests {

using testing::NextStepsRig;
using testvalues::day;

const Market us = Market::make(Store::appStore, "us", "en", "143441");

// Without a subtitle, the entry offers only the words of its name.
SearchEntry entry(std::string id, std::string name, std::optional<std::string> subtitle = std::nullopt) {
    return {std::move(id), std::move(name), std::move(subtitle)};
}

// The app ranked 5th today on two keywords in the United States, with a listing there.
struct WordsRig : NextStepsRig {
    WordsRig(Store store = Store::appStore) : NextStepsRig(store, "Panda: Photo Editor") {
        // The last argument stays empty for Google Play; the App Store market gets a code.
        const Market market =
            Market::make(store, "us", "en",
                         store == Store::googlePlay ? std::nullopt : std::optional<std::string>("143441"));
        first = trackedOn(mine, market, "photo", "2025-03-01");
        second = trackedOn(mine, market, "edit", "2025-03-01");
        // Both keywords are measured at 5, so the first four entries saved by above() are the ones
        // ranked ahead of the app.
        for (const Phrase& phrase : {first, second})
            observe(mine, phrase, "2025-03-10", ObservationStatus::measured(5));
        // These words count as shown by the app. A test that expects a proposal has to use words
        // that appear neither here nor in the tracked keywords.
        listing("us", "2025-03-10", "Panda: Photo Editor", "Filters & effects");
    }
    Phrase first;
    Phrase second;
    // Saves one keyword's results for the day that steps() looks at. The position in the vector is
    // the rank, so entries[0] is first. The phrase must already have an id, because it is
    // dereferenced unchecked.
    void above(const Phrase& phrase, std::vector<SearchEntry> entries) const {
        ObservationStore::saveSerp(*db, day("2025-03-10"), *phrase.id, entries);
    }
    // The rule runs again on each call, so a test can change the database and call it a second
    // time.
    std::vector<NextStep> steps() const { return NextSteps::competitorWords(context("2025-03-10")); }
};

// A step without a word becomes an empty string instead of being dropped, so it makes the
// comparison with the expected list fail.
std::vector<std::string> words(const std::vector<NextStep>& steps) {
    std::vector<std::string> all;
    for (const NextStep& step : steps)
        all.push_back(step.word.value_or(""));
    return all;
}

TEST(CompetitorWords, AWordNeedsTwoAppsOnTwoKeywords) {
    WordsRig rig;
    rig.above(rig.first, {entry("10", "Collage Maker"), entry("11", "Collage Studio", "Frames and more"),
                          entry("12", "Frames"), entry("13", "Beyond")});
    // The same two apps in reverse order. Each app is still expected once in usage->apps, and the
    // keywords come back as edit, photo although photo was tracked first.
    rig.above(rig.second, {entry("11", "Collage Studio"), entry("10", "Collage Maker")});
    const std::vector<NextStep> steps = rig.steps();
    // collage: two apps on two keywords; studio, maker: one app each; frames: one keyword.
    EXPECT_EQ(words(steps), (std::vector<std::string>{"collage"}));
    // Stops the test before steps[0] is read from an empty vector.
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].id, "word|" + std::to_string(*rig.mine.id) + "|collage");
    EXPECT_EQ(steps[0].usage->apps, (std::vector<std::string>{"Collage Maker", "Collage Studio"}));
    EXPECT_EQ(steps[0].usage->keywords, (std::vector<std::string>{"edit", "photo"}));
    EXPECT_FALSE(steps[0].usage->namesOnly);
    // Two apps and two keywords, each negated, so that a larger count gives a smaller value.
    EXPECT_EQ(steps[0].order, (std::vector<double>{-2.0, -2.0}));
    ASSERT_EQ(steps[0].track.size(), 1u);
    EXPECT_EQ(steps[0].track[0].text, "collage");
    EXPECT_EQ(steps[0].title(), "Find out where you stand on “collage”");
}

TEST(CompetitorWords, WordsTheAppShowsTracksOrBrandsAreNeverProposed) {
    WordsRig rig;
    // The same list goes to both keywords, so each word meets the two-keyword condition. Acme
    // appears in apps 10 and 11 and would qualify by its counts, which leaves the brand rule to
    // drop it. Collage comes from 10 and 12, editing from 11 and 12.
    const std::vector<SearchEntry> top = {
        entry("10",
              "Acme: Filter Collage"),  // acme a brand, filter the plural pair of the subtitle's filters
        entry("11", "Acme – Photo Editing"),   // photo is tracked, editing stays a candidate
        entry("12", "Panda Editing Collage"),  // panda is the app's own name
        entry("1", "Panda: Photo Editor"),     // the user's own app is ignored
    };
    rig.above(rig.first, top);
    rig.above(rig.second, top);
    EXPECT_EQ(words(rig.steps()), (std::vector<std::string>{"collage", "editing"}));
}

TEST(CompetitorWords, OnlyAppsRankedAboveWithinTheFirstTenCount) {
    WordsRig rig;
    // Ranked 5th: only the first four entries count.
    rig.above(rig.first, {entry("14", "Collage One"), entry("15", "Collage Two"), entry("12", "Gamma"),
                          entry("13", "Delta"), entry("16", "Collage Five")});
    // Collage One and Collage Two are ahead on both keywords, which is enough to propose collage.
    // Collage Five holds fifth place on the first keyword, the app's own rank, so it must not
    // appear among the apps below.
    rig.above(rig.second, {entry("14", "Collage One"), entry("15", "Collage Two")});
    const std::vector<NextStep> steps = rig.steps();
    EXPECT_EQ(words(steps), (std::vector<std::string>{"collage"}));
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].usage->apps, (std::vector<std::string>{"Collage One", "Collage Two"}));
    // A corrected reading today skips the keyword even if yesterday's was measured.
    rig.observe(rig.mine, rig.second, "2025-03-09", ObservationStatus::measured(5));
    // Removes the measured reading that the constructor stored for today, so that the corrected
    // one is the only reading of that day.
    rig.sql("DELETE FROM observation WHERE day = '2025-03-10' AND phrase_id = " +
            std::to_string(*rig.second.id));
    // With this keyword skipped, collage is left with one keyword and falls short of the required
    // two.
    rig.observe(rig.mine, rig.second, "2025-03-10", ObservationStatus::corrected("edits"));
    EXPECT_TRUE(rig.steps().empty());
}

TEST(CompetitorWords, AGooglePlayAppsStepsAreAboutNamesOnly) {
    WordsRig rig(Store::googlePlay);
    // Two apps on two keywords again, so the word qualifies in the same way as for the App Store
    // and the test can look at namesOnly alone.
    rig.above(rig.first, {entry("a", "Collage Maker"), entry("b", "Collage Studio")});
    rig.above(rig.second, {entry("a", "Collage Maker"), entry("b", "Collage Studio")});
    const std::vector<NextStep> steps = rig.steps();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_TRUE(steps[0].usage->namesOnly);
}

TEST(CompetitorWords, AtMostFiveWords) {
    WordsRig rig;
    // All six words have the same counts, two apps on two keywords, so the tie is settled
    // alphabetically and foxtrot is the one cut off.
    const std::vector<SearchEntry> top = {entry("10", "Alpha Bravo Charlie Delta Echo Foxtrot"),
                                          entry("11", "Alpha Bravo Charlie Delta Echo Foxtrot")};
    rig.above(rig.first, top);
    rig.above(rig.second, top);
    EXPECT_EQ(words(rig.steps()), (std::vector<std::string>{"alpha", "bravo", "charlie", "delta", "echo"}));
}

}  // namespace CompetitorWordsTests
}  // namespace quorvel
