// The change watch over a real database: a refresh that finds nothing new writes no event, a real
// change writes its events, and a view whose reads have not moved is answered with its last line.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Competitors/CompetitorFinder.h"
#include "QuorvelCore/Competitors/MeasuredCompetitors.h"
#include "QuorvelCore/Database/NoteStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/ReadTally.h"
#include "QuorvelCore/Database/RunStore.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Records/Search/SearchPage.h"
#include "QuorvelCore/Strings/Health.h"
#include "QuorvelCore/Strings/Overview.h"
#include "QuorvelCore/Strings/OverviewScale.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/NextSteps/NextStepsModel.h"
#include "support/FileText.h"
#include "support/LiveServerTest.h"
#include "support/MainAwait.h"
#include "support/RecordBuilders.h"
#include "support/ReplacedDatabase.h"
#include "support/ScopedVariable.h"
#include "support/ScriptedTransport.h"
#include "support/ServerRig.h"
#include "support/TempFolder.h"
#include "support/Values.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

constexpr const char* event = "{\"event\":\"changed\"}\n";

class IdleRefresh : public LiveServerTest {
  protected:
    IdleRefresh() : LiveServerTest("keldra-idle-refresh") {}
    ScopedVariable xdgData{"XDG_DATA_HOME", (folder.path() / "xdg").string()};
    PandaTracking panda;
    const Day today{2026, 12, 19};

    void SetUp() override {
        LiveServerTest::SetUp();
        QuorvelDatabase& db = *rig.handle().runtime()->db;
        panda = trackPanda(db, today.adding(-3));
        TrackedApp rival = followApp(db, Store::appStore, "456", "Rival", false);
        db.track(*rival.id, panda.panda, today.adding(-3));
        const Instant at = testvalues::at("2026-12-18 06:00:00.000");
        ObservationStore::record(
            db, {observationOf(today.adding(-1), panda.app, panda.panda, RankObservation::final,
                               ObservationStatus::measured(12), at),
                 observationOf(today.adding(-1), panda.app, panda.bear, RankObservation::final,
                               ObservationStatus::measured(40), at)});
        // Mine, so that the overview and the other own-app pages have something to show.
        TrackedApp mine = db.apps().front();
        mine.isMine = true;
        db.upsert(mine);
        refresh();
        rig.session->watchChanges();
        rig.serve();
        rig.clear();
    }

    void refresh() {
        ASSERT_TRUE(awaitOnMain(rig.queue, rig.handle().refresh()));
        rig.serve();
    }

    // The answer to one request of the page, each with the next id, and what follows it served.
    JSON ask(const std::string& method, const std::string& params = "") {
        const JSON answer = rig.answer("{\"id\":" + std::to_string(++asked) + ",\"method\":\"" + method +
                                       "\"" + (params.empty() ? "" : ",\"params\":" + params) + "}");
        rig.serve();
        return answer;
    }
    int asked = 0;

    // The overview's pill as shown now (the whole answer where it has none).
    std::string overviewPill() {
        const JSON answer = ask("overview");
        const JSON text = answer["result"]["header"]["pill"]["text"];
        return text.is_string() ? text.get<std::string>() : writeJSON(answer);
    }
    // The daily time set five minutes ahead of the clock and the overview opened: that time, "HH:mm".
    std::string openOverviewBeforeTheDailyTime() {
        const CivilTime soon = Calendar::current().civil(clock->now() + std::chrono::minutes(5));
        const std::string daily = fmt::format("{:02}:{:02}", soon.hour, soon.minute);
        rig.handle().model.dailyTime = daily;
        rig.serve();
        ask("open", R"({"item":"overview"})");
        return daily;
    }
    // The overview left for the competitors page and opened again.
    void overviewAwayAndBack() {
        ask("open", R"({"item":"competitors"})");
        ask("competitors");
        ask("open", R"({"item":"overview"})");
    }

    // The competitors page opened from the keyword table and left for it again: what it showed.
    JSON competitorsAndBack() {
        ask("open", R"({"item":"competitors"})");
        const JSON shown = ask("competitors");
        ask("open", R"({"item":"keywords"})");
        ask("keywords");
        return shown;
    }

