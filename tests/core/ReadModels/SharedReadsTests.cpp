// The overview page's reads over the reads they share give the models each read gives alone; the
// daily top-10 record, which takes its last 30 days from the shared history, against its own read of
// all 90 days of finals.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Competitors/Watchlist.h"
#include "QuorvelCore/Database/CompetitorStore.h"
#include "QuorvelCore/Database/ExperimentStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/RunStore.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/ReadModels/Overview.h"
#include "QuorvelCore/ReadModels/RatingChart.h"
#include "QuorvelCore/ReadModels/ReadModels+Today.h"
#include "QuorvelCore/ReadModels/SharedReads.h"
#include "QuorvelCore/ReadModels/TodayPage.h"
#include "QuorvelCore/ReadModels/TopTenDays.h"
#include "QuorvelCore/Records/Listings/ExperimentWindow.h"
#include "QuorvelCore/Records/Measurement/RunRecords.h"
#include "QuorvelCore/Records/Search/Popularity.h"
#include "support/ReadModelRig.h"
#include "support/TextCases.h"

namespace quorvel {
namespace {

using testvalues::day;

// A status that changes with the phrase and the day: ranks that tie across phrases, every kind of
// status now and then, and days left out (no final at all).
std::optional<ObservationStatus> statusOn(int64_t phrase, int64_t offset) {
    const int64_t turn = (phrase * 7 + offset * 3) % 23;
    if (turn == 0 || (offset + phrase) % 11 == 0)
        return std::nullopt;
    if (turn == 1)
        return ObservationStatus::failed(FailureReason::offline);
    if (turn == 2)
        return ObservationStatus::skipped(SkipReason::noRunThatDay);
    if (turn == 3)
        return ObservationStatus::notRanked(250);
    if (turn == 4)
        return ObservationStatus::corrected("other", 4);
    if (turn == 5)
        return ObservationStatus::suspect("canary", 2);
    const int64_t rank = 1 + (phrase + offset / 4) % 14;
    return ObservationStatus::measured(rank, std::max<int64_t>(1, rank - 1), rank + 1);
}

// The side-by-side read fails with the error the reads in order meet first: its text, empty when
// either does not fail.
template <typename InOrder, typename SideBySide>
std::string failsAlike(InOrder&& inOrder, SideBySide&& sideBySide) {
    const auto expected = testvalues::thrown<Error>(inOrder);
    const auto error = testvalues::thrown<Error>(sideBySide);
    EXPECT_TRUE(expected && error);
    if (!expected || !error)
        return "";
    EXPECT_EQ(std::string(error->what()), expected->what());
    return error->what();
}

class SharedReadsTest : public ::testing::Test {
  protected:
    testing::ReadModelRig rig;
    TrackedApp mine = rig.app(Store::appStore, "111", "Notes", true);
    TrackedApp rival = rig.app(Store::appStore, "222", "Jotter");
    TrackedApp other = rig.app(Store::appStore, "333", "Memo");
    TrackedApp play = rig.app(Store::googlePlay, "com.notes", "Notes for Play", true);
    const std::string today = "2025-03-20";
    const Instant now = testvalues::at("2025-03-20 12:00:00.000");

