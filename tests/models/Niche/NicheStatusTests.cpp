// The niche page's status lines: when a reading was read and what it measured, the progress of a
// search, how a run ended, and the open-ground note.
#include <gtest/gtest.h>

#include <chrono>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/Niche/NicheStatus.h"
#include "models/Niche/NicheRig.h"
#include "support/TextCases.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using testing::phrasesOf;

// The zone is named, so the expected times don't depend on the machine's own. Paris is one hour
// ahead of UTC on these March dates.
const Calendar paris{"Europe/Paris"};
// Every line is judged against this day, not the real one: 9 March is yesterday and 7 March is
// given by its date.
const Day today = testvalues::day("2026-03-10");

// A run of `day` that started at 08:00 UTC (09:00 in Paris) and took `took`, when it has an end.
NicheFinder::Run runOf(const std::string& day, std::optional<NicheFinder::Run::End> end,
                       std::optional<std::chrono::seconds> took = std::nullopt) {
    NicheFinder::Run run;
    run.id = 7;
    run.country = "us";
    run.genre = 6014;
    run.day = testvalues::day(day);
    run.startedAt = testvalues::at(day + " 08:00:00.000");
    // Without a duration the end time stays unset, as in a run that was cut off.
    if (took)
        run.endedAt = run.startedAt + *took;
    run.end = end;
    run.apps = 200;
    run.phrases = 60;
    // As many searched as there are phrases: the lines then say "60 searches", and only a test
    // that lowers this gets "14 of 60".
    run.searched = 60;
    return run;
}

TEST(NicheStatus, TheLastReadingSaysWhenAndWhatWasMeasured) {
    using End = NicheFinder::Run::End;
    // A reading that covers only part of its phrases tells no duration, although this one took 20
    // minutes.
    NicheFinder::Run partial = runOf("2026-03-07", End::stopped, 20min);
    partial.searched = 14;
    NicheFinder::Run single = runOf("2026-03-10", End::finished, 45s);
    single.searched = 1;
    // This run has no end time, so its line falls back to the start, 09:00 in Paris.
    NicheFinder::Run noCharts = runOf("2026-03-10", std::nullopt);
    noCharts.apps = std::nullopt;
    struct Case {
        std::optional<NicheFinder::Run> run;
        std::optional<std::string> line;
    };
    // The clock shows the end of the run with seconds dropped: 08:00 UTC plus 150 seconds is
    // 08:02:30, so 09:02 in Paris. The duration is rounded to whole minutes: 150 seconds are 2.5
    // minutes and become 3, 80 seconds become 1, and 45 seconds are "under a minute". 60 minutes
    // are still told, but two hours are left out.
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt},
        {runOf("2026-03-10", End::finished, 45s),
         "Read today at 09:00: 200 apps, 60 searches measured in under a minute."},
        {runOf("2026-03-10", End::finished, 2h), "Read today at 11:00: 200 apps, 60 searches measured."},
        {runOf("2026-03-10", End::finished, 150s),
         "Read today at 09:02: 200 apps, 60 searches measured in about 3 minutes."},
        {runOf("2026-03-10", End::finished, 60min),
         "Read today at 10:00: 200 apps, 60 searches measured in about 60 minutes."},
        {runOf("2026-03-09", End::finished, 80s),
         "Read yesterday at 09:01: 200 apps, 60 searches measured in about 1 minute."},
        {single, "Read today at 09:00: 200 apps, 1 search measured in under a minute."},
        {partial, "Read on 7 March at 09:20: 200 apps, 14 of 60 searches measured."},
        {noCharts, "Read today at 09:00: the charts weren’t read."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NicheStatus::lastReading(c.run, today, paris), c.line) << c.line.value_or("none");
}

TEST(NicheStatus, ProgressFractionsStayWithinZeroAndOne) {
    using Phase = NicheFinder::Phase;
    // A total of 0 gives a fraction of 0 instead of a division by zero.
    EXPECT_EQ(NicheStatus::progress({Phase::searching, 12, 0}).fraction, 0);
    // More done than planned stops at 1, and a negative count in the next check stops at 0, so a
    // bar drawn from the fraction never leaves its track.
    EXPECT_EQ(NicheStatus::progress({Phase::searching, 80, 60}).fraction, 1);
    EXPECT_EQ(NicheStatus::progress({Phase::searching, -3, 60}).fraction, 0);
    // The phase names the item being worked on and the count names those done: with 15 done the
    // phase says 16 and the count 15. The fraction 0.5 is exact, so comparing it for equality is
    // sound.
    const NicheStatus::Progress half = NicheStatus::progress({Phase::estimating, 15, 30});
    EXPECT_EQ(half, (NicheStatus::Progress{"Popularity 16 of 30…", "15 of 30", 0.5}));
    // The dumped text is compared, so the names and order of the keys count as well as the values.
    EXPECT_EQ(JSON(half).dump(), R"({"phase":"Popularity 16 of 30…","count":"15 of 30","fraction":0.5})");
}