    // Another program's commit of "panda"'s final at `rank`, through a connection of its own.
    void commitAsAnotherProgram(int rank) {
        if (!other)
            other = QuorvelDatabase::open(DataPaths::live().database(), 5000);
        other->write([&](SQLiteConnection& connection) {
            connection.execute("UPDATE observation SET rank = ? WHERE phrase_id = ? AND sample = -1", rank,
                               panda.panda);
        });
    }
    std::shared_ptr<QuorvelDatabase> other;

    // The timer's look; whether it refreshed.
    bool look() {
        const bool refreshed =
            valueOnMain(rig.queue, rig.handle().refreshForChanges()) == std::optional(true);
        rig.serve();
        return refreshed;
    }

    // A measurement of "panda" yesterday, committed to the file.
    void measureAgain() {
        ObservationStore::record(
            *rig.handle().runtime()->db,
            {observationOf(today.adding(-1), panda.app, panda.panda, RankObservation::final,
                           ObservationStatus::measured(7), testvalues::at("2026-12-18 07:00:00.000"))});
    }
};

TEST_F(IdleRefresh, ARefreshThatFindsNothingNewWritesNoEvent) {
    for (int round = 0; round < 3; ++round)
        refresh();
    EXPECT_EQ(rig.lines(), std::vector<std::string>{});
}

TEST_F(IdleRefresh, ARefreshThatFindsANewMeasurementWritesEventsAndTheNextOneNone) {
    // Yesterday's final of "panda" read again with another rank.
    ObservationStore::record(
        *rig.handle().runtime()->db,
        {observationOf(today.adding(-1), panda.app, panda.panda, RankObservation::final,
                       ObservationStatus::measured(9), testvalues::at("2026-12-18 07:00:00.000"))});
    refresh();
    // The refresh's steps may each give their event (the page merges them); the next one adds none.
    const std::vector<std::string> written = rig.lines();
    ASSERT_FALSE(written.empty());
    for (const std::string& line : written)
        EXPECT_EQ(line, event);
    refresh();
    EXPECT_EQ(rig.lines(), written);
}

}  // namespace

TEST_F(IdleRefresh, OpeningAKeywordGivesOneEventOnceItsReadCame) {
    rig.handle().page = Page::keywordTable();
    rig.serve();
    rig.clear();
    rig.handle(R"({"id":1,"method":"openKeyword","params":{"id":)" + std::to_string(panda.panda) + "}}");
    rig.serve();
    EXPECT_EQ(rig.lines(), (std::vector<std::string>{"{\"id\":1,\"result\":{\"done\":true}}\n", event}));
    EXPECT_TRUE(rig.answer(R"({"id":2,"method":"keyword"})")["result"].is_object());
}

// A page opened from the sidebar whose read comes off the main thread: the opening's event waits for
// the read, as a keyword's does, so that the page's asks after it find the page read rather than
// drawing it empty and again after a second event.
TEST_F(IdleRefresh, OpeningAPageFromTheSidebarGivesOneEventOnceItsReadCame) {
    struct Case {
        const char* item;
        const char* view;
    };
    for (const Case& c :
         {Case{"competitors", "competitors"}, Case{"reviews", "reviews"}, Case{"traffic", "storeHistory"}}) {
        SCOPED_TRACE(c.item);
        rig.handle(R"({"id":1,"method":"open","params":{"item":"overview"}})");
        rig.serve();
        rig.clear();
        rig.handle(std::string(R"({"id":2,"method":"open","params":{"item":")") + c.item + "\"}}");
        rig.serve();
        EXPECT_EQ(rig.lines(), (std::vector<std::string>{"{\"id\":2,\"result\":{\"done\":true}}\n", event}));
        EXPECT_TRUE(rig.answer(std::string(R"({"id":3,"method":")") + c.view + "\"}")["result"].is_object());
    }
}

