// The measured keywords of a facts pack, read from a real database: countries in order, the best
// rank, the week's move, the place in each country's listing, the top of the search and the demand
// figures, with their French texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Listings/FactsBuilder.h"
#include "QuorvelCore/ReadModels/FactsBuilder+Pack.h"
#include "QuorvelCore/Records/Search/Popularity.h"
#include "QuorvelCore/Search/FactsBuilder+Estimate.h"
#include "QuorvelCore/Strings/Strings.h"
#include "support/RecordBuilders.h"
#include "support/Values.h"

namespace quorvel {
namespace FactsWordsTests {

using testing::followApp;
using testing::observationOf;
using testvalues::day;

// Fixed dates make the expected day texts below constants: two days before is "2026-12-17".
const Day today = day("2026-12-19");
const Instant now = testvalues::at("2026-12-19 10:00:00.000");

// A new in-memory database with one followed app, so tests share nothing. The app is created in
// the database, so db must stay declared before app: members are initialised in that order.
struct Rig {
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    TrackedApp app = followApp(*db, Store::appStore, "100", "PhotoLab: Edit & Share", true);

    // Adds the text as a concept and as a phrase of the country's market, then tracks it for the
    // app from sixty days before today. The market's language is "en" for each country, the German
    // one included. The phrase id returned is what FactWord::id carries later.
    int64_t track(const std::string& country, const std::string& text) {
        const Phrase phrase =
            db->addPhrase(db->addConcept(text).id.value(), Market::appStore(country, "en"), text);
        db->track(*app.id, *phrase.id, today.adding(-60));
        return *phrase.id;
    }
    // Records a final of the app for that day. Other samples and other apps have to be recorded
    // through ObservationStore directly.
    void rank(int64_t phrase, Day on, ObservationStatus status) {
        ObservationStore::record(
            *db, observationOf(on, *app.id, phrase, RankObservation::final, std::move(status), now));
    }
};

TEST(FactsBuilderWords, EachCountryInTurnWithItsMeasures) {
    Rig rig;
    const int64_t editor = rig.track("us", "photo editor");
    const int64_t collage = rig.track("gb", "collage maker");
    // Tracked last but in the first country asked, so it must come before the British phrase: the
    // order is by country first and not by tracking alone.
    const int64_t filters = rig.track("us", "filters");
    // Rank 12 for three days, then 9 twice: the best is the first day at 9.
    for (int i = 10; i >= 8; --i)
        rig.rank(editor, today.adding(-i), ObservationStatus::measured(12));
    rig.rank(editor, today.adding(-7), ObservationStatus::measured(9));
    rig.rank(editor, today.adding(-1), ObservationStatus::measured(9));
    // Today's 8 is lower than both 9s, so the best rank and its day are today's.
    rig.rank(editor, today, ObservationStatus::measured(8));
    rig.rank(filters, today, ObservationStatus::notRanked(250));
    // Only yesterday's search of "photo editor" is stored.
    ObservationStore::saveSerp(*rig.db, today.adding(-1), editor,
                               {{"100", "PhotoLab", std::string("Edit")}, {"200", "", std::nullopt}});
    // The search stored rival "200" with an empty name; the name has to come from this store
    // record.
    StoreAppStore::saveStoreApps(*rig.db, {StoreApp{Store::appStore, "200", "us", "Snap Edit", {}, now}});
    ListingSnapshot us;
    // The name holds "PhotoLab: Edit" and not the phrase "photo editor", but the subtitle holds
    // both tracked American phrases. That is why both words are placed in "sous-titre".
    us.fields = {{ListingField::name, "PhotoLab: Edit"}, {ListingField::subtitle, "Photo editor & filters"}};
    ListingStore::saveSnapshot(*rig.db, today.adding(-2), *rig.app.id, "us", us, now);
    PopularityStore::savePopularity(*rig.db, {{"filters", "us", "2026-W50", 33}}, now);
    // Stored next to a real figure for the same phrase, to show that the figure wins.
    PopularityStore::savePopularityEstimate(*rig.db, PopularityEstimate::made(3, 1, "fil", today), "filters",
                                            Store::appStore, "us", now);
    PopularityStore::savePopularityEstimate(*rig.db, PopularityEstimate::made(2, 2, "co", today),
                                            "collage maker", Store::appStore, "gb", now);

    const std::vector<FactWord> words = FactsBuilder::words(*rig.db, rig.app, {"us", "gb"}, today);
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0].id, editor);
    EXPECT_EQ(words[1].id, filters);
    EXPECT_EQ(words[2].id, collage);

