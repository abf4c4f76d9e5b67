// The overview page's narrow reads against the whole-row reads they stand in for.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/ResultLists.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Database/TodayReadStore.h"
#include "support/ReadModelRig.h"

namespace quorvel {
namespace {

using testvalues::day;
using S = ObservationStatus;

class TodayReadsTest : public ::testing::Test {
  protected:
    // Must stay the first member. Members are initialised in declaration order, and the apps and
    // phrases below are made by calls on `rig`, some of them also using `us` and `mine`.
    testing::ReadModelRig rig;
    const Market us = Market::appStore("us", "en");
    TrackedApp mine = rig.app(Store::appStore, "100", "Mine", true);
    TrackedApp other = rig.app(Store::appStore, "200", "Other");
    Phrase notes = rig.trackedOn(mine, us, "notes", "2025-01-01");
    Phrase memo = rig.trackedOn(mine, us, "memo", "2025-01-01");
    Phrase todo = rig.trackedOn(mine, us, "todo", "2025-01-01");
    // This phrase has no tracking for either app. Tests give it data to show whether a read goes
    // by what the app tracks or by what rows exist.
    Phrase untracked = rig.phrase(us, "later");
};

TEST_F(TodayReadsTest, BestRanksOfTheTrackedPhrasesAreThoseReadOnePhraseAtATime) {
    // Ties, a better rank outside the days, a better one not measured, in a sample, or of another app.
    rig.observe(mine, notes, "2025-02-01", S::measured(3));
    rig.observe(mine, notes, "2025-02-02", S::measured(3));
    rig.observe(mine, notes, "2025-02-03", S::measured(5));
    rig.observe(mine, notes, "2025-04-01", S::measured(1));
    // The trailing 0 is a sample number, which makes this a sample and not the day's final. Its
    // rank 2 would beat 3 if samples were counted.
    rig.observe(mine, notes, "2025-02-04", S::measured(2), 0);
    rig.observe(mine, memo, "2025-02-01", S::corrected("memos", 1));
    rig.observe(mine, memo, "2025-02-02", S::suspect("canary", 1));
    rig.observe(mine, memo, "2025-02-03", S::notRanked(250));
    rig.observe(other, todo, "2025-02-01", S::measured(1));
    rig.observe(mine, todo, "2025-01-31", S::measured(7));
    // `bestFinals` is not asked about this phrase, but `trackedBestRanks` takes no phrase list and
    // has to leave it out through the tracking alone.
    rig.observe(mine, untracked, "2025-02-01", S::measured(1));
    const Day from = day("2025-02-01"), to = day("2025-03-20");
    const std::map<int64_t, ObservationStore::BestFinal> finals =
        ObservationStore::bestFinals(*rig.db, *mine.id, {*notes.id, *memo.id, *todo.id}, from, to);
    std::map<int64_t, int64_t> one;
    // `bestFinals` also carries the day of the best rank. Only the rank is kept here, to match the
    // shape `trackedBestRanks` returns.
    for (const auto& [phraseID, best] : finals)
        one.emplace(phraseID, best.rank);
    EXPECT_EQ(TodayReadStore::trackedBestRanks(*rig.db, *mine.id, from, to), one);
    EXPECT_EQ(one, (std::map<int64_t, int64_t>{{*notes.id, 3}}));
    // The earliest of the tied days.
    EXPECT_EQ(finals.at(*notes.id).day, day("2025-02-01"));
    EXPECT_EQ(TodayReadStore::trackedBestRanks(*rig.db, *mine.id, day("2025-01-01"), day("2025-12-31")),
              (std::map<int64_t, int64_t>{{*notes.id, 1}, {*todo.id, 7}}));
}

// The read takes a list of days here. What must not show up is the sample of `memo`, the final of
// 2025-03-18, which is not a day asked, and the final of the other app.
TEST_F(TodayReadsTest, FinalMarksOfTheDaysAskedWithTheirKind) {
    // The mark carries the first number, 4, as its rank; the other two do not appear in it.
    rig.observe(mine, notes, "2025-03-19", S::measured(4, 3, 5));
    rig.observe(mine, notes, "2025-03-20", S::notRanked(250));
    // A failed final still gives a mark, of kind `other`, so a caller can tell a day with a
    // failure from a day with no final at all.
    rig.observe(mine, memo, "2025-03-20", S::failed(FailureReason::offline));
    rig.observe(mine, memo, "2025-03-19", S::measured(9), 1);
    rig.observe(mine, todo, "2025-03-18", S::measured(2));
    rig.observe(other, notes, "2025-03-19", S::measured(1));
    using Kind = TodayReadStore::FinalMark::Kind;
    std::vector<std::tuple<Day, int64_t, Kind, int64_t>> marks;
    TodayReadStore::forEachFinalMark(*rig.db, *mine.id, {day("2025-03-19"), day("2025-03-20")},
                                     [&](const auto& mark) {
                                         // The rank is compared for measured marks only; the other
                                         // kinds are written down as 0 so that this test does not
                                         // depend on what their rank holds.
                                         marks.emplace_back(mark.day, mark.phraseID, mark.kind,
                                                            mark.kind == Kind::measured ? mark.rank : 0);
                                     });
    // This test makes no claim about the order of the calls, so the marks are sorted before they
    // are compared with the fixed list.
    std::sort(marks.begin(), marks.end());
    EXPECT_EQ(marks, (std::vector<std::tuple<Day, int64_t, Kind, int64_t>>{
                         {day("2025-03-19"), *notes.id, Kind::measured, 4},
                         {day("2025-03-20"), *notes.id, Kind::notRanked, 0},
                         {day("2025-03-20"), *memo.id, Kind::other, 0}}));
    size_t none = 0;
    // An empty list of days means no days, not all days: the callback must not run even though the
    // app has finals.
    TodayReadStore::forEachFinalMark(*rig.db, *mine.id, {}, [&](const auto&) { ++none; });
    EXPECT_EQ(none, 0u);
}

// Both ends of the range count: the finals of 2025-03-18 and 2025-03-20 are expected, the one of
// 2025-03-21 is not. The sample of `memo` on 2025-03-19 is left out too.
TEST_F(TodayReadsTest, FinalMarksOfARangeComeByDayWithEveryKindThatCounts) {
    // The corrected and suspect finals are stored with ranks 2 and 4, yet their marks are expected
    // with rank 0. A rank in a mark has a meaning for the measured kind alone.
    rig.observe(mine, notes, "2025-03-18", S::corrected("note", 2));
    rig.observe(mine, memo, "2025-03-18", S::suspect("canary", 4));
    rig.observe(mine, todo, "2025-03-19", S::skipped(SkipReason::noRunThatDay));
    rig.observe(mine, notes, "2025-03-20", S::measured(7));
    rig.observe(mine, memo, "2025-03-21", S::measured(1));
    rig.observe(mine, memo, "2025-03-19", S::measured(3), 2);
    using Kind = TodayReadStore::FinalMark::Kind;
    std::vector<std::tuple<Day, int64_t, Kind, int64_t>> marks;
    TodayReadStore::forEachFinalMark(
        *rig.db, *mine.id, day("2025-03-18"), day("2025-03-20"),
        [&](const auto& mark) { marks.emplace_back(mark.day, mark.phraseID, mark.kind, mark.rank); });
    ASSERT_EQ(marks.size(), 4u);
    // This has to run before the sort below, which would hide a wrong order. Only the days are
    // compared, since the order of phrases within one day is left open.
    EXPECT_TRUE(std::is_sorted(marks.begin(), marks.end(),
                               [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); }));
    std::sort(marks.begin(), marks.end());
    EXPECT_EQ(marks, (std::vector<std::tuple<Day, int64_t, Kind, int64_t>>{
                         {day("2025-03-18"), *notes.id, Kind::corrected, 0},
                         {day("2025-03-18"), *memo.id, Kind::suspect, 0},
                         {day("2025-03-19"), *todo.id, Kind::other, 0},
                         {day("2025-03-20"), *notes.id, Kind::measured, 7}}));
}

// A final whose day text is no calendar day fails the range read as the whole rows fail on it; one
// just outside the range is not read at all.
TEST_F(TodayReadsTest, FinalMarksOfARangeFailOnAStrayDayWithin) {
    // `day` is the text put in the column as it stands, and `fails` says whether both reads of
    // 2025-03-18 to 2025-03-20 must throw on it.
    struct Case {
        const char* day;
        bool fails;
    };
    // The results follow from comparing days as text. "2025-03-18x" sorts after "2025-03-18" and
    // before "2025-03-20", so it is within. "2025-03-20x" sorts after the upper end and
    // "2025-03-17x" before the lower one. "2025-02-30" is no calendar day, but lies below the
    // range and is not met.
    const std::vector<Case> cases = {
        {"2025-03-18x", true},  {"2025-03-19 ", true},  {"2025-02-30", false},
        {"2025-03-20x", false}, {"2025-03-17x", false},
    };
    rig.observe(mine, notes, "2025-03-19", S::measured(3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        // Clears the row of the previous case and keeps the good final of `notes`. The pattern has
        // no wildcard, so it matches the exact text, and "2025-03-19 " with its trailing space is
        // deleted as well.
        rig.sql("DELETE FROM observation WHERE day NOT LIKE '2025-03-19'");
        // Plain SQL puts the odd day text in unchanged. The sample number -1 marks the row as a
        // final; with a real sample number neither read would look at it.
        rig.sql(
            std::string(
                "INSERT INTO observation (day, app_id, phrase_id, sample, status_kind, rank, measured_at, "
                "source) VALUES ('") +
            c.day + "', " + std::to_string(*mine.id) + ", " + std::to_string(*memo.id) +
            ", -1, 'measured', 4, '2025-03-19 06:00:00.000', 'test')");
        auto whole = testvalues::thrown<StorageError>([&] {
            ObservationStore::finalObservations(*rig.db, *mine.id, day("2025-03-18"), day("2025-03-20"));
        });
        // The callback does nothing, because the failure has to come from reading the row and not
        // from what a caller does with the mark.
        auto marks = testvalues::thrown<StorageError>([&] {
            TodayReadStore::forEachFinalMark(*rig.db, *mine.id, day("2025-03-18"), day("2025-03-20"),
                                             [](const auto&) {});
        });
        EXPECT_EQ(bool(marks), c.fails);
        EXPECT_EQ(bool(whole), c.fails);
        // The texts can be compared only when both reads threw. If just one did, the two checks
        // above have already reported it.
        if (marks && whole) {
            EXPECT_EQ(marks->text(), whole->text());
        }
    }
}

TEST_F(TodayReadsTest, LatestSamplesAreThoseOfTheWholeSampleRows) {
    // A later sample number measured earlier, equal times, failed samples, a final left out.
    rig.observe(mine, notes, "2025-03-20", S::measured(5), 0, "06:00:00.000");
    rig.observe(mine, notes, "2025-03-20", S::measured(7), 1, "08:00:00.000");
    rig.observe(mine, notes, "2025-03-20", S::measured(6), 2, "07:00:00.000");
    rig.observe(mine, notes, "2025-03-20", S::failed(FailureReason::offline), 3, "09:00:00.000");
    rig.observe(mine, memo, "2025-03-20", S::notRanked(250), 0, "06:00:00.000");
    // Same time as the sample before it. The first one read keeps its place, so the expected
    // status of `memo` is not ranked, with a count of 2.
    rig.observe(mine, memo, "2025-03-20", S::measured(2), 1, "06:00:00.000");
    rig.observe(mine, todo, "2025-03-20", S::failed(FailureReason::offline), 0);
    rig.observe(mine, todo, "2025-03-20", S::measured(1));
    rig.observe(other, todo, "2025-03-20", S::measured(1), 0);
    std::map<int64_t, std::pair<int64_t, ObservationStatus>> plain;
    std::map<int64_t, Instant> at;
    // Builds the expected answer from the full sample rows: per phrase, the number of samples that
    // did not fail and the status of the latest one.
    for (const RankObservation& sample : ObservationStore::samples(*rig.db, *mine.id, day("2025-03-20"))) {
        if (sample.status.get<ObservationStatus::Failed>())
            continue;
        // The count starts at 0 for a new phrase and is raised at the end of the loop body, so the
        // first sample and later ones go through the same step.
        auto [held, added] = plain.try_emplace(sample.phraseID, 0, sample.status);
        // Strictly later, so an equal time does not replace the status held. This must come before
        // the time is updated below, or the sample would be compared with its own time and never
        // win.
        if (!added && sample.measuredAt > at[sample.phraseID])
            held->second.second = sample.status;
        if (added || sample.measuredAt > at[sample.phraseID])
            at[sample.phraseID] = sample.measuredAt;
        ++held->second.first;
    }
    std::map<int64_t, std::pair<int64_t, ObservationStatus>> narrow;
    for (const auto& [phraseID, latest] : TodayReadStore::latestSamples(*rig.db, *mine.id, day("2025-03-20")))
        narrow.emplace(phraseID, std::pair{latest.count, latest.status});
    EXPECT_EQ(narrow, plain);
    EXPECT_EQ(narrow, (std::map<int64_t, std::pair<int64_t, ObservationStatus>>{
                          {*notes.id, {3, S::measured(7)}}, {*memo.id, {2, S::notRanked(250)}}}));
}

TEST_F(TodayReadsTest, SerpEntriesComeByPhraseThenRankAndSubtitlesFromTheFirstEntryOfAnID) {
    const Day today = day("2025-03-20");
    // Rank is the position in the saved list. App "2" stands at the first and third place with
    // different names and subtitles, which tells the entry read apart from the subtitle read.
    ObservationStore::saveSerp(
        *rig.db, today, *memo.id,
        {{"2", "Two", "Sub two"}, {"1", "One", std::nullopt}, {"2", "Two again", "Later"}});
    ObservationStore::saveSerp(*rig.db, today, *notes.id, {{"1", "One", "Sub one"}});
    ObservationStore::saveSerp(*rig.db, today.adding(-1), *notes.id, {{"9", "Nine", std::nullopt}});
    std::vector<std::tuple<int64_t, std::string, std::string>> all, some;
    // `std::nullopt` asks for the lists of all phrases that day. The views are copied into strings
    // inside the callback, so nothing kept here depends on how long they stay valid.
    TodayReadStore::forEachSerpEntry(*rig.db, today, std::nullopt,
                                     [&](int64_t phraseID, std::string_view id, std::string_view name) {
                                         all.emplace_back(phraseID, id, name);
                                     });
    TodayReadStore::forEachSerpEntry(*rig.db, today, std::vector<int64_t>{*memo.id, *todo.id, *memo.id},
                                     [&](int64_t phraseID, std::string_view id, std::string_view name) {
                                         some.emplace_back(phraseID, id, name);
                                     });
    std::vector<std::tuple<int64_t, std::string, std::string>> expected;
    for (const auto& [phraseID, list] : ObservationStore::serps(*rig.db, today))
        for (const SearchEntry& entry : list)
            expected.emplace_back(phraseID, entry.id, entry.name);
    // No sort comes before this, so the order is checked too: phrases by ascending id, as the map
    // walks them, and entries by rank within each.
    EXPECT_EQ(all, expected);
    EXPECT_EQ(some, (std::vector<std::tuple<int64_t, std::string, std::string>>{
                        {*memo.id, "2", "Two"}, {*memo.id, "1", "One"}, {*memo.id, "2", "Two again"}}));

    using Key = std::pair<int64_t, std::string>;
    EXPECT_EQ(
        TodayReadStore::serpSubtitles(*rig.db, today, {*memo.id, *notes.id, *todo.id}, {"2", "1", "7"}),
        (std::map<Key, std::optional<std::string>>{
            {{*memo.id, "2"}, "Sub two"}, {{*memo.id, "1"}, std::nullopt}, {{*notes.id, "1"}, "Sub one"}}));
    EXPECT_TRUE(TodayReadStore::serpSubtitles(*rig.db, today, {}, {"1"}).empty());
}

TEST_F(TodayReadsTest, TrackedSerpsAreTheDaysListsOfTheAppsOwnPhrasesOnly) {
    const Day today = day("2025-03-20");
    // Two apps now track `notes`. Its list must appear once for each of them, with no entry
    // doubled by the second tracking.
    rig.track(other, notes, "2025-01-01");
    ObservationStore::saveSerp(*rig.db, today, *memo.id,
                               {{"2", "Two", "Sub two"}, {"1", "One", std::nullopt}, {"3", "Three", ""}});
    ObservationStore::saveSerp(*rig.db, today, *notes.id, {{"1", "One", "Sub one"}});
    ObservationStore::saveSerp(*rig.db, today, *untracked.id, {{"8", "Eight", std::nullopt}});
    ObservationStore::saveSerp(*rig.db, today.adding(-1), *todo.id, {{"9", "Nine", std::nullopt}});
    std::map<int64_t, std::vector<SearchEntry>> expected = ObservationStore::serps(*rig.db, today);
    expected.erase(*untracked.id);
    EXPECT_EQ(ObservationStore::trackedSerps(*rig.db, today, *mine.id), expected);
    EXPECT_EQ(expected.at(*memo.id).front().id, "2");
    EXPECT_EQ(ObservationStore::trackedSerps(*rig.db, today, *other.id),
              (std::map<int64_t, std::vector<SearchEntry>>{{*notes.id, expected.at(*notes.id)}}));
    // Unlike `ResultLists`, this read does not fall back to the day before, so a day without lists
    // gives an empty map.
    EXPECT_TRUE(ObservationStore::trackedSerps(*rig.db, today.adding(1), *mine.id).empty());
}

TEST_F(TodayReadsTest, SerpsOfSomePhrasesAreTheDaysListsOfThosePhrases) {
    const Day today = day("2025-03-20");
    ObservationStore::saveSerp(*rig.db, today, *memo.id,
                               {{"2", "Two", "Sub two"}, {"1", "One", std::nullopt}, {"3", "Three", ""}});
    ObservationStore::saveSerp(*rig.db, today, *notes.id, {{"1", "One", "Sub one"}});
    ObservationStore::saveSerp(*rig.db, today, *untracked.id, {{"8", "Eight", std::nullopt}});
    ObservationStore::saveSerp(*rig.db, today.adding(-1), *todo.id, {{"9", "Nine", std::nullopt}});
    const std::map<int64_t, std::vector<SearchEntry>> whole = ObservationStore::serps(*rig.db, today);
    // Ids below every phrase's push the last phrases into a second slice of the read.
    std::vector<int64_t> sliced;
    // Adds the chunk size less two ids, and the four real phrases bring the total to two over one
    // chunk. With a chunk of 10, that is -1 to -8 and then 4 more, 12 in all. The cast keeps the
    // negation signed.
    for (int64_t id = -1; id >= -static_cast<int64_t>(sqliteChunkSize) + 2; --id)
        sliced.push_back(id);
    sliced.insert(sliced.end(), {*untracked.id, *todo.id, *notes.id, *memo.id});
    struct Case {
        const char* what;
        std::vector<int64_t> asked;
        std::vector<int64_t> listed;
    };
    const std::vector<Case> cases = {
        {"asked twice, read once; a phrase without a list that day is absent",
         {*memo.id, *todo.id, *memo.id},
         {*memo.id}},
        {"a phrase no app tracks", {*untracked.id, *notes.id}, {*untracked.id, *notes.id}},
        {"nothing asked", {}, {}},
        {"more phrases than one statement takes", sliced, {*memo.id, *notes.id, *untracked.id}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<int64_t, std::vector<SearchEntry>> expected;
        // `at` throws if a phrase named in `listed` has no list that day, so a mistake in the
        // table cannot pass as an absent phrase.
        for (const int64_t phraseID : c.listed)
            expected.emplace(phraseID, whole.at(phraseID));
        EXPECT_EQ(ObservationStore::serps(*rig.db, today, c.asked), expected);
    }
    EXPECT_EQ(ObservationStore::serps(*rig.db, today, {*memo.id}).at(*memo.id).front().subtitle, "Sub two");
}

TEST_F(TodayReadsTest, TrackedSerpsInSharesMakeTheWholeTogether) {
    const Day today = day("2025-03-20");
    ObservationStore::saveSerp(*rig.db, today, *memo.id,
                               {{"2", "Two", "Sub two"}, {"1", "One", std::nullopt}});
    ObservationStore::saveSerp(*rig.db, today, *notes.id, {{"1", "One", "Sub one"}});
    ObservationStore::saveSerp(*rig.db, today, *todo.id, {{"3", "Three", std::nullopt}});
    ObservationStore::saveSerp(*rig.db, today, *untracked.id, {{"8", "Eight", std::nullopt}});
    const std::map<int64_t, std::vector<SearchEntry>> whole =
        ObservationStore::trackedSerps(*rig.db, today, *mine.id);
    // Three phrases are needed for the shares to mean something; with an empty map the loop below
    // would agree with itself and prove nothing.
    ASSERT_EQ(whole.size(), 3u);
    // One part must equal the whole read. With four parts and three phrases at least one share is
    // empty, which has to be accepted.
    for (const int64_t parts : {1, 2, 3, 4}) {
        SCOPED_TRACE(parts);
        std::map<int64_t, std::vector<SearchEntry>> together;
        for (int64_t part = 0; part < parts; ++part)
            for (auto& [phraseID, list] :
                 ObservationStore::trackedSerps(*rig.db, today, *mine.id, part, parts)) {
                // A phrase belongs to the share given by its id modulo the number of parts: with 3
                // parts, id 5 falls in share 2.
                EXPECT_EQ(phraseID % parts, part);
                // `emplace` reports false if an earlier share already brought the phrase, so this
                // catches an overlap that the final comparison would not show.
                EXPECT_TRUE(together.emplace(phraseID, std::move(list)).second);
            }
        EXPECT_EQ(together, whole);
    }
}

TEST_F(TodayReadsTest, TrackedPhrasesOfEachAppAsTrackingsHasThem) {
    rig.track(other, notes, "2025-01-01");
    std::map<int64_t, std::set<int64_t>> expected;
    // Groups the full tracking rows by app. `notes` ends up in both sets, as it is tracked by both
    // apps.
    for (const TrackingRow& row : rig.db->trackings())
        expected[*row.app.id].insert(*row.phrase.id);
    EXPECT_EQ(TodayReadStore::trackedPhrases(*rig.db, {*mine.id, *other.id}), expected);
    // An app that was not asked has no key in the result, even though it shares a phrase with the
    // one asked.
    EXPECT_EQ(TodayReadStore::trackedPhrases(*rig.db, {*other.id}),
              (std::map<int64_t, std::set<int64_t>>{{*other.id, {*notes.id}}}));
    EXPECT_TRUE(TodayReadStore::trackedPhrases(*rig.db, {}).empty());
}

TEST_F(TodayReadsTest, ResultListsAreEachPhrasesListOfTheDayElseOfTheDayBefore) {
    const Day today = day("2025-03-20");
    ObservationStore::saveSerp(*rig.db, today, *memo.id,
                               {{"2", "Two", std::nullopt}, {"1", "", std::nullopt}});
    // `memo` has a list on both days. Today's replaces it entirely, so app "8" must not appear
    // after today's entries.
    ObservationStore::saveSerp(*rig.db, today.adding(-1), *memo.id, {{"8", "Eight", std::nullopt}});
    ObservationStore::saveSerp(*rig.db, today.adding(-1), *notes.id,
                               {{"9", "Nine", std::nullopt}, {"100", "Mine", std::nullopt}});
    ObservationStore::saveSerp(*rig.db, today.adding(-2), *todo.id, {{"7", "Seven", std::nullopt}});
    ObservationStore::saveSerp(*rig.db, today, *untracked.id, {{"5", "Five", std::nullopt}});
    using Entries = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* what;
        std::vector<int64_t> asked;
        std::map<int64_t, Entries> lists;
    };
    const std::vector<Case> cases = {
        {"the day's list in rank order, else the day before's; none two days back",
         {*memo.id, *notes.id, *todo.id},
         {{*memo.id, {{"2", "Two"}, {"1", ""}}}, {*notes.id, {{"9", "Nine"}, {"100", "Mine"}}}}},
        {"asked twice, read once", {*notes.id, *notes.id}, {{*notes.id, {{"9", "Nine"}, {"100", "Mine"}}}}},
        {"phrases not asked are not kept", {*todo.id}, {}},
        {"nothing asked", {}, {}},
        {"a phrase the app does not track",
         {*untracked.id, *notes.id},
         {{*untracked.id, {{"5", "Five"}}}, {*notes.id, {{"9", "Nine"}, {"100", "Mine"}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ResultLists read = ResultLists::read(*rig.db, today, c.asked);
        std::map<int64_t, Entries> got;
        // Goes through all four phrases and not just those asked, so a list kept for a phrase
        // nobody asked for would be seen.
        for (const int64_t phraseID : {*memo.id, *notes.id, *todo.id, *untracked.id}) {
            read.forEach(phraseID, [&](std::string_view storeID, std::string_view name) {
                // The key is created by the first entry, so a phrase without a list stays out of
                // `got`. That is what the check of `listed` below relies on.
                got[phraseID].emplace_back(storeID, name);
            });
            EXPECT_EQ(read.listed(phraseID), got.contains(phraseID));
        }
        EXPECT_EQ(got, c.lists);
    }
}

TEST_F(TodayReadsTest, TrackedResultListsAreTheAppsPhrasesListsOfTheDayElseOfTheDayBefore) {
    const Day today = day("2025-03-20");
    ObservationStore::saveSerp(*rig.db, today, *memo.id,
                               {{"2", "Two", std::nullopt}, {"1", "", std::nullopt}});
    ObservationStore::saveSerp(*rig.db, today.adding(-1), *memo.id, {{"8", "Eight", std::nullopt}});
    ObservationStore::saveSerp(*rig.db, today.adding(-1), *notes.id, {{"9", "Nine", std::nullopt}});
    ObservationStore::saveSerp(*rig.db, today.adding(-2), *todo.id, {{"7", "Seven", std::nullopt}});
    ObservationStore::saveSerp(*rig.db, today, *untracked.id, {{"5", "Five", std::nullopt}});
    using Entries = std::vector<std::pair<std::string, std::string>>;
    // Turns a `ResultLists` into a plain map for comparison and checks on the way that `listed`
    // agrees with `forEach` for every phrase of the fixture.
    const auto listsOf = [&](const ResultLists& read) {
        std::map<int64_t, Entries> got;
        for (const int64_t phraseID : {*memo.id, *notes.id, *todo.id, *untracked.id}) {
            read.forEach(phraseID, [&](std::string_view storeID, std::string_view name) {
                got[phraseID].emplace_back(storeID, name);
            });
            EXPECT_EQ(read.listed(phraseID), got.contains(phraseID));
        }
        return got;
    };
    // The day's list, else the day before's; none two days back, none of a phrase the app does not track.
    EXPECT_EQ(
        listsOf(ResultLists::readTracked(*rig.db, today, *mine.id)),
        (std::map<int64_t, Entries>{{*memo.id, {{"2", "Two"}, {"1", ""}}}, {*notes.id, {{"9", "Nine"}}}}));
    // `other` tracks nothing in this test, so the lists saved for the phrases of `mine` must not
    // reach it.
    EXPECT_TRUE(listsOf(ResultLists::readTracked(*rig.db, today, *other.id)).empty());
    // The same as the lists of the phrases asked.
    ObservationStore::saveSerp(*rig.db, today, *todo.id, {{"6", "Six", std::nullopt}});
    const std::map<int64_t, Entries> expected = {
        {*memo.id, {{"2", "Two"}, {"1", ""}}}, {*notes.id, {{"9", "Nine"}}}, {*todo.id, {{"6", "Six"}}}};
    EXPECT_EQ(listsOf(ResultLists::readTracked(*rig.db, today, *mine.id)), expected);
    EXPECT_EQ(listsOf(ResultLists::read(*rig.db, today, {*memo.id, *notes.id, *todo.id})), expected);
    // Read in shares and joined, the same lists, each phrase in one share alone.
    for (const int64_t of : {2, 3}) {
        SCOPED_TRACE(of);
        std::vector<ResultLists> parts;
        size_t listedInShares = 0;
        for (int64_t index = 0; index < of; ++index) {
            // The share is given as the number of shares and then the index, the reverse of the
            // order `trackedSerps` takes.
            parts.push_back(ResultLists::readTracked(*rig.db, today, *mine.id, {of, index}));
            for (const auto& [phraseID, entries] : listsOf(parts.back())) {
                // Adding `of` before the second modulo keeps the result from 0 to `of` - 1 for a
                // negative id as well: with 3 shares, -1 gives 2, where a single modulo would give
                // -1.
                EXPECT_EQ((phraseID % of + of) % of, index);
                listedInShares += entries.empty() ? 0 : 1;
            }
        }
        // The sum over the shares equals the number of phrases, so no phrase was read in two
        // shares; joining alone could hide such a repeat.
        EXPECT_EQ(listedInShares, expected.size());
        EXPECT_EQ(listsOf(ResultLists::joined(std::move(parts))), expected);
    }
    // Indexes count from 0, so with two shares 0 and 1 are valid and 2 must be refused with an
    // exception, not answered with an empty result.
    EXPECT_THROW(ResultLists::readTracked(*rig.db, today, *mine.id, {2, 2}), std::invalid_argument);
}

}  // namespace
}  // namespace quorvel