TEST_F(IdleRefresh, TheTimedRefreshReadsOnlyWhatMovedSinceTheLastRefresh) {
    // The set-up's refresh read everything: the first tick finds nothing new.
    EXPECT_EQ(valueOnMain(rig.queue, rig.handle().refreshOrCheckHealth()), false);
    QuorvelDatabase& db = *rig.handle().runtime()->db;
    TrackedApp renamed = db.apps().front();
    renamed.name = "Panda Renamed";
    db.upsert(renamed);
    // A commit the timer did not make itself waits for its pause from the last refresh.
    clock->advance(std::chrono::duration<double>(ModelHandle::othersCommitsPause).count());
    EXPECT_EQ(valueOnMain(rig.queue, rig.handle().refreshOrCheckHealth()), true);
    const std::vector<Product>& products = rig.handle().products.untracked();
    EXPECT_TRUE(std::any_of(products.begin(), products.end(),
                            [](const Product& product) { return product.name == "Panda Renamed"; }));
    EXPECT_EQ(valueOnMain(rig.queue, rig.handle().refreshOrCheckHealth()), false);
}

// What another program writes outside the database (the agent's marks in the preferences, a key put
// in the secret store from the terminal, the agent's install note) is read at the next tick, and the
// page is told to ask its views again.
TEST_F(IdleRefresh, AChangeOutsideTheDatabaseIsReadAtTheNextTickAndAnnounced) {
    ASSERT_EQ(ModelHandle::outsideFiles().size(), 3u);
    for (const std::filesystem::path& file : ModelHandle::outsideFiles()) {
        SCOPED_TRACE(file.string());
        rig.clear();
        std::filesystem::create_directories(file.parent_path());
        if (file == ModelHandle::outsideFiles()[1])
            testfiles::write(file / "written-by-another.secret", "x");
        else
            testfiles::write(file, "{\"written\":\"by another program\"}");
        EXPECT_EQ(valueOnMain(rig.queue, rig.handle().refreshOrCheckHealth()), true);
        rig.serve();
        EXPECT_EQ(rig.lines(), std::vector<std::string>{event});
        rig.clear();
        EXPECT_EQ(valueOnMain(rig.queue, rig.handle().refreshOrCheckHealth()), false);
        rig.serve();
        EXPECT_EQ(rig.lines(), std::vector<std::string>{});
    }
}

TEST(TimedRefresh, RefreshesWhenTheFileMovedTheDayTurnedOrTheLongPausePassed) {
    const Day today{2026, 12, 19};
    const auto minute = std::chrono::minutes(1);
    struct Case {
        bool moved;
        std::optional<Day> refreshedOn;
        MainQueue::Duration since;
        bool due;
    };
    for (const Case& c : std::vector<Case>{
             {false, today, minute, false},
             {true, today, minute, true},
             {false, today.adding(-1), minute, true},
             {false, std::nullopt, minute, true},
             {false, today, ModelHandle::wholeRefreshPause - minute, false},
             {false, today, ModelHandle::wholeRefreshPause, true},
         })
        EXPECT_EQ(ModelHandle::refreshDue(c.moved, c.refreshedOn, today, c.since), c.due)
            << c.moved << " " << (c.refreshedOn ? c.refreshedOn->string() : "none") << " " << c.since.count();
}

TEST_F(IdleRefresh, TheKeywordTableIsTheSameTextUntilAMeasurementMovesIt) {
    rig.handle().page = Page::keywordTable();
    rig.serve();
    const JSON first = rig.answer(R"({"id":1,"method":"keywords"})");
    ASSERT_TRUE(first["result"].is_object()) << first;
    refresh();
    EXPECT_EQ(rig.answer(R"({"id":2,"method":"keywords"})"), first);

    ObservationStore::record(
        *rig.handle().runtime()->db,
        {observationOf(today.adding(-1), panda.app, panda.bear, RankObservation::final,
                       ObservationStatus::measured(3), testvalues::at("2026-12-18 07:00:00.000"))});
    refresh();
    const JSON moved = rig.answer(R"({"id":3,"method":"keywords"})");
    EXPECT_NE(moved, first);
    EXPECT_NE(writeJSON(moved).find("\"#3\""), std::string::npos) << moved;
}