    const FactWord& first = words[0];
    EXPECT_EQ(first.concept_, "photo editor");
    EXPECT_EQ(first.rank, 8);
    EXPECT_EQ(first.status, "8e");
    EXPECT_EQ(first.cap, 250);
    EXPECT_EQ(first.day, "2026-12-19");
    EXPECT_EQ(first.best, 8);
    EXPECT_EQ(first.bestDay, "2026-12-19");
    EXPECT_EQ(first.move7, 1);  // 9 a week before, 8 today
    EXPECT_EQ(first.place, "sous-titre");
    EXPECT_EQ(first.country, "us");
    // There is no search stored for today, so the latest one before it, yesterday's, supplies the
    // top.
    ASSERT_EQ(first.top.size(), 2u);
    // The last value marks the followed app's own entry, whose store id is "100".
    EXPECT_EQ(first.top[0], (FactRival{1, "PhotoLab", "Edit", true}));
    EXPECT_EQ(first.top[1], (FactRival{2, "Snap Edit", std::nullopt, false}));
    EXPECT_FALSE(first.estimate);

    // Apple's figure on the App Store: no estimate, even with one stored.
    const FactWord& second = words[1];
    EXPECT_EQ(second.status, "absente des 250 premiers");
    // An unranked word has no rank, and its status names the depth that was searched instead.
    EXPECT_FALSE(second.rank);
    EXPECT_EQ(second.popularity, 33);
    EXPECT_FALSE(second.estimate);
    EXPECT_EQ(second.place, "sous-titre");

    // No listing read in Great Britain, no measure yet, an estimate.
    const FactWord& third = words[2];
    // With no listing read the place is unknown, which differs from "absent", the text for a
    // listing that was read and lacks the phrase.
    EXPECT_EQ(third.place, "inconnu");
    EXPECT_EQ(third.status, "pas encore mesuré");
    EXPECT_FALSE(third.day);
    EXPECT_TRUE(third.top.empty());
    EXPECT_FALSE(third.competition);
    EXPECT_EQ(third.estimate, FactsBuilder::estimate(PopularityEstimate::made(2, 2, "co", today)));
    // The word carries the estimate twice: as French text for the reader and unworded in its
    // reading.
    EXPECT_EQ(third.reading->estimate, PopularityEstimate::made(2, 2, "co", today));
}

