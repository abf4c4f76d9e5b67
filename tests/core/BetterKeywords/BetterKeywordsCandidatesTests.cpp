// The candidates of the weekly search and the app's yardstick: the scoring of the three sources, what
// is never a candidate, brand words, the gathering from the database, the median and the baseline.
#include "QuorvelCore/BetterKeywords/BetterKeywords.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Database/SuggestionStore.h"
#include "QuorvelCore/Database/TheirKeywordStore.h"
#include "QuorvelCore/Records/Common/StoreApp.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "QuorvelCore/Records/Competitors/TheirKeywords+Searched.h"
#include "QuorvelCore/Records/Search/Competition.h"
#include "QuorvelCore/Records/Search/Popularity.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"
#include "QuorvelCore/Records/Search/SearchPage.h"
#include "QuorvelCore/Search/Demand.h"
#include "support/RecordBuilders.h"
#include "support/Values.h"

namespace quorvel {
namespace BetterKeywordsCandidatesTests {

using BetterKeywords::Candidate;
using BetterKeywords::CompetitorTerm;
using BetterKeywords::Source;
using testvalues::day;

const Market usPhone = Market::appStore("us", "en");
// Ages of suggestions, results and searched terms are counted back from this day, so what is fresh
// and what is too old stays the same whenever the tests run.
const Day today = day("2026-03-10");
const Instant now = testvalues::at("2026-03-10 10:00:00.000");

using Tops = std::vector<std::vector<std::optional<std::string>>>;

// The defaults let a test name just the source or filter it is about. With no excluded names, no
// brands and room for 20, nothing but the scoring and the built-in term filters shapes the result.
std::vector<Candidate> scored(const std::vector<CompetitorTerm>& competitors,
                              const std::vector<std::vector<std::string>>& suggested, const Tops& tops = {},
                              const std::set<std::string>& excluded = {},
                              const std::set<std::string>& brands = {}, int64_t limit = 20) {
    return BetterKeywords::candidates(competitors, suggested, tops, excluded, brands, limit);
}

// In the row for calm, the competitor term brings 3 and each of the three top lists 1, which makes
// 6. "Calm Calm" adds 1 and not 2, because a term counts once per list. Competitor and top ten are
// then level at 3 each, and the tie goes to competitor.
TEST(BetterKeywordsScoring, WeightsAddUpPerSourceAndTheHeaviestSourceNamesTheCandidate) {
    // 3 × 2 from two competitors, then 2 for each of two lists.
    EXPECT_EQ(scored({{"Sleep Sounds", 2}}, {{"sleep sounds"}, {"sleep  sounds", "Sleep Sounds"}}),
              (std::vector<Candidate>{{"sleep sounds", Source::competitor, 10}}));
    // Fewer than two competitors weigh as one.
    EXPECT_EQ(scored({{"yoga mat", 0}}, {}), (std::vector<Candidate>{{"yoga mat", Source::competitor, 3}}));
    // Twice in one list counts once, the form first met is kept.
    EXPECT_EQ(scored({}, {{"Sleep Sounds", "sleep  sounds"}}),
              (std::vector<Candidate>{{"sleep sounds", Source::suggested, 2}}));
    // Equal weights: competitor before suggested before topTen.
    EXPECT_EQ(scored({{"calm", 1}}, {}, {{"Calm Calm"}, {"calm"}, {"calm"}}),
              (std::vector<Candidate>{{"calm", Source::competitor, 6}, {"calm calm", Source::topTen, 1}}));
    // One suggestion list gives 2 and two top lists give 1 each, so the sources are level at 2
    // within a total of 4, and suggested wins the tie.
    EXPECT_EQ(scored({}, {{"noise"}}, {{"noise"}, {"Noise"}}),
              (std::vector<Candidate>{{"noise", Source::suggested, 4}}));
}

// The two filter sets work differently. An excluded name drops a term equal to it, so "dreamy"
// goes but "dreamy sleep" stays, while a brand drops any term containing the word, so "zorbel
// sleep" goes. Both match without regard to case, as the capitals passed in show.
TEST(BetterKeywordsScoring, TitlesLongTermsNamesAndBrandWordsAreNeverCandidates) {
    const std::vector<std::vector<std::string>> lists = {{
        "zen: sleep",
        "deep - focus",
        "one two three four five",
        "ok",
        "dreamy",
        "dreamy sleep",
        "zorbel sleep",
        "the app",
        "rain sounds",
    }};
    EXPECT_EQ(scored({}, lists, {}, {"Dreamy"}, {"Zorbel"}),
              (std::vector<Candidate>{{"dreamy sleep", Source::suggested, 2},
                                      {"rain sounds", Source::suggested, 2}}));
}

// The four terms weigh 2 each, so the order comes from the tie rules alone: two-word terms precede
// single words, then the smaller key wins. The input lists white before brown to show that
// insertion order plays no part.
TEST(BetterKeywordsScoring, MoreWordsThenTheSmallerKeyOnEqualScoresAndTheLimitCuts) {
    const std::vector<std::vector<std::string>> lists = {{"noise", "white noise", "brown noise", "rain"}};
    const std::vector<Candidate> all = {{"brown noise", Source::suggested, 2},
                                        {"white noise", Source::suggested, 2},
                                        {"noise", Source::suggested, 2},
                                        {"rain", Source::suggested, 2}};
    EXPECT_EQ(scored({}, lists), all);
    EXPECT_TRUE(scored({}, lists, {}, {}, {}, 0).empty());
    // The cut comes after the sorting: a limit of 2 keeps the first two of the sorted list, not
    // the first two suggested, which were "noise" and "white noise".
    EXPECT_EQ(scored({}, lists, {}, {}, {}, 2), (std::vector<Candidate>(all.begin(), all.begin() + 2)));
}

// The short name is the part before the separator: "Dreamy - Sleep Better" gives dreamy and
// "Hushly: Calm" gives hushly. A name of several words with no separator gives no brand, but a
// label does.
TEST(BetterKeywordsBrands, OneWordShortNamesAreBrandsUnlessSomeoneUsesThemAsWords) {
    TrackedApp mine;
    mine.store = Store::appStore;
    mine.isMine = true;
    mine.name = "Dreamy - Sleep Better";
    // Copied after store and ownership are set, so this is another of the user's own apps. Its
    // three-word name yields nothing, which leaves the label as the one origin of "owly" in the
    // expected set.
    TrackedApp labelled = mine;
    labelled.name = "Night Owl Tracker";
    labelled.label = "Owly";
    TrackedApp rival;
    rival.store = Store::appStore;
    rival.name = "Hushly: Calm";
    const std::vector<TrackedApp> apps = {mine, labelled, rival};

    // The third argument holds the names and subtitles found above the app, so a brand can come
    // from an app that is not followed at all.
    EXPECT_EQ(BetterKeywords::brands(mine, apps, {{"Zorbel - Sleep & Meditation", std::nullopt}}),
              (std::set<std::string>{"dreamy", "hushly", "owly", "zorbel"}));
    // Another app above uses "zorbel" as an ordinary word of its subtitle.
    EXPECT_EQ(BetterKeywords::brands(
                  mine, apps, {{"Zorbel - Sleep & Meditation", std::nullopt}, {"Rain", "Zorbel sounds"}}),
              (std::set<std::string>{"dreamy", "hushly", "owly"}));
}

TEST(BetterKeywordsMedian, FewerThanThreeValuesHaveNone) {
    // The first row is unsorted, so the values must be put in order before the middle is taken: 5,
    // 1, 3 gives 3. With an even count the two middle values are averaged, (2 + 3) / 2 = 2.5. Two
    // equal values still give none, since the count is what matters.
    const std::vector<std::pair<std::vector<int64_t>, std::optional<double>>> cases = {
        {{5, 1, 3}, 3.0}, {{1, 2, 3, 10}, 2.5}, {{4, 4}, std::nullopt}, {{}, std::nullopt}};
    for (const auto& [values, median] : cases)
        EXPECT_EQ(BetterKeywords::median(values), median) << values.size();
}

// Member order matters here: the app is written to the database while the rig is being built. The
// store id 900 is what later marks the app's own place in the saved results.
struct Rig {
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    TrackedApp app = testing::followApp(*db, Store::appStore, "900", "Dreamy: Sleep Sounds", true);
    int64_t concepts = 0;