// A page shown again over the same data reads nothing again: a keyword opened a second time, and the
// way back to the table, are answered from what their first showings read, the views whole. A
// commit to the file between two showings has the page read again.
TEST_F(IdleRefresh, AKeywordShownAgainWithNothingChangedReadsNothingAgain) {
    rig.handle().page = Page::keywordTable();
    rig.serve();
    const std::string keyword = "{\"id\":" + std::to_string(panda.panda) + "}";
    const auto openAndBack = [&] {
        ask("openKeyword", keyword);
        const JSON shown = ask("keyword");
        ask("back");
        const JSON table = ask("keywords");
        return std::pair(shown, table);
    };
    const auto [keywordFirst, tableFirst] = openAndBack();
    ASSERT_TRUE(keywordFirst["result"].is_object()) << keywordFirst;
    ASSERT_TRUE(tableFirst["result"].is_object()) << tableFirst;

    const uint64_t before = ReadTally::begun();
    const auto [keywordAgain, tableAgain] = openAndBack();
    EXPECT_EQ(ReadTally::begun() - before, 0u);
    EXPECT_EQ(keywordAgain["result"], keywordFirst["result"]);
    EXPECT_EQ(tableAgain["result"], tableFirst["result"]);

    measureAgain();
    const uint64_t committed = ReadTally::begun();
    const auto [keywordMoved, tableMoved] = openAndBack();
    EXPECT_GT(ReadTally::begun() - committed, 0u);
    EXPECT_NE(keywordMoved["result"], keywordFirst["result"]);
    EXPECT_NE(tableMoved["result"], tableFirst["result"]);
}

// The competitors page too: opened again from the keyword table over the same data, neither page
// reads again; a commit has them read again.
TEST_F(IdleRefresh, TheCompetitorsPageShownAgainWithNothingChangedReadsNothingAgain) {
    rig.handle().page = Page::keywordTable();
    rig.serve();
    const JSON first = competitorsAndBack();
    ASSERT_TRUE(first["result"].is_object()) << first;

    const uint64_t before = ReadTally::begun();
    EXPECT_EQ(competitorsAndBack()["result"], first["result"]);
    EXPECT_EQ(ReadTally::begun() - before, 0u);

    measureAgain();
    const uint64_t committed = ReadTally::begun();
    EXPECT_TRUE(competitorsAndBack()["result"].is_object());
    EXPECT_GT(ReadTally::begun() - committed, 0u);
}

// The start reads the competitors page ahead once its own reads are done: what it holds is the
// reading an opening makes, reading it ahead writes no change event (no page shown reads it), and
// the first opening then reads nothing, its event at once, the read competitors drawn.
TEST_F(IdleRefresh, TheCompetitorsPageReadAheadOpensWithoutReading) {
    QuorvelDatabase& db = *rig.handle().runtime()->db;
    ObservationStore::saveSerp(
        db, today.adding(-1), panda.panda,
        {SearchEntry{"777", "Otter Notes", std::nullopt}, SearchEntry{"123", "Panda", std::nullopt}});
    rig.handle().page = Page::keywordTable();
    rig.serve();
    ask("keywords");
    rig.clear();

    ASSERT_TRUE(awaitOnMain(rig.queue, rig.handle().model.readAhead()));
    rig.serve();
    EXPECT_EQ(rig.lines(), std::vector<std::string>{});
    const std::optional<MeasuredCompetitors> held = rig.handle().model.competitors();
    ASSERT_TRUE(held);
    EXPECT_EQ(*held, CompetitorFinder::measured(db, *rig.handle().model.appOnScreen(),
                                                rig.handle().model.pageDay()));

    const uint64_t before = ReadTally::begun();
    rig.handle(R"({"id":1,"method":"open","params":{"item":"competitors"}})");
    rig.serve();
    EXPECT_EQ(rig.lines(), (std::vector<std::string>{"{\"id\":1,\"result\":{\"done\":true}}\n", event}));
    const JSON shown = rig.answer(R"({"id":2,"method":"competitors"})");
    EXPECT_EQ(ReadTally::begun() - before, 0u);
    ASSERT_TRUE(shown["result"].is_object()) << shown;
    EXPECT_NE(writeJSON(shown).find("Otter Notes"), std::string::npos) << shown;
}