// Each word's best is its lowest measured final of any day through today, the earliest day on a tie,
// as its finals read whole one by one give it: samples, other statuses, other apps and days after
// today do not count, and a phrase never measured has none.
TEST(FactsBuilderWords, TheBestIsTheLowestMeasuredFinalOnItsEarliestDay) {
    Rig rig;
    struct Case {
        const char* text;
        std::vector<std::pair<int64_t, ObservationStatus>> finals;  // days before today, status
        std::optional<int64_t> best;
        std::optional<std::string> bestDay;
    };
    // The first tie is settled by the older day: 300 days before 2026-12-19 is 2026-02-22. In
    // "spread" the rank of 9 has a range starting at 2, and if the range counted, the best would
    // be 2 and not 3. The corrected and suspect finals hold rank 1 and must lose to a measured 40.
    // In "today" yesterday's equal rank keeps the earlier day.
    const std::vector<Case> cases = {
        {"tie",
         {{300, ObservationStatus::measured(5)},
          {20, ObservationStatus::measured(5)},
          {3, ObservationStatus::measured(7)}},
         5,
         "2026-02-22"},
        {"spread",
         {{40, ObservationStatus::measured(9, 2, 12)}, {2, ObservationStatus::measured(3)}},
         3,
         "2026-12-17"},
        {"other statuses",
         {{10, ObservationStatus::notRanked(250)},
          {9, ObservationStatus::corrected("x", 1)},
          {8, ObservationStatus::suspect("canary", 1)},
          {7, ObservationStatus::measured(40)}},
         40,
         "2026-12-12"},
        {"never measured", {{5, ObservationStatus::notRanked(250)}}, std::nullopt, std::nullopt},
        {"today",
         {{0, ObservationStatus::measured(2)}, {1, ObservationStatus::measured(2)}},
         2,
         "2026-12-18"},
    };
    std::vector<int64_t> ids;
    for (const Case& c : cases) {
        const int64_t id = rig.track("us", c.text);
        // Kept in the order of the cases, so that index i leads from a case to its phrase.
        ids.push_back(id);
        for (const auto& [before, status] : c.finals)
            rig.rank(id, today.adding(-before), status);
        // A better sample of the day, another app's better final and a final after today: none count.
        ObservationStore::record(*rig.db, observationOf(today.adding(-1), *rig.app.id, id, 0,
                                                        ObservationStatus::measured(1), now));
        // The phrase id is part of the store id, so each case follows a different second app.
        const TrackedApp other =
            followApp(*rig.db, Store::appStore, std::string("9") + std::to_string(id), "Other", false);
        ObservationStore::record(*rig.db,
                                 observationOf(today.adding(-4), *other.id, id, RankObservation::final,
                                               ObservationStatus::measured(1), now));
        // The three decoys all have rank 1, lower than any expected best, so counting one of them
        // would change the result.
        rig.rank(id, today.adding(1), ObservationStatus::measured(1));
    }
    // The best from the phrase's finals read whole, by day.
    const auto whole = [&](int64_t id) {
        FactWord word;
        // The range ends today, which keeps tomorrow's decoy out, and the request for finals keeps
        // the sample out.
        for (const RankObservation& seen : ObservationStore::observations(
                 *rig.db, *rig.app.id, id, Day{2000, 1, 1}, today, RankObservation::final)) {
            const auto* measured = seen.status.get<ObservationStatus::Measured>();
            // Other statuses give a null pointer and are skipped. An equal rank is skipped too, so
            // with the finals in day order the first day stays on a tie.
            if (!measured || (word.best && *word.best <= measured->rank))
                continue;
            word.best = measured->rank;
            word.bestDay = seen.day.string();
        }
        return std::pair(word.best, word.bestDay);
    };
    // Read once, after all the cases are stored, so one phrase's finals could spoil another's best
    // if they were mixed up.
    const std::vector<FactWord> words = FactsBuilder::words(*rig.db, rig.app, {"us"}, today);
    ASSERT_EQ(words.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        const auto found =
            std::find_if(words.begin(), words.end(), [&](const FactWord& w) { return w.id == ids[i]; });
        // Must stop here when the word is missing, because the iterator is dereferenced next.
        ASSERT_NE(found, words.end());
        // Checked against the result worked out above and then against the literals, so an error
        // shared by both readings would still show.
        EXPECT_EQ(std::pair(found->best, found->bestDay), whole(ids[i]));
        EXPECT_EQ(found->best, cases[i].best);
        EXPECT_EQ(found->bestDay, cases[i].bestDay);
    }
}

// The countries not asked are not read: their trackings, finals, results and listings leave the
// asked countries' words as they are without them, and asking them too adds their words after.
TEST(FactsBuilderWords, TheAskedCountriesWordsWhateverElseTheAppTracks) {
    Rig rig;
    const int64_t editor = rig.track("us", "photo editor");
    rig.rank(editor, today.adding(-7), ObservationStatus::measured(14));
    rig.rank(editor, today, ObservationStatus::measured(11));
    ListingSnapshot us;
    us.fields = {{ListingField::name, "PhotoLab: Photo Editor"}};
    ListingStore::saveSnapshot(*rig.db, today, *rig.app.id, "us", us, now);
    const std::vector<FactWord> alone = FactsBuilder::words(*rig.db, rig.app, {"us"}, today);
    ASSERT_EQ(alone.size(), 1u);
    // Positions gained are positive: 14 a week before and 11 today give 3.
    EXPECT_EQ(alone[0].move7, 3);
    EXPECT_EQ(alone[0].place, "nom");

    // The German phrase gets everything that could leak: a tracking, finals, a search result and a
    // listing.
    const int64_t german = rig.track("de", "fotoeditor");
    rig.rank(german, today.adding(-7), ObservationStatus::measured(3));
    rig.rank(german, today, ObservationStatus::measured(40));
    ObservationStore::saveSerp(*rig.db, today, german, {{"100", "PhotoLab", std::nullopt}});
    ListingSnapshot de;
    de.fields = {{ListingField::name, "PhotoLab: Fotoeditor"}};
    ListingStore::saveSnapshot(*rig.db, today, *rig.app.id, "de", de, now);
    // Whole words are compared, so a change in any field they hold would show. Better German ranks
    // such as 3 must not reach the American best.
    EXPECT_EQ(FactsBuilder::words(*rig.db, rig.app, {"us"}, today), alone);

    // Asking two countries fills in each word's country, so these words are compared field by
    // field and not with the earlier list.
    const std::vector<FactWord> both = FactsBuilder::words(*rig.db, rig.app, {"us", "de"}, today);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].id, editor);
    EXPECT_EQ(both[0].move7, 3);
    EXPECT_EQ(both[1].id, german);
    // A loss is negative: 3 a week before and 40 today give -37.
    EXPECT_EQ(both[1].move7, -37);
    EXPECT_EQ(both[1].place, "nom");
    EXPECT_EQ(both[1].country, "de");
    // A country without trackings gives an empty list and no error.
    EXPECT_TRUE(FactsBuilder::words(*rig.db, rig.app, {"fr"}, today).empty());
}

