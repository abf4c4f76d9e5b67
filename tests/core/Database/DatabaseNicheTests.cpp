// Niche runs, their phrases and ideas as stored, and the readers of stored results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Catalogue/NicheFinder.h"
#include "QuorvelCore/Database/NicheStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StorageError.h"
#include "support/Values.h"

using namespace quorvel;

namespace {

using Candidate = NicheFinder::Candidate;
using Facts = NicheFinder::Facts;
using Phrase = NicheFinder::Phrase;
using NicheRun = NicheFinder::Run;
using Source = NicheFinder::Source;
using TopApp = NicheFinder::TopApp;

// Each test builds its own rig and with it an empty database, so run ids and counts never carry
// over between tests.
struct NicheRig {
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    NicheFinder::Niche niche = *NicheFinder::Niche::make(Store::appStore, "us", 6000);
    Day day = testvalues::day("2025-03-01");

    // Every call starts a further run, even for the same niche and day. The day is given apart
    // from the time stamp, so a run can belong to a day other than the one it started on.
    NicheRun start(const std::string& stamp = "2025-03-01 08:00:00.000",
                   std::optional<Day> on = std::nullopt) {
        return NicheStore::startNicheRun(*db, niche, on.value_or(day), testvalues::at(stamp));
    }

    // The query needs exactly one placeholder, which takes the run id. A NULL cell comes back as
    // an empty optional, which is how the tests tell "not stored" from an empty or zero value.
    std::optional<std::string> column(const std::string& sql, int64_t runID) {
        return db->read(
            [&](SQLiteConnection& connection) { return connection.scalar<std::string>(sql, runID); });
    }
};

std::vector<Candidate> candidates(const std::vector<std::string>& terms) {
    std::vector<Candidate> list;
    // The source follows the length of the term, so that lists can mix both kinds: "photo" has 5
    // characters and gets names, "photo editor" has 12 and gets suggested.
    for (const std::string& term : terms)
        list.push_back(Candidate{term, term.size() % 2 ? Source::names : Source::suggested, 2});
    return list;
}

// Follows one run through its states: a started run has neither an end nor an app count, saving
// candidates fills in the counts, ending it adds the end and its time, and reopening takes only
// those two away.
TEST(DatabaseNiche, ARunIsStartedEndedAndReopened) {
    NicheRig rig;
    const NicheRun started = rig.start();
    EXPECT_GT(started.id, 0);
    EXPECT_EQ(started.store, Store::appStore);
    EXPECT_EQ(started.country, "us");
    EXPECT_EQ(started.day, rig.day);
    EXPECT_FALSE(started.end);
    EXPECT_FALSE(started.apps);
    EXPECT_EQ(NicheStore::nicheRun(*rig.db, started.id), started);

    // The app count of 150 is stored as given, while the phrase count of 2 comes from the list.
    NicheStore::saveNicheCandidates(*rig.db, candidates({"photo", "photo editor"}), started.id, 150);
    NicheStore::endNicheRun(*rig.db, started.id, NicheRun::End::offline,
                            testvalues::at("2025-03-01 08:05:00.000"));
    NicheRun ended = *NicheStore::nicheRun(*rig.db, started.id);
    EXPECT_EQ(ended.end, NicheRun::End::offline);
    EXPECT_EQ(ended.endedAt, testvalues::at("2025-03-01 08:05:00.000"));
    EXPECT_EQ(ended.apps, 150);
    EXPECT_EQ(ended.phrases, 2);

    // Clears the end and its time but keeps counts and phrases, so that a run that ended offline
    // can go on from what it already holds.
    NicheStore::reopenNicheRun(*rig.db, started.id);
    const NicheRun reopened = *NicheStore::nicheRun(*rig.db, started.id);
    EXPECT_FALSE(reopened.end);
    EXPECT_FALSE(reopened.endedAt);
    EXPECT_EQ(reopened.apps, 150);
    EXPECT_EQ(reopened.phrases, 2);
    EXPECT_EQ(NicheStore::nichePhrasesInOrder(*rig.db, started.id).size(), 2u);
    EXPECT_FALSE(NicheStore::nicheRun(*rig.db, started.id + 1));
}

TEST(DatabaseNiche, CandidatesStoredAgainKeepWhatTheirPhrasesHold) {
    NicheRig rig;
    const NicheRun run = rig.start();
    // A phrase's ordinal is its place in this list: "photo" is 0 and "collage" is 1. Later calls
    // address phrases by that number, not by term.
    NicheStore::saveNicheCandidates(*rig.db, candidates({"photo", "collage"}), run.id, 10);
    const Facts facts = Facts::of({TopApp{"1", "Pic", std::nullopt, 4.0, 50}}, 1);
    NicheStore::saveNicheSearch(*rig.db, run.id, 0, std::nullopt, {TopApp{"1", "Pic", std::nullopt, 4.0, 50}},
                                facts, testvalues::at("2025-03-01 08:01:00.000"));
    NicheStore::saveNichePopularity(*rig.db, run.id, 0, 40, true, 30);

    // Ordinal 0 now offers "other", but "photo" is already stored there with its search and score,
    // so the stored phrase wins. Only ordinal 2, "maker", is new, which makes three phrases.
    NicheStore::saveNicheCandidates(*rig.db, candidates({"other", "collage", "maker"}), run.id, 12);
    const std::vector<Phrase> phrases = NicheStore::nichePhrasesInOrder(*rig.db, run.id);
    ASSERT_EQ(phrases.size(), 3u);
    EXPECT_EQ(phrases[0].term, "photo");
    EXPECT_TRUE(phrases[0].searched());
    EXPECT_EQ(phrases[0].facts, facts);
    EXPECT_EQ(phrases[0].score, 30);
    EXPECT_EQ(phrases[0].popularity, 40);
    EXPECT_EQ(phrases[0].popularityIsEstimate, true);
    EXPECT_EQ(phrases[2].term, "maker");
    EXPECT_EQ(phrases[2].ordinal, 2);
    // Phrases, searched and scored agree with the rows as they now stand, while the app count is
    // the 12 passed with the latest save.
    const NicheRun counted = *NicheStore::nicheRun(*rig.db, run.id);
    EXPECT_EQ(counted.phrases, 3);
    EXPECT_EQ(counted.searched, 1);
    EXPECT_EQ(counted.scored, 1);
    EXPECT_EQ(counted.apps, 12);
}

TEST(DatabaseNiche, ASearchWithoutFactsStoresNoTopApps) {
    NicheRig rig;
    const NicheRun run = rig.start();
    NicheStore::saveNicheCandidates(*rig.db, candidates({"fotto", "photo", "edit"}), run.id, 3);
    const Instant at = testvalues::at("2025-03-01 08:02:00.000");
    // A search that was corrected to another term and has no facts. The top app passed along is
    // dropped: the cell stays NULL and the phrase reads back with an empty list.
    NicheStore::saveNicheSearch(*rig.db, run.id, 0, std::string("photo"), {TopApp{"1", "Pic"}}, std::nullopt,
                                at);
    // A search that found nothing still has facts, so its list is stored as "[]" and not as NULL.
    // That keeps "no results" apart from "no facts".
    NicheStore::saveNicheSearch(*rig.db, run.id, 1, std::nullopt, {}, Facts::of({}, 0), at);
    const std::vector<TopApp> top = {TopApp{"7", "Sun", "https://example.com/a.png", 4.5, 1}};
    NicheStore::saveNicheSearch(*rig.db, run.id, 2, std::nullopt, top, Facts::of(top, 30), at);

    EXPECT_FALSE(rig.column("SELECT top FROM niche_phrase WHERE run_id = ? AND ordinal = 0", run.id));
    EXPECT_EQ(rig.column("SELECT top FROM niche_phrase WHERE run_id = ? AND ordinal = 1", run.id), "[]");
    const std::vector<Phrase> phrases = NicheStore::nichePhrasesInOrder(*rig.db, run.id);
    EXPECT_EQ(phrases[0].corrected, "photo");
    EXPECT_EQ(phrases[0].searchedAt, at);
    EXPECT_FALSE(phrases[0].facts);
    EXPECT_TRUE(phrases[0].top.empty());
    EXPECT_EQ(phrases[1].facts, Facts::of({}, 0));
    EXPECT_EQ(phrases[2].top, top);
    // Counts every phrase with a search behind it, including the corrected one that has no facts.
    EXPECT_EQ(NicheStore::nicheRun(*rig.db, run.id)->searched, 3);
}

TEST(DatabaseNiche, TheStoredDifficultyFollowsTheMedian) {
    NicheRig rig;
    const NicheRun run = rig.start();
    NicheStore::saveNicheCandidates(*rig.db, candidates({"one", "none"}), run.id, 2);
    // Facts are filled by hand here so that the median can be set directly, without top apps to
    // derive it from.
    Facts one;
    one.results = 20;
    one.medianRatings = 1;
    Facts none;
    none.results = 20;
    NicheStore::saveNicheSearch(*rig.db, run.id, 0, std::nullopt, {}, one,
                                testvalues::at("2025-03-01 08:02:00.000"));
    NicheStore::saveNicheSearch(*rig.db, run.id, 1, std::nullopt, {}, none,
                                testvalues::at("2025-03-01 08:02:00.000"));
    // A median of 1 gives a difficulty of 0, which must be stored as a real value. The phrase
    // without a median gets NULL for both, and a NULL stays NULL through the cast.
    EXPECT_EQ(rig.column("SELECT CAST(difficulty AS TEXT) FROM niche_phrase WHERE run_id = ? AND ordinal = 0",
                         run.id),
              "0");
    EXPECT_FALSE(rig.column(
        "SELECT CAST(difficulty AS TEXT) FROM niche_phrase WHERE run_id = ? AND ordinal = 1", run.id));
    EXPECT_FALSE(rig.column(
        "SELECT CAST(median_ratings AS TEXT) FROM niche_phrase WHERE run_id = ? AND ordinal = 1", run.id));
}

TEST(DatabaseNiche, PhrasesBestFirst) {
    NicheRig rig;
    const NicheRun run = rig.start();
    // ordinal: score, popularity, median (difficulty)
    NicheStore::saveNicheCandidates(*rig.db, candidates({"a", "b", "c", "d", "e", "f"}), run.id, 6);
    // Saves a search in which only the median varies, so any difference in stored difficulty
    // between these phrases comes from it.
    const auto search = [&](int64_t ordinal, std::optional<int64_t> median) {
        Facts facts;
        facts.results = 20;
        facts.medianRatings = median;
        NicheStore::saveNicheSearch(*rig.db, run.id, ordinal, std::nullopt, {}, facts,
                                    testvalues::at("2025-03-01 08:02:00.000"));
    };
    search(0, std::nullopt);  // no difficulty
    search(1, 1000);          // difficulty 60
    search(2, 10);            // difficulty 20
    search(3, 10);
    search(4, 10);
    NicheStore::saveNichePopularity(*rig.db, run.id, 0, 50, false, 20);
    NicheStore::saveNichePopularity(*rig.db, run.id, 1, 50, false, 20);
    NicheStore::saveNichePopularity(*rig.db, run.id, 2, 50, false, 20);
    NicheStore::saveNichePopularity(*rig.db, run.id, 3, std::nullopt, std::nullopt, 40);
    NicheStore::saveNichePopularity(*rig.db, run.id, 4, 90, true, std::nullopt);  // unscored, however popular
    std::vector<int64_t> order;
    for (const Phrase& phrase : NicheStore::nichePhrases(*rig.db, run.id))
        order.push_back(phrase.ordinal);
    // Score decides first, so 3 leads with 40 although it has no popularity. Phrases 2, 1 and 0
    // tie on score 20 and popularity 50, so the lower difficulty goes first and the missing one
    // last. Phrase 4 has no score and stays behind them in spite of its popularity of 90; 5 was
    // never searched.
    EXPECT_EQ(order, (std::vector<int64_t>{3, 2, 1, 0, 4, 5}));

    // The result must carry the phrases in the same best-first order, so its first one is again
    // ordinal 3. An unknown run gives no result instead of an empty one.
    const std::optional<NicheFinder::Result> result = NicheFinder::result(*rig.db, run.id);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->phrases.front().ordinal, 3);
    EXPECT_FALSE(NicheFinder::result(*rig.db, run.id + 1));
}