// Only the keyword's own read depends on the days its chart shows: after other days are chosen, the
// competitors page and the keyword table are shown again without reading, the keyword is read again.
TEST_F(IdleRefresh, OtherChartDaysHaveOnlyTheKeywordReadAgain) {
    rig.handle().page = Page::keywordTable();
    rig.serve();
    const std::string keyword = "{\"id\":" + std::to_string(panda.panda) + "}";
    ask("open", R"({"item":"competitors"})");
    ask("competitors");
    ask("openKeyword", keyword);
    ask("keyword");
    ask("back");
    ask("keywords");
    ask("keywordDays", R"({"days":90})");

    const uint64_t before = ReadTally::begun();
    ask("open", R"({"item":"competitors"})");
    EXPECT_TRUE(ask("competitors")["result"].is_object());
    ask("open", R"({"item":"keywords"})");
    EXPECT_TRUE(ask("keywords")["result"].is_object());
    EXPECT_EQ(ReadTally::begun() - before, 0u);
    ask("openKeyword", keyword);
    EXPECT_TRUE(ask("keyword")["result"].is_object());
    EXPECT_GT(ReadTally::begun() - before, 0u);
}

// The keyword table is read through its own requests alone: a read of it under another name is
// answered as any name outside the tables, and off its page the table answers null.
TEST_F(IdleRefresh, NoRequestReadsTheKeywordTableOffItsPage) {
    const std::string spans = R"({"rowsFrom":0,"rowsTo":160,"gridFrom":0,"gridTo":100})";
    ask("open", R"({"item":"overview"})");
    EXPECT_EQ(ask("keywordsAhead", spans), JSON::parse(R"({"error":"unknown method keywordsAhead"})"));
    EXPECT_TRUE(ask("keywords", spans)["result"].is_null());
    ask("open", R"({"item":"keywords"})");
    EXPECT_FALSE(ask("keywords", spans)["result"]["rows"].empty());
}

// Each part of what a held page was read over, moved between two showings, has the page read again
// when it is shown, and what it shows is what a read gives now.

// A file another program wrote (the preferences, the secret store, the agent's note): the tick reads
// the page on screen again, and a page held from before it is read again at its showing.
TEST_F(IdleRefresh, AnOutsideFileWrittenBetweenTwoShowingsHasAHeldPageReadAgain) {
    rig.handle().page = Page::keywordTable();
    rig.serve();
    competitorsAndBack();
    const uint64_t held = ReadTally::begun();
    competitorsAndBack();
    ASSERT_EQ(ReadTally::begun() - held, 0u);

    const std::filesystem::path preferences = ModelHandle::outsideFiles()[0];
    std::filesystem::create_directories(preferences.parent_path());
    testfiles::write(preferences, "{\"written\":\"by another program\"}");
    ASSERT_TRUE(valueOnMain(rig.queue, rig.handle().refreshOrCheckHealth()));
    rig.serve();
    const uint64_t moved = ReadTally::begun();
    ask("open", R"({"item":"competitors"})");
    EXPECT_TRUE(ask("competitors")["result"].is_object());
    EXPECT_GT(ReadTally::begun() - moved, 0u);
    const std::optional<MeasuredCompetitors> shown = rig.handle().model.competitors();
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown,
              CompetitorFinder::measured(*rig.handle().runtime()->db, *rig.handle().model.appOnScreen(),
                                         rig.handle().model.pageDay()));
}

// The day turned: the tick reads the page on screen for the new day, and a page held from the day
// before shows the new day's measurement at its showing.
TEST_F(IdleRefresh, TheDayTurnedBetweenTwoShowingsHasAHeldPageReadForTheNewDay) {
    QuorvelDatabase& db = *rig.handle().runtime()->db;
    const Day tomorrow = today.adding(1);
    ObservationStore::saveSerp(
        db, tomorrow, panda.panda,
        {SearchEntry{"777", "Otter Notes", std::nullopt}, SearchEntry{"123", "Panda", std::nullopt}});
    ObservationStore::record(
        db, {observationOf(tomorrow, panda.app, panda.panda, RankObservation::final,
                           ObservationStatus::measured(2), testvalues::at("2026-12-20 06:00:00.000"))});
    rig.handle().page = Page::keywordTable();
    rig.serve();
    ask("open", R"({"item":"competitors"})");
    const JSON first = ask("competitors");
    ASSERT_TRUE(first["result"].is_object()) << first;
    EXPECT_EQ(writeJSON(first).find("Otter Notes"), std::string::npos) << first;
    ask("open", R"({"item":"keywords"})");
    ask("keywords");

    clock->advance(24 * 3600);
    ASSERT_TRUE(valueOnMain(rig.queue, rig.handle().refreshOrCheckHealth()));
    rig.serve();
    ASSERT_EQ(rig.handle().model.pageDay(), tomorrow);
    const uint64_t turned = ReadTally::begun();
    ask("open", R"({"item":"competitors"})");
    const JSON shown = ask("competitors");
    EXPECT_GT(ReadTally::begun() - turned, 0u);
    EXPECT_NE(writeJSON(shown).find("Otter Notes"), std::string::npos) << shown;
}