// An account's words are built a few slices at a time: each word keeps its own rank, rival,
// popularity and competition, in order, and the competition is French whatever the caller's language.
TEST(FactsBuilderWords, ManyWordsEachWithItsOwnFigures) {
    Rig rig;
    const std::vector<std::string> countries{"us", "gb"};
    // Makes 260 words over the two countries.
    constexpr int perCountry = 130;
    std::vector<int64_t> phrases;
    std::vector<StoreApp> rivals;
    std::vector<PopularityRow> figures;
    for (const std::string& country : countries)
        for (int k = 0; k < perCountry; ++k) {
            // The same texts are used in both countries, so a lookup by text alone would mix them
            // up. The zero padding makes alphabetical order agree with tracking order.
            const std::string text = fmt::format("word {:03d}", k);
            const int64_t phrase = rig.track(country, text);
            phrases.push_back(phrase);
            rig.rank(phrase, today, ObservationStatus::measured(k + 1));
            // Five rated rivals after the app: enough for a competition, their median 30 × (k + 1).
            std::vector<SearchEntry> found{{"100", "PhotoLab", std::nullopt}};
            for (int j = 0; j < 5; ++j) {
                // The country is part of the rival's id and name, so a rival taken from the other
                // country's search is noticed although ranks and figures repeat there.
                const std::string rival = fmt::format("{}{}-{}", country, k, j);
                found.push_back({rival, "", std::nullopt});
                // The five counts are 10 to 50 times (k + 1). For k = 2 they are 30, 60, 90, 120
                // and 150, with the median 90. The followed app has no stored count and takes no
                // part, which leaves the five that are expected below.
                rivals.push_back(StoreApp{Store::appStore, rival, country, "Rival " + rival,
                                          AppFace{std::nullopt, std::nullopt, 10 * (k + 1) * (j + 1)}, now});
            }
            ObservationStore::saveSerp(*rig.db, today, phrase, found);
            figures.push_back({text, country, "2026-W50", k});
        }
    StoreAppStore::saveStoreApps(*rig.db, rivals);
    PopularityStore::savePopularity(*rig.db, figures, now);

    const std::vector<FactWord> words =
        Strings::scoped.withValue(std::optional<UILanguage>(UILanguage::en),
                                  [&] { return FactsBuilder::words(*rig.db, rig.app, countries, today); });
    ASSERT_EQ(words.size(), phrases.size());
    for (size_t i = 0; i < words.size(); ++i) {
        // Words come country by country, so the index gives back both keys: word 135 is k = 5 of
        // "gb".
        const int k = static_cast<int>(i) % perCountry;
        const std::string& country = countries[i / perCountry];
        const FactWord& word = words[i];
        EXPECT_EQ(word.id, phrases[i]) << i;
        EXPECT_EQ(word.country, country) << i;
        EXPECT_EQ(word.rank, k + 1) << i;
        EXPECT_EQ(word.popularity, k) << i;
        // The app itself and its five rivals. The check also guards the access to the second
        // entry.
        ASSERT_EQ(word.top.size(), 6u) << i;
        EXPECT_EQ(word.top[1].name, fmt::format("Rival {}{}-0", country, k)) << i;
        const Competition competition{30 * (k + 1), 5, Competition::levelOf(30 * (k + 1))};
        EXPECT_EQ(word.reading->medianReviews, competition.medianReviews) << i;
        EXPECT_EQ(word.competition, Strings::scoped.withValue(std::optional<UILanguage>(UILanguage::fr), [&] {
            return FactsBuilder::competition(competition);
        })) << i;
    }
}