    void SetUp() override {
        const Market us = Market::appStore("us", "en"), fr = Market::appStore("fr", "fr");
        const Market playUS = Market::googlePlay("us", "en");
        std::vector<Phrase> phrases;
        for (const char* text : {"notes", "memo", "todo", "journal"})
            for (const Market* market : {&us, &fr})
                phrases.push_back(rig.phraseOf(text, *market, text));
        const Phrase later = rig.phrase(us, "later");     // tracked from after today
        const Phrase untracked = rig.phrase(us, "gone");  // observed, never tracked
        std::vector<Phrase> playPhrases = {rig.phrase(playUS, "notes"), rig.phrase(playUS, "memo")};
        for (const TrackedApp* app : {&mine, &rival, &other})
            for (const Phrase& phrase : phrases)
                rig.track(*app, phrase, "2024-11-01");
        rig.track(mine, later, "2025-03-25");
        for (const Phrase& phrase : playPhrases)
            rig.track(play, phrase, "2024-12-01");
        CompetitorStore::recordCompetitor(*rig.db, *rival.id, *mine.id, day("2024-11-01"));
        CompetitorStore::recordCompetitor(*rig.db, *other.id, *mine.id, day("2024-11-01"));

        // 100 days of finals up to yesterday, today partly measured, and today's samples.
        std::vector<RankObservation> observations;
        auto add = [&](const TrackedApp& app, const Phrase& phrase, int64_t offset, int64_t seed) {
            std::optional<ObservationStatus> status = statusOn(*phrase.id + seed, offset);
            if (!status)
                return;
            RankObservation observation;
            observation.day = day(today).adding(-offset);
            observation.appID = *app.id;
            observation.phraseID = *phrase.id;
            observation.sample = RankObservation::final;
            observation.status = *status;
            observation.samples = 3;
            observation.measuredAt = observation.day.startDate(Calendar::utc()) + std::chrono::hours(6);
            observation.source = "appstore-native";
            observations.push_back(observation);
        };
        for (int64_t offset = 0; offset < 100; ++offset) {
            for (const Phrase& phrase : phrases) {
                if (offset > 0 || *phrase.id % 2 == 0)
                    add(mine, phrase, offset, 0);
                add(rival, phrase, offset, 3);
                add(other, phrase, offset, 5);
            }
            add(mine, later, offset, 1);
            add(mine, untracked, offset, 2);
            for (const Phrase& phrase : playPhrases)
                if (offset != 31 && offset != 29)  // the days at the history's edge missing
                    add(play, phrase, offset, 4);
        }
        ObservationStore::record(*rig.db, observations);
        for (const Phrase& phrase : phrases)
            if (*phrase.id % 2 == 1)
                rig.observe(mine, phrase, today, ObservationStatus::measured(6, 5, 7), 0, "08:00:00.000", 1);
        for (const Phrase& phrase : phrases) {
            rig.results(phrase, today, {"222", "111", "333"});
            rig.results(phrase, "2025-03-19", {"333", "222", "111"});
        }
        const ChangeEvent subtitle = rig.event(mine, "us", ListingField::subtitle, "a", "b", "2025-03-01");
        rig.event(rival, "fr", ListingField::name, "Jotter", "Jotter Pro", "2025-02-10");

        // A finished run on today and on a past day, so the seal looks at the trackings; an experiment
        // on the subtitle change; popularity figures of a few terms.
        for (const char* on : {"2025-03-20", "2025-03-01"}) {
            const Instant at = day(on).startDate(Calendar::utc()) + std::chrono::hours(6);
            const int64_t run = RunStore::beginRun(*rig.db, day(on), "schedule", at);
            RunReport report;
            report.day = day(on);
            RunStore::finishRun(*rig.db, run, at + std::chrono::hours(1), report);
        }
        ExperimentStore::save(*rig.db, Experiment{std::nullopt, *subtitle.id, *mine.id, "us",
                                                  day("2025-03-01"), day("2025-03-29")});
        PopularityStore::savePopularity(
            *rig.db,
            {PopularityRow{"notes", "us", "2025-03-10", 42}, PopularityRow{"memo", "fr", "2025-03-10", 17},
             PopularityRow{"notes", "us", "2025-03-03", 40}},
            now);
    }