// A run with no report is taken as going for four hours from its start, then as stopped: the today
// page held while it went is shown again without a read until then, and read again from then on,
// though nothing was written in between.
TEST_F(IdleRefresh, ARunThatStoppedBetweenTwoShowingsIsShownStopped) {
    RunStore::beginRun(*rig.handle().runtime()->db, today, "schedule",
                       clock->now() - std::chrono::hours(4) + std::chrono::minutes(10));
    ask("open", R"({"item":"overview"})");
    refresh();
    ASSERT_EQ(overviewPill(), Strings::Overview::measuringNow());
    overviewAwayAndBack();
    const uint64_t going = ReadTally::begun();
    overviewAwayAndBack();
    EXPECT_EQ(ReadTally::begun() - going, 0u);
    EXPECT_EQ(overviewPill(), Strings::Overview::measuringNow());

    clock->advance(11 * 60);
    const uint64_t stopped = ReadTally::begun();
    overviewAwayAndBack();
    EXPECT_GT(ReadTally::begun() - stopped, 0u);
    EXPECT_EQ(overviewPill(), Strings::Health::sealRunFailed(Strings::Health::stoppedBeforeTheEnd()));
}

// An overview left open turns by itself once the daily time goes by: the timer's tick after that
// minute, which refreshes nothing, sends the change event, and the overview then asked for no longer
// names the time. A tick before it sends nothing.
TEST_F(IdleRefresh, AnOverviewLeftOpenTurnsAtTheTickAfterTheDailyTime) {
    const std::string daily = openOverviewBeforeTheDailyTime();
    ASSERT_EQ(overviewPill(), Strings::Overview::nextMeasurement(daily));
    rig.clear();
    ASSERT_EQ(valueOnMain(rig.queue, rig.handle().refreshOrCheckHealth()), std::optional(false));
    rig.serve();
    EXPECT_EQ(rig.lines(), std::vector<std::string>{});

    clock->advance(6 * 60);
    ASSERT_EQ(valueOnMain(rig.queue, rig.handle().refreshOrCheckHealth()), std::optional(false));
    rig.serve();
    EXPECT_EQ(rig.lines(), std::vector<std::string>{event});
    EXPECT_EQ(overviewPill(), Strings::Overview::notMeasuredToday());
}

// Without a run today the overview names the daily time while it is still to come: its text kept
// from before that time is not sent again once the time has gone by, though nothing was read.
TEST_F(IdleRefresh, TheOverviewShownAgainAfterTheDailyTimeNoLongerNamesIt) {
    const std::string daily = openOverviewBeforeTheDailyTime();
    ASSERT_EQ(overviewPill(), Strings::Overview::nextMeasurement(daily));
    overviewAwayAndBack();
    EXPECT_EQ(overviewPill(), Strings::Overview::nextMeasurement(daily));

    clock->advance(6 * 60);
    overviewAwayAndBack();
    EXPECT_EQ(overviewPill(), Strings::Overview::notMeasuredToday());
}

// After midnight the overview shown again is read for the new day at once, with no tick between:
// the top-ten chart ends on the new day, waiting for its measurement.
TEST_F(IdleRefresh, TheOverviewShownAgainAfterMidnightIsReadForTheNewDay) {
    ObservationStore::record(
        *rig.handle().runtime()->db,
        {observationOf(today, panda.app, panda.panda, RankObservation::final, ObservationStatus::measured(8),
                       testvalues::at("2026-12-19 06:00:00.000"))});
    refresh();
    const std::string waiting = Strings::OverviewScale::dayWaiting(Strings::shortDay(today.adding(1)));
    ask("open", R"({"item":"overview"})");
    ASSERT_EQ(writeJSON(ask("overview")).find(waiting), std::string::npos);

    clock->advance(24 * 3600);  // as a clock step or a resume from suspend leaves it, no tick since
    overviewAwayAndBack();
    const std::string overview = writeJSON(ask("overview"));
    EXPECT_NE(overview.find(waiting), std::string::npos) << overview;
    EXPECT_EQ(rig.handle().model.pageDay(), today.adding(1));
}