TEST(FactsBuilderWords, OneCountryLeavesTheWordsCountryOut) {
    Rig rig;
    rig.track("us", "photo editor");
    const std::vector<FactWord> words = FactsBuilder::words(*rig.db, rig.app, {"us"}, today);
    ASSERT_EQ(words.size(), 1u);
    // With a single country asked, naming it on each word would add nothing, so the field stays
    // empty.
    EXPECT_FALSE(words[0].country);
}

TEST(FactsBuilderTexts, PlacesInFrench) {
    // The second slot is called by the store's own term: a subtitle for the App Store and iPad, a
    // short description for Google Play. A partial match lists the words that are missing, not
    // those found.
    const struct {
        FichePlace place;
        Store store;
        const char* text;
    } cases[] = {
        {FichePlace::of(FichePlace::Kind::name), Store::appStore, "nom"},
        {FichePlace::of(FichePlace::Kind::second), Store::appStore, "sous-titre"},
        {FichePlace::of(FichePlace::Kind::second), Store::googlePlay, "description courte"},
        {FichePlace::of(FichePlace::Kind::both), Store::iPad, "nom et sous-titre"},
        {FichePlace::partly({"photo", "editor"}), Store::appStore, "en partie (manque : photo, editor)"},
        {FichePlace::of(FichePlace::Kind::absent), Store::googlePlay, "absent"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FactsBuilder::place(c.place, c.store), c.text);
}

TEST(FactsBuilderTexts, StatusesInFrench) {
    using S = ObservationStatus;
    // The range is written only when both ends are known and differ: 10 to 14 is shown, 12 to 12
    // and a lone 10 are not. A correction without a rank drops the second half of its sentence,
    // and a doubtful measure names its reason but not its rank.
    const struct {
        std::optional<ObservationStatus> status;
        const char* text;
    } cases[] = {
        {std::nullopt, "pas encore mesuré"},
        {S::measured(12, 10, 14), "12e (de 10 à 14 selon la mesure)"},
        {S::measured(12, 12, 12), "12e"},
        {S::measured(12, 10, std::nullopt), "12e"},
        {S::measured(1), "1e"},
        {S::notRanked(200), "absente des 200 premiers"},
        {S::corrected("collage", 4), "Apple cherche « collage » à la place, l'app y est 4e"},
        {S::corrected("collage"), "Apple cherche « collage » à la place"},
        {S::suspect("canary", 3), "mesure douteuse (canary)"},
        {S::failed(FailureReason::transient), "pas de mesure ce jour-là (échec)"},
        {S::skipped(SkipReason::noRunThatDay), "pas mesuré ce jour-là"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FactsBuilder::status(c.status), c.text);
}

// The competition's words follow the scope's language; the pack asks for them in French.
TEST(FactsBuilderTexts, CompetitionWithTheMedianInShortForm) {
    // Medians from a thousand up are shortened and smaller ones written in full: 12,345 becomes
    // 12k and 850 stays. A narrow no-break space (U+202F) stands before the unit, so an ordinary
    // space there would fail. The decimal sign is French, as in 2,5, and the difficulty is out of
    // 100, which the largest median reaches.
    const struct {
        int64_t median;
        Competition::Level level;
        UILanguage language;
        const char* text;
    } cases[] = {
        {12'345, Competition::Level::veryHigh, UILanguage::fr,
         "très forte, difficulté 81/100 (médiane du top 10 : 12\u202Fk avis)"},
        {850, Competition::Level::medium, UILanguage::fr,
         "moyenne, difficulté 58/100 (médiane du top 10 : 850 avis)"},
        {2'500'000, Competition::Level::veryHigh, UILanguage::fr,
         "très forte, difficulté 100/100 (médiane du top 10 : 2,5\u202FM avis)"},
        {12'345, Competition::Level::veryHigh, UILanguage::en,
         "very high, difficulty 81/100 (top 10 median: 12\u202Fk reviews)"},
    };
    for (const auto& c : cases) {
        const Competition competition{c.median, 10, c.level};
        // The language has to be in scope while the text is being built, so the call is made
        // inside the lambda.
        EXPECT_EQ(
            Strings::scoped.withValue(c.language, [&] { return FactsBuilder::competition(competition); }),
            c.text)
            << c.median;
    }
}

}  // namespace FactsWordsTests
}  // namespace quorvel