TEST(NicheStatus, TheEndingLineComesFromTheFailureTheSessionOrTheStoredRun) {
    using End = NicheFinder::Run::End;
    using Ending = NicheFinder::Ending;
    NicheFinder::Run stopped = runOf("2026-03-10", End::stopped, 5min);
    stopped.searched = 14;
    const NicheFinder::Run finished = runOf("2026-03-10", End::finished, 5min);
    // The same text is expected whether the block comes from this session or from the stored run.
    const std::string slowDown =
        "The App Store asked to slow down today: no more searches until tomorrow, so your daily measurement "
        "keeps "
        "its pace. What was searched is kept.";
    struct Case {
        std::string what;
        std::optional<Ending> session;
        std::optional<std::string> failure;
        std::optional<NicheFinder::Run> run;
        bool running;
        std::optional<NicheStatus::Line> line;
    };
    // The rows show which source wins. A failure is told even during a run; otherwise a run in
    // progress silences every ending. After that the session's own ending counts, and without one
    // the stored run's. A stored run with no end was cut off: on the same day the line offers to
    // continue, and for an earlier day it gives the date and offers to read again. A session
    // ending without a run counts 0 searches.
    const std::vector<Case> cases{
        {"failure while running", std::nullopt, "Disk full", stopped, true,
         NicheStatus::Line{"Disk full", Hue::loss}},
        {"running", Ending::stopped, std::nullopt, stopped, true, std::nullopt},
        {"session finished", Ending::finished, std::nullopt, finished, false, std::nullopt},
        {"session blocked", Ending::blocked, std::nullopt, stopped, false,
         NicheStatus::Line{slowDown, Hue::loss}},
        {"session stopped", Ending::stopped, std::nullopt, stopped, false,
         NicheStatus::Line{"Stopped after 14 searches: “Continue” goes on from there today.", Hue::graphite}},
        {"session without a run", Ending::offline, std::nullopt, std::nullopt, false,
         NicheStatus::Line{
             "No connection: 0 searches made. “Continue” goes on once the computer is back online.",
             Hue::graphite}},
        {"no run", std::nullopt, std::nullopt, std::nullopt, false, std::nullopt},
        {"stored finished", std::nullopt, std::nullopt, finished, false, std::nullopt},
        {"stored stopped today", std::nullopt, std::nullopt, stopped, false,
         NicheStatus::Line{"Stopped after 14 searches: “Continue” goes on from there today.", Hue::graphite}},
        {"stored blocked today", std::nullopt, std::nullopt, runOf("2026-03-10", End::blocked), false,
         NicheStatus::Line{slowDown, Hue::loss}},
        {"cut off today", std::nullopt, std::nullopt, runOf("2026-03-10", std::nullopt), false,
         NicheStatus::Line{"This reading was interrupted: “Continue” goes on from there today.",
                           Hue::graphite}},
        {"cut off earlier", std::nullopt, std::nullopt, runOf("2026-03-08", std::nullopt), false,
         NicheStatus::Line{
             "This reading of 8 March stopped before its end: “Read the Category” reads it again today.",
             Hue::graphite}},
    };
    for (const Case& c : cases) {
        const std::optional<NicheStatus::Line> line =
            NicheStatus::ending(c.session, c.failure, c.run, c.running, today);
        // The row's name and the line received go into the message, because many rows share this
        // check.
        EXPECT_EQ(line, c.line) << c.what << ": " << (line ? line->text : "none");
    }
    EXPECT_TRUE((NicheStatus::Line{slowDown, Hue::loss}).blocking());
    EXPECT_EQ(JSON(NicheStatus::Line{"Disk full", Hue::loss}).dump(), R"({"text":"Disk full","hue":"loss"})");
}

TEST(NicheStatus, TheOpenGroundNoteNamesTheBestOpeningWhenNoneIsOpen) {
    // Both phrases are measured, but one scores 0 and the other has no score, so neither counts as
    // an opening.
    const auto plottedNoOpening = phrasesOf({{"a", 60, 100, 0}, {"b", 30, 100}});
    const auto oneOpen =
        phrasesOf({{"hard", 90, 100000, 80}, {"open", 55, 80, 40}});  // 80 ratings: difficulty 38
    // Each phrase misses in its own way: "quiet" is easy but its popularity is only 49, while
    // "hard" and "crowded" are popular but have too many ratings. By score "hard" leads with 45
    // against 40 and 30, so the note names it.
    const auto noneOpen =
        phrasesOf({{"quiet", 49, 10, 30}, {"hard", 90, 1000, 45}, {"crowded", 95, 100000, 40}});
    // The same phrases give a note in the last check, so the true passed here is all that holds it
    // back.
    EXPECT_FALSE(NicheStatus::openGroundNote(noneOpen, true));
    // The first phrase has no ratings and so no difficulty, and the second was corrected to
    // another term. Neither counts as measured ground, so there is no note at all, not the one
    // saying that none is an opening.
    EXPECT_FALSE(NicheStatus::openGroundNote(
        phrasesOf({{"unmeasured", 60}, {"corrected", 60, 100, 5, "other"}}), false));
    EXPECT_FALSE(NicheStatus::openGroundNote({}, false));
    EXPECT_EQ(NicheStatus::openGroundNote(plottedNoOpening, false),
              "No search measured here has a top 10 within reach: none is an opening.");
    // One phrase in the open ground is enough to drop the note, even though "hard" has the higher
    // score, 80 against 40.
    EXPECT_FALSE(NicheStatus::openGroundNote(oneOpen, false));
    // The difficulty in the text is worked out from the ratings, not stored: a median of 1000
    // gives 60.
    EXPECT_EQ(NicheStatus::openGroundNote(noneOpen, false),
              "Nothing sits in the open ground here: no search is both searched a lot and easy to enter. The "
              "best of "
              "the rest: “hard” (popularity 90, difficulty 60).");
}

}  // namespace
}  // namespace quorvel