    // A final of the app whose day text is no day, a copy of one of its finals of 2025-03-05.
    void addStrayFinal(const std::string& text) {
        rig.sql("INSERT INTO observation SELECT '" + text +
                "', app_id, phrase_id, sample, status_kind, rank, rank_min, rank_max, detail, samples, "
                "total_count, "
                "measured_at, source, raw_ref, run_id FROM observation WHERE app_id = " +
                std::to_string(*mine.id) + " AND sample = -1 AND day = '2025-03-05' LIMIT 1");
    }
};

TEST_F(SharedReadsTest, EachReadOverTheSharedReadsGivesItsOwnModel) {
    struct Case {
        const char* name;
        const TrackedApp* app;
        std::string today;
    };
    const std::vector<Case> cases = {
        {"own app, today partly measured", &mine, today},
        {"own app, a past day", &mine, "2025-03-01"},
        {"own app, the day after the last final", &mine, "2025-03-21"},
        {"competitor app", &rival, today},
        {"Google Play app, edge days missing", &play, today},
        {"Google Play app, measured from within the days before the history", &play, "2025-02-10"},
        {"day before any final", &mine, "2024-12-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TrackedApp& app = *c.app;
        const Day on = day(c.today);
        const ReadModels::SharedReads shared(*rig.db, app, on);
        textcases::in(UILanguage::en, [&] {
            EXPECT_EQ(ReadModels::today(rig.db, shared, Calendar::utc(), now),
                      ReadModels::today(rig.db, app, on, Calendar::utc(), now));
            EXPECT_EQ(Overview::model(*rig.db, shared), Overview::model(*rig.db, app, on));
            EXPECT_EQ(TopTenDays::read(*rig.db, shared), TopTenDays::read(*rig.db, app, on));
            EXPECT_EQ(OverviewTrends::read(*rig.db, shared), OverviewTrends::read(*rig.db, app, on));
            return 0;
        });
    }
}

// The fixture really holds what the comparison is about: tallies on both sides of the history's
// first day, and today counting yesterday's final of a phrase not read yet.
TEST_F(SharedReadsTest, TheTopTenRecordSpansTheWholeWindow) {
    const ReadModels::SharedReads shared(*rig.db, mine, day(today));
    const TopTenDays days = TopTenDays::read(*rig.db, shared);
    EXPECT_TRUE(days.tallies.contains(day(today).adding(-89)));
    EXPECT_TRUE(days.tallies.contains(shared.historyFrom.adding(-1)));
    EXPECT_TRUE(days.tallies.contains(shared.historyFrom));
    int64_t results = 0;
    for (const auto& [country, tally] : days.tallies.at(day(today)))
        results += tally.results;
    EXPECT_GT(results, 4);  // more than today's own finals of half the phrases
    EXPECT_TRUE(days.measuredBefore);
    EXPECT_FALSE(days.changes.empty());
}

// The fixture reaches the reads the page runs side by side with what they are given: the seal over
// the trackings, the experiments, the overtakes over the competitors' finals, the rivals and the
// popularity figures.
TEST_F(SharedReadsTest, TheTodayModelsOwnReadsHaveSomethingToShow) {
    textcases::in(UILanguage::en, [&] {
        const auto page = ReadModels::TodayPage::read(rig.db, mine, day(today), Calendar::utc(), now, true);
        EXPECT_NE(page.today.seal.kind(), SealState::noRunToday);
        EXPECT_FALSE(page.today.experiments.empty());
        EXPECT_FALSE(page.today.overtakes.empty());
        EXPECT_FALSE(page.today.rivals.empty());
        EXPECT_TRUE(std::any_of(page.overview.rows.begin(), page.overview.rows.end(),
                                [](const KeywordRow& row) { return row.popularity == 42; }));
        return 0;
    });
}

// The page gives the experiments the finals of its history and reads only the older days they look
// at: the same averages as the experiments' own read of 50 days, on days where the experiment's
// averages lie in the history, before it, and on both sides of its first day.
TEST_F(SharedReadsTest, TheExperimentsAverageTheSameFinalsAsTheirOwnRead) {
    struct Case {
        const char* name;
        std::string today;
        bool beforeTheHistory;  // the experiment's first day before it lies before the history's first day
    };
    const std::vector<Case> cases = {
        {"within the history", today, false},
        {"the days before it older than the history", "2025-04-02", true},
        {"the history starting among its days before", "2025-03-28", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Day on = day(c.today);
        textcases::in(UILanguage::en, [&] {
            const auto page = ReadModels::TodayPage::read(rig.db, mine, on, Calendar::utc(), now, false);
            const std::vector<ExperimentProgress> own = Watchlist::experiments(*rig.db, mine, on);
            EXPECT_EQ(page.today.experiments, own);
            EXPECT_EQ(own.size(), 1u);
            if (own.size() != 1)
                return 0;
            EXPECT_EQ(own[0].openedOn.adding(-ExperimentWindow::beforeDays) <
                          on.adding(-(ReadModels::SharedReads::historyDays - 1)),
                      c.beforeTheHistory);
            EXPECT_TRUE(std::any_of(own[0].phrases.begin(), own[0].phrases.end(),
                                    [](const auto& phrase) { return phrase.before && phrase.after; }));
            return 0;
        });
    }
}

TEST_F(SharedReadsTest, AnAppWithoutIDFailsBeforeAnyRead) {
    TrackedApp unsaved = mine;
    unsaved.id.reset();
    auto error =
        testvalues::thrown<StorageError>([&] { ReadModels::SharedReads(*rig.db, unsaved, day(today)); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text(), "app without id");
}

// The page read side by side gives what its reads give one after another, the whole page and the
// keyword table's part of it.
TEST_F(SharedReadsTest, ThePageReadSideBySideIsThePageReadInOrder) {
    struct Case {
        const char* name;
        const TrackedApp* app;
        std::string today;
    };
    const std::vector<Case> cases = {
        {"own app, today partly measured", &mine, today},
        {"own app, a past day", &mine, "2025-03-01"},
        {"competitor app", &rival, today},
        {"Google Play app, edge days missing", &play, today},
        {"Google Play app, measured from within the days before the history", &play, "2025-02-10"},
        {"day before any final", &mine, "2024-12-01"},
    };
    for (const Case& c : cases)
        for (const bool wholePage : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (wholePage ? ", whole page" : ", keyword table"));
            const Day on = day(c.today);
            textcases::in(UILanguage::en, [&] {
                const auto page =
                    ReadModels::TodayPage::read(rig.db, *c.app, on, Calendar::utc(), now, wholePage);
                EXPECT_EQ(page, ReadModels::TodayPage::readInOrder(rig.db, *c.app, on, Calendar::utc(), now,
                                                                   wholePage));
                const ReadModels::SharedReads shared(*rig.db, *c.app, on);
                EXPECT_EQ(page.today, ReadModels::today(rig.db, shared, Calendar::utc(), now));
                EXPECT_EQ(page.trends.has_value(), wholePage);
                return 0;
            });
        }
}

// With several reads failing, the error is the one the reads in order meet first, whichever failed
// first in time; a card that cannot be read is left out.
TEST_F(SharedReadsTest, ThePageFailsWithTheErrorTheReadsInOrderMeetFirst) {
    struct Case {
        const char* name;
        std::vector<std::string> gone;     // tables renamed away
        std::optional<std::string> first;  // the table of the error; none: the page reads
    };
    const std::vector<Case> cases = {
        {"trackings before competitors", {"competitor_app", "tracking"}, "tracking"},
        {"history before competitors", {"competitor_app", "observation"}, "observation"},
        {"competitors before the today model", {"alert", "competitor_app"}, "competitor_app"},
        {"the today model before the trends", {"rating_day", "alert"}, "alert"},
        {"the card left out", {"chart_rank"}, std::nullopt},
        {"the seal before the overview's figures", {"popularity", "run"}, "run"},
        {"the experiments before the overview's downloads", {"search_traffic", "experiment"}, "experiment"},
        {"the overview's figures before its downloads", {"history_status", "popularity"}, "popularity"},
        {"the overview's downloads before the trends", {"rating_day", "search_traffic"}, "search_traffic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& table : c.gone)
            rig.sql("ALTER TABLE " + table + " RENAME TO gone_" + table);
        auto inOrder = [&] {
            return ReadModels::TodayPage::readInOrder(rig.db, mine, day(today), Calendar::utc(), now, true);
        };
        auto sideBySide = [&] {
            return ReadModels::TodayPage::read(rig.db, mine, day(today), Calendar::utc(), now, true);
        };
        textcases::in(UILanguage::en, [&] {
            if (!c.first) {
                const ReadModels::TodayPage page = sideBySide();
                EXPECT_EQ(page, inOrder());
                EXPECT_FALSE(page.card);
                EXPECT_TRUE(page.trends);
                return 0;
            }
            const std::string error = failsAlike(inOrder, sideBySide);
            EXPECT_NE(error.find("no such table: " + *c.first), std::string::npos) << error;
            return 0;
        });
        for (const std::string& table : c.gone)
            rig.sql("ALTER TABLE gone_" + table + " RENAME TO " + table);
    }
}

// A final whose day text is no day fails a walk of days where it lies; where the page reads a walk in
// parts side by side, one lying between two parts fails the page as the walk in order fails.
TEST_F(SharedReadsTest, AStrayDayFailsThePageAsTheReadsInOrder) {
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"between the history's halves", "2025-03-05x"},
        {"between the halves of the trends' earlier days", "2025-01-19x"},
        {"inside the history's first half", "2025-02-25x"},
    };
    // The experiment's own history of 50 days would meet the stray days too.
    rig.sql("DELETE FROM experiment");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addStrayFinal(c.text);
        textcases::in(UILanguage::en, [&] {
            const std::string error = failsAlike(
                [&] {
                    return ReadModels::TodayPage::readInOrder(rig.db, mine, day(today), Calendar::utc(), now,
                                                              true);
                },
                [&] {
                    return ReadModels::TodayPage::read(rig.db, mine, day(today), Calendar::utc(), now, true);
                });
            EXPECT_NE(error.find("observation day"), std::string::npos) << error;
            return 0;
        });
        rig.sql("DELETE FROM observation WHERE day = '" + c.text + "'");
    }
}

// The experiments read the finals from the first day of their windows on: a stray day before it no
// longer fails them, one inside it still does, and the keyword table's read fails as its reads in
// order fail.
TEST_F(SharedReadsTest, TheExperimentsReadNoFinalsBeforeTheirWindows) {
    struct Case {
        const char* name;
        std::string text;
        bool fails;
    };
    const std::vector<Case> cases = {
        {"before the first day of the window, within the 50 days", "2025-02-10x", false},
        {"among the days before the opening", "2025-02-25x", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addStrayFinal(c.text);
        textcases::in(UILanguage::en, [&] {
            const auto own =
                testvalues::thrown<Error>([&] { return Watchlist::experiments(*rig.db, mine, day(today)); });
            EXPECT_EQ(own.has_value(), c.fails);
            const auto inOrder = [&] {
                return ReadModels::TodayPage::readInOrder(rig.db, mine, day(today), Calendar::utc(), now,
                                                          false);
            };
            const auto sideBySide = [&] {
                return ReadModels::TodayPage::read(rig.db, mine, day(today), Calendar::utc(), now, false);
            };
            if (!c.fails) {
                const auto page = sideBySide();
                EXPECT_EQ(page, inOrder());
                EXPECT_FALSE(page.today.experiments.empty());
                return 0;
            }
            failsAlike(inOrder, sideBySide);
            return 0;
        });
        rig.sql("DELETE FROM observation WHERE day = '" + c.text + "'");
    }
}

}  // namespace
}  // namespace quorvel