// Another program renames a copy of the database over it, one final changed: the next ask for a
// change reads the new file, the page shows its final, and a tag saved then is in the file at the
// path, beside every row the copy holds, once the server has closed.
TEST_F(IdleRefresh, ADatabaseReplacedUnderTheServerIsReadAndWrittenThere) {
    rig.handle().page = Page::keywordTable();
    rig.serve();
    ASSERT_NE(writeJSON(ask("keywords")).find("\"#12\""), std::string::npos);
    const std::filesystem::path file = DataPaths::live().database();
    replaceWithChangedCopy(file, "UPDATE observation SET rank = 5 WHERE phrase_id = " +
                                     std::to_string(panda.panda) + " AND sample = -1");
    rig.clear();
    ASSERT_TRUE(valueOnMain(rig.queue, rig.handle().refreshOrCheckHealth()));
    rig.serve();
    EXPECT_NE(rig.lines(), std::vector<std::string>{});
    const std::string shown = writeJSON(ask("keywords"));
    EXPECT_NE(shown.find("\"#5\""), std::string::npos) << shown;
    EXPECT_EQ(shown.find("\"#12\""), std::string::npos) << shown;

    const int64_t conceptID = rig.handle().runtime()->db->read([&](SQLiteConnection& connection) {
        return *connection.scalar<int64_t>("SELECT concept_id FROM phrase WHERE id = ?", panda.panda);
    });
    const JSON saved = ask("tagAdd", R"({"concept":)" + std::to_string(conceptID) + R"(,"tag":"kept"})");
    ASSERT_TRUE(saved["result"].is_object()) << saved;
    // What another program opening the file now finds.
    const std::shared_ptr<QuorvelDatabase> after = QuorvelDatabase::open(file, 5000);
    EXPECT_EQ(NoteStore::keywordNotes(*after).byConcept.at(conceptID).tags, std::vector<std::string>{"kept"});
    EXPECT_EQ(after->read([&](SQLiteConnection& connection) {
        return connection.scalar<int64_t>("SELECT rank FROM observation WHERE phrase_id = ? AND sample = -1",
                                          panda.panda);
    }),
              5);
    EXPECT_EQ(after->apps().size(), 2u);
    EXPECT_EQ(after->trackings().size(), 3u);
}

// Another program writes the preferences back with the same bytes, through a temporary file and a
// rename as every program here writes them: nothing a view shows has changed, so no look refreshes
// and no event goes out. A byte changed is read at the next look, with its event.
TEST_F(IdleRefresh, ASettingsFileRewrittenWithTheSameBytesCostsNoRefreshAndNoEvent) {
    const std::filesystem::path preferences = ModelHandle::outsideFiles()[0];
    std::filesystem::create_directories(preferences.parent_path());
    const auto renamedOver = [&](const std::string& bytes) {
        testfiles::write(preferences.parent_path() / "preferences.json.written", bytes);
        std::filesystem::rename(preferences.parent_path() / "preferences.json.written", preferences);
    };
    renamedOver(R"({"backup.enabled":"0"})");
    ASSERT_TRUE(valueOnMain(rig.queue, rig.handle().refreshForChanges()));
    rig.serve();
    rig.clear();

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        renamedOver(R"({"backup.enabled":"0"})");
        const uint64_t before = ReadTally::begun();
        EXPECT_EQ(valueOnMain(rig.queue, rig.handle().refreshForChanges()), false);
        rig.serve();
        EXPECT_EQ(ReadTally::begun() - before, 0u);
        EXPECT_EQ(rig.lines(), std::vector<std::string>{});
    }
    renamedOver(R"({"backup.enabled":"1"})");
    EXPECT_EQ(valueOnMain(rig.queue, rig.handle().refreshForChanges()), true);
    rig.serve();
    EXPECT_EQ(rig.lines(), std::vector<std::string>{event});
}