TEST(DatabaseNiche, RunsNewestFirstAndTheLatestOfANiche) {
    NicheRig rig;
    // With no runs stored, both forms of latest return nothing, with or without a niche.
    EXPECT_FALSE(NicheFinder::latest(*rig.db));
    EXPECT_FALSE(NicheFinder::latest(*rig.db, rig.niche));
    const NicheRun early = rig.start("2025-03-01 07:00:00.000");
    const NicheRun late = rig.start("2025-03-01 09:00:00.000");
    const NicheRun sameTime = rig.start("2025-03-01 09:00:00.000");
    // Starts later than the runs above but belongs to the day before, so it must sort below all of
    // them.
    const NicheRun dayBefore = rig.start("2025-03-01 10:00:00.000", testvalues::day("2025-02-28"));
    const NicheFinder::Niche other = *NicheFinder::Niche::make(Store::iPad, "us", 6000);
    const NicheRun otherRun = NicheStore::startNicheRun(*rig.db, other, testvalues::day("2025-02-27"),
                                                        testvalues::at("2025-03-01 11:00:00.000"));
    std::vector<int64_t> ids;
    for (const NicheRun& run : NicheStore::nicheRuns(*rig.db, 20))
        ids.push_back(run.id);
    // Sorted by day, then start time, then id, each descending. The two runs of 09:00 are split by
    // id, so sameTime precedes late, and otherRun comes last by its day though it started last.
    EXPECT_EQ(ids, (std::vector<int64_t>{sameTime.id, late.id, early.id, dayBefore.id, otherRun.id}));
    EXPECT_EQ(NicheStore::nicheRuns(*rig.db, 2).size(), 2u);
    EXPECT_EQ(NicheStore::lastNicheRun(*rig.db, rig.niche)->id, sameTime.id);
    EXPECT_EQ(NicheStore::lastNicheRun(*rig.db, other)->id, otherRun.id);
    EXPECT_EQ(NicheFinder::latest(*rig.db)->run.id, sameTime.id);
    EXPECT_EQ(NicheFinder::latest(*rig.db, other)->run.id, otherRun.id);
}