    // The phrase id is returned because saved results are keyed by it. Each call makes a new
    // concept through the counter, so the same words can be tracked twice in one market, as the
    // baseline test needs.
    int64_t track(const Market& market, const std::string& text, Day since = today.adding(-20)) {
        const Phrase phrase =
            db->addPhrase(db->addConcept(text + " " + std::to_string(++concepts)).id.value(), market, text);
        db->track(*app.id, *phrase.id, since);
        return *phrase.id;
    }
    // Followed apps and trackings are read again on each call, so whatever a test saved beforehand
    // takes effect.
    std::vector<Candidate> candidates(const Market& market = usPhone) const {
        return BetterKeywords::candidates(*db, app, market, db->apps(), db->trackings(), today, 20);
    }
};

TEST(BetterKeywordsCandidates, TheThreeSourcesOfTheDatabaseLessWhatTheAppTracksOrIsNamed) {
    Rig rig;
    const int64_t sleep = rig.track(usPhone, "sleep");
    rig.track(Market::appStore("gb", "en"), "white noise");  // another market does not exclude it
    // Suggestions must be saved under the key that the gathering looks up for this market, so it
    // comes from the same function and is not spelled out.
    const std::string market = Demand::cacheKey(usPhone);
    SuggestionStore::saveSuggestions(*rig.db, today.adding(-3), market, "sleep",
                                     {"sleep sounds", "sleep timer", "white noise"}, now);
    SuggestionStore::saveSuggestions(*rig.db, today.adding(-14), market, "Sleep", {"sleep cycle"},
                                     now);                                                // too old
    SuggestionStore::saveSuggestions(*rig.db, today, market, "nap", {"nap timer"}, now);  // no seed
    // The capitals differ from the suggested "sleep timer" so that the two sources must merge: one
    // competitor brings 3 and one suggestion list 2, the 5 expected below.
    TheirKeywords::Searched searched;
    searched.term = "Sleep Timer";
    searched.theirRank = 4;
    TheirKeywordStore::saveTheirKeyword(*rig.db, searched, *rig.app.id, "11", "us", today.adding(-2), now);
    // The top ten above the app: a rival named with a brand, then the app itself.
    ObservationStore::saveSerp(*rig.db, today.adding(-1), sleep,
                               {{"11", "Zorbel - Calm Nights", std::nullopt},
                                {"900", "Dreamy", std::nullopt},
                                {"12", "Below Us", std::nullopt}});

    // The spaced hyphen splits the rival's name, its brand part is dropped, and the rest yields
    // the pair and both single words at 1 each. Reading stops at the app's own entry, so nothing
    // from "Below Us" appears. The tracked "sleep" is absent, while "white noise" stays because it
    // is tracked in gb and not in us.
    EXPECT_EQ(rig.candidates(), (std::vector<Candidate>{{"sleep timer", Source::competitor, 5},
                                                        {"sleep sounds", Source::suggested, 2},
                                                        {"white noise", Source::suggested, 2},
                                                        {"calm nights", Source::topTen, 1},
                                                        {"calm", Source::topTen, 1},
                                                        {"nights", Source::topTen, 1}}));

    // The database still holds everything that gave six candidates above. The missing id alone
    // must make the result empty.
    TrackedApp unsaved = rig.app;
    unsaved.id.reset();
    EXPECT_TRUE(BetterKeywords::candidates(*rig.db, unsaved, usPhone, {}, {}, today, 20).empty());
}

// The checks are interleaved with the saves on purpose: yesterday's results have to be read before
// today's are stored, because from then on today's take their place.
TEST(BetterKeywordsTop, TodaysResultsElseYesterdaysElseNone) {
    Rig rig;
    const int64_t phrase = rig.track(usPhone, "sleep");
    EXPECT_TRUE(BetterKeywords::top(*rig.db, phrase, today).empty());
    ObservationStore::saveSerp(*rig.db, today.adding(-1), phrase, {{"1", "One", std::nullopt}});
    EXPECT_EQ(BetterKeywords::top(*rig.db, phrase, today).front().id, "1");
    ObservationStore::saveSerp(*rig.db, today, phrase, {{"2", "Two", std::nullopt}});
    EXPECT_EQ(BetterKeywords::top(*rig.db, phrase, today).front().id, "2");
}

// The batch read must agree with reading phrase by phrase. The ids come unsorted and with a
// repeat, which must not double any entries, and a phrase without results gets no key at all
// instead of an empty list.
TEST(BetterKeywordsTop, ManyPhrasesAtOnceAreEachOnesResults) {
    Rig rig;
    const int64_t both = rig.track(usPhone, "sleep");
    const int64_t yesterdays = rig.track(usPhone, "rain");
    const int64_t none = rig.track(usPhone, "storm");
    ObservationStore::saveSerp(*rig.db, today.adding(-1), both, {{"1", "One", std::nullopt}});
    // Two results today against one yesterday: mixing the days would leave "One" in the list of
    // this phrase.
    ObservationStore::saveSerp(*rig.db, today, both, {{"2", "Two", "Sub"}, {"3", "Three", std::nullopt}});
    ObservationStore::saveSerp(*rig.db, today.adding(-1), yesterdays, {{"4", "Four", std::nullopt}});
    const std::map<int64_t, std::vector<SearchEntry>> read =
        BetterKeywords::tops(*rig.db, {none, yesterdays, both, yesterdays}, today);
    EXPECT_EQ(read, (std::map<int64_t, std::vector<SearchEntry>>{
                        {both, BetterKeywords::top(*rig.db, both, today)},
                        {yesterdays, BetterKeywords::top(*rig.db, yesterdays, today)}}));
    // A check against a literal id, since the comparison above would also hold if the single and
    // the batch read were wrong in the same way.
    EXPECT_EQ(read.at(yesterdays).front().id, "4");
    EXPECT_TRUE(BetterKeywords::tops(*rig.db, {}, today).empty());
}

// Two spellings of one text must count once, so 40 appears a single time. Rain has just an
// estimate and goes to the second list, storm has no figure and adds nothing, and the French text
// belongs to another market.
TEST(BetterKeywordsBaseline, EachTrackedTextOnceWithItsKindOfFigureAndItsDifficulty) {
    Rig rig;
    const int64_t sleep = rig.track(usPhone, "Sleep sounds");
    rig.track(usPhone, "sleep  sounds");
    rig.track(usPhone, "rain");
    rig.track(usPhone, "storm");
    rig.track(Market::appStore("fr", "fr"), "sommeil");
    PopularityStore::savePopularity(*rig.db, {{"Sleep sounds", "us", "2026-W10", 40}}, now);
    PopularityStore::savePopularityEstimate(*rig.db, PopularityEstimate::made(2, 1, "ra", today), "rain",
                                            Store::appStore, "us", now);
    std::vector<SearchEntry> results;
    std::vector<StoreApp> stored;
    // The results and the stored apps share the ids 1 to 6, which is how a result finds its app's
    // figures. The counts run from 100 to 600, so their median is (300 + 400) / 2 = 350, the value
    // passed to the expected difficulty.
    for (int64_t i = 1; i <= 6; ++i) {
        results.push_back({std::to_string(i), "App", std::nullopt});
        StoreApp app;
        app.store = Store::appStore;
        app.storeID = std::to_string(i);
        app.country = "us";
        app.name = "App";
        app.face = AppFace{std::nullopt, 4.0, i * 100};
        stored.push_back(app);
    }
    StoreAppStore::saveStoreApps(*rig.db, stored);
    const std::map<int64_t, std::vector<SearchEntry>> tops = {{sleep, results}};
    // The baseline asks for results through a callback and does not read them itself. The empty
    // list returned for the other phrases means no difficulty, so the single value expected comes
    // from the first phrase.
    const BetterKeywords::Baseline baseline =
        BetterKeywords::baseline(*rig.db, usPhone, rig.db->trackings(), [&](int64_t phraseID) {
            const auto found = tops.find(phraseID);
            return found == tops.end() ? std::vector<SearchEntry>{} : found->second;
        });
    EXPECT_EQ(baseline, (BetterKeywords::Baseline{
                            {40}, {PopularityEstimate::valueFor(2, 1)}, {Competition::difficulty(350)}}));
}

}  // namespace BetterKeywordsCandidatesTests
}  // namespace quorvel