// Another program commits one row every 5 s (an agent measuring, keldra-mcp adding): the looks,
// every 2 s, read those commits together, at most once per pause from the last refresh, and each
// commit is on the page within 30 s of it, with its change event. A page shown anew meanwhile reads
// what the looks held back at once.
TEST_F(IdleRefresh, AnotherProgramsCommitsAreReadTogetherAndShownWithinTheirBound) {
    rig.handle().page = Page::keywordTable();
    rig.serve();
    ASSERT_NE(writeJSON(ask("keywords")).find("\"#12\""), std::string::npos);
    const auto commit = [&](int rank) { commitAsAnotherProgram(rank); };
    // The rank the keyword table shows for "panda".
    const auto shownRank = [&]() -> std::string {
        const JSON shown = ask("keywords");
        for (const JSON& row : shown["result"]["rows"])
            if (row["keyword"] == "panda")
                return row["position"]["text"].get<std::string>();
        return writeJSON(shown);
    };
    const auto rankText = [](int rank) { return "#" + std::to_string(rank); };

    // Two minutes: a commit every 5 s giving ranks 1, 2, 3, …, a look every 2 s.
    constexpr int bound = 30;
    std::vector<std::pair<int, int>> committed;  // when, which rank
    int refreshes = 0;
    int events = 0;
    for (int second = 1; second <= 120; ++second) {
        clock->advance(1);
        if (second % 5 == 0) {
            committed.emplace_back(second, second / 5);
            commit(second / 5);
        }
        if (second % 2 != 0)
            continue;
        rig.clear();
        if (look())
            ++refreshes;
        events += static_cast<int>(rig.lines().size());
        // The latest commit older than the bound, or a later one, is on the page.
        int oldest = 0;
        for (const auto& [when, rank] : committed)
            if (second - when >= bound)
                oldest = rank;
        if (oldest > 0) {
            const std::string shown = shownRank();
            EXPECT_GE(std::stoi(shown.substr(1)), oldest) << "at " << second << " s: " << shown;
        }
    }
    EXPECT_GE(refreshes, 4);
    EXPECT_LE(refreshes, 5) << "refreshes for " << committed.size() << " commits";
    EXPECT_GT(events, 0);

    // A commit the looks hold: the page shown anew reads it at once.
    commit(42);
    EXPECT_EQ(valueOnMain(rig.queue, rig.handle().refreshForChanges()), false);
    EXPECT_NE(shownRank(), rankText(42));
    competitorsAndBack();
    EXPECT_EQ(shownRank(), rankText(42));
}

// The to-do report, read whole from every tracking's year, follows another program's commits at its
// own pace: the looks that read them leave it as it was until its pause has passed since it was
// computed, then compute it; a page shown anew computes it at once, with no commit since.
TEST_F(IdleRefresh, TheToDoReportFollowsAnotherProgramsCommitsAtItsOwnPace) {
    const Day marked = today.adding(-100);  // a report no computation gives
    const auto reportDay = [&] { return rig.handle().nextSteps().report.untracked()->day; };
    const auto pauseSeconds = std::chrono::duration_cast<std::chrono::seconds>(
                                  std::chrono::minutes(ModelHandle::reportPauseForCommits))
                                  .count();
    for (const bool shownAnew : {false, true}) {
        SCOPED_TRACE(shownAnew ? "shown anew" : "left open");
        refresh();
        rig.handle().nextSteps().report = NextStepsReport{marked, {}};
        int refreshes = 0;
        for (int second = 1; second < pauseSeconds - 2; ++second) {
            clock->advance(1);
            if (second % 5 == 0)
                commitAsAnotherProgram(second / 5 + (shownAnew ? 100 : 0));
            if (second % 2 == 0 && look())
                ++refreshes;
        }
        ASSERT_GE(refreshes, 3);
        EXPECT_EQ(reportDay(), marked);
        if (shownAnew) {
            competitorsAndBack();
        } else {
            clock->advance(3);
            EXPECT_TRUE(look());
        }
        EXPECT_NE(reportDay(), marked);
    }
}