// A damaged cell falls back to a default, but a damaged day makes the whole run unreadable and
// throws.
TEST(DatabaseNiche, UnreadableRowsAndCells) {
    NicheRig rig;
    const NicheRun run = rig.start();
    NicheStore::saveNicheCandidates(*rig.db, candidates({"photo"}), run.id, 1);
    rig.db->write([&](SQLiteConnection& connection) {
        connection.execute("UPDATE niche_run SET ending = 'done' WHERE id = ?", run.id);
        connection.execute(
            "UPDATE niche_phrase SET source = 'other', results = 3, top = '[{\"id\":1}]' "
            "WHERE run_id = ?",
            run.id);
    });
    // An unknown ending reads as no end, so the run looks as if it were still open.
    EXPECT_FALSE(NicheStore::nicheRun(*rig.db, run.id)->end);
    const Phrase phrase = NicheStore::nichePhrasesInOrder(*rig.db, run.id).front();
    EXPECT_EQ(phrase.source, Source::names);
    // The id in the stored list is a number and not a text, so the list reads as empty. Facts
    // still exist because results is set, but with no app known.
    EXPECT_TRUE(phrase.top.empty());
    ASSERT_TRUE(phrase.facts);
    EXPECT_EQ(phrase.facts->known, 0);

    rig.db->write([&](SQLiteConnection& connection) {
        connection.execute("UPDATE niche_run SET day = '2025-02-30' WHERE id = ?", run.id);
    });
    try {
        NicheStore::nicheRuns(*rig.db, 20);
        FAIL() << "read a run of 2025-02-30";
    } catch (const StorageError& error) {
        // The error names the table and the row id, so that the one bad run can be found among
        // many.
        EXPECT_EQ(error.text(), "niche_run " + std::to_string(run.id));
    }
    EXPECT_THROW(NicheStore::nicheRun(*rig.db, run.id), StorageError);
}

TEST(DatabaseNiche, IdeasAreReplacedWhole) {
    NicheRig rig;
    const NicheRun run = rig.start();
    EXPECT_FALSE(NicheStore::nicheIdeas(*rig.db, run.id));
    const Instant first = testvalues::at("2025-03-01 09:00:00.000");
    const Instant second = testvalues::at("2025-03-01 10:00:00.000");
    NicheStore::saveNicheIdeas(*rig.db, {{"One", {"photo", "edit"}, "because"}, {"Two", {}, "why"}}, run.id,
                               first);
    // Saving does not add to earlier ideas: both "One" and "Two" are gone afterwards, and the time
    // kept is that of the second save.
    NicheStore::saveNicheIdeas(*rig.db, {{"Three", {"collage"}, "so"}}, run.id, second);
    EXPECT_EQ(NicheStore::nicheIdeas(*rig.db, run.id),
              (NicheIdeas::Kept{run.id, {{"Three", {"collage"}, "so"}}, second}));
    EXPECT_EQ(rig.column("SELECT phrases FROM niche_idea WHERE run_id = ?", run.id), R"(["collage"])");

    rig.db->write([&](SQLiteConnection& connection) {
        connection.execute("UPDATE niche_idea SET phrases = 'nope' WHERE run_id = ?", run.id);
    });
    // Text that is not JSON costs the idea only its phrases; the idea itself is still returned.
    EXPECT_TRUE(NicheStore::nicheIdeas(*rig.db, run.id)->ideas.front().phrases.empty());
    // An empty list removes the stored ideas, after which the run reads the same as one that never
    // had any.
    NicheStore::saveNicheIdeas(*rig.db, {}, run.id, second);
    EXPECT_FALSE(NicheStore::nicheIdeas(*rig.db, run.id));
}

}  // namespace
