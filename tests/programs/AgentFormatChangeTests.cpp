// Whole background days over recorded store answers altered as a change of a store's layout would
// alter them: the agent must record the changed format (failed samples, the host's alert, a seal that
// is not complete), never a day of "not ranked" sealed as complete.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/CanaryStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Measurement/Seal.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Measurement/CanaryRecord.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"
#include "QuorvelCore/Web/CircuitStore.h"
#include "programs/AlteredStores.h"
#include "programs/ReplayHome.h"
#include "support/AlteredPages.h"
#include "support/RecordBuilders.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;

namespace AgentFormatChangeTests {

using namespace quorvel;
using namespace quorvel::testing;

TEST(AgentFormatChange, AnAppStoreAnswerWithoutItsSoftwareBubbleIsAChangedFormat) {
    ReplayHome home("keldra-format-appstore");
    const AlteredStores stores(home.path() / "answers");
    for (const char* file : {"appstore-native/search-small.json", "appstore-native/search-250.json"})
        stores.alter(file, [](const std::string& answer) {
            return withJSON(answer, [](JSON& a) { a["pageData"].erase("bubbles"); });
        });
    const Instant start = earlyToday();
    const Day day = Day::of(start, Calendar::utc());
    home.seed(day);

    const AgentExit exit = replayOver(home, stores, start);
    ASSERT_EQ(exit.code, 0) << testfiles::text(home.log());

    const DayOutcome appStore = outcomeOf(home, Store::appStore, "search.itunes.apple.com", day);
    EXPECT_GT(appStore.formatChanged, 0);
    EXPECT_EQ(appStore.notRanked, 0);
    EXPECT_TRUE(appStore.hostAlert);
    EXPECT_FALSE(appStore.anyComplete);
    // The other store's day is untouched.
    EXPECT_FALSE(outcomeOf(home, Store::googlePlay, "play.google.com", day).hostAlert);
}

TEST(AgentFormatChange, GooglePlayPagesWhoseResultsAllGoEmptyAreAChangedFormat) {
    ReplayHome home("keldra-format-play");
    const AlteredStores stores(home.path() / "answers");
    const std::string third = stores.addPlayTerm("red panda");
    // The result section is still there, but empty; no featured card.
    for (const std::string& file : {std::string("play-search/panda-en-us-2026.html"),
                                    std::string("play-search/where-am-i-en-us-2026.html"), third})
        stores.alter(file, [](const std::string& page) {
            return withDataBlock(page, "ds:4", [](JSON& data) {
                JSON kept = JSON::array();
                for (JSON& section : data[0][1]) {
                    if (section.size() > 22 && !section[22].is_null()) {
                        section[22][0] = JSON::array();
                        kept.push_back(section);
                    }
                }
                data[0][1] = kept;
            });
        });
    const Instant start = earlyToday();
    const Day day = Day::of(start, Calendar::utc());
    home.seed(day);
    {
        // A third phrase of the storefront, so each run makes three searches of its phrases.
        const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::open(home.database(), 10);
        TrackedApp app;
        app.store = Store::googlePlay;
        app.storeID = "com.example.third";
        app.name = "App com.example.third";
        app = db->upsert(app);
        const Market play = Market::make(Store::googlePlay, "us", "en");
        const Phrase phrase = db->addPhrase(db->addConcept("red panda").id.value(), play, "red panda");
        db->track(*app.id, *phrase.id, day);
    }

    const AgentExit exit = replayOver(home, stores, start);
    ASSERT_EQ(exit.code, 0) << testfiles::text(home.log());

    const DayOutcome play = outcomeOf(home, Store::googlePlay, "play.google.com", day);
    EXPECT_GT(play.formatChanged, 0);
    EXPECT_EQ(play.notRanked, 0);
    EXPECT_TRUE(play.hostAlert);
    EXPECT_FALSE(play.anyComplete);
    EXPECT_FALSE(outcomeOf(home, Store::appStore, "search.itunes.apple.com", day).hostAlert);
}

// The App Store answers with every result gone, the bubble kept: on a first day (three phrases,
// so the run's searches are enough to tell) and after a day with results (the two phrases had
// results), the day is the App Store's changed answer, never "not ranked" sealed as complete.
TEST(AgentFormatChange, AppStoreAnswersWithTheirResultsEmptiedAreAChangedAnswer) {
    for (const bool afterANormalDay : {false, true}) {
        SCOPED_TRACE(afterANormalDay ? "after a normal day" : "on a first day");
        ReplayHome home("keldra-format-appstore-empty");
        const AlteredStores recorded(home.path() / "recorded");
        const AlteredStores changed(home.path() / "changed");
        const TwoDays days = twoDays();
        home.seed(days.first);
        if (!afterANormalDay) {
            changed.addAppStoreTerm("sleep tracker");
            trackAppStorePhrase(home, "sleep tracker", days.first);
        }
        for (const char* file : {"appstore-native/search-small.json", "appstore-native/search-250.json",
                                 "appstore-native/terms/sleep-tracker.json"}) {
            if (fs::exists(changed.folder() / file))
                changed.alter(file, withSoftwareEmptied);
        }

        Day changedDay = days.first;
        if (afterANormalDay) {
            ASSERT_EQ(replayOver(home, recorded, days.firstStart).code, 0) << testfiles::text(home.log());
            expectSoundDay(outcomeOf(home, Store::appStore, "search.itunes.apple.com", days.first));
            changedDay = days.second;
        }
        const AgentExit exit =
            replayOver(home, changed, afterANormalDay ? days.secondStart : days.firstStart);
        ASSERT_EQ(exit.code, 0) << testfiles::text(home.log());

        expectChangedDay(outcomeOf(home, Store::appStore, "search.itunes.apple.com", changedDay),
                         Store::appStore);
        expectSoundDay(outcomeOf(home, Store::googlePlay, "play.google.com", changedDay));
    }
}

// An empty App Store answer is "not ranked" only for a phrase that never had results; for a phrase
// that had them the day before, while the other phrase lists its results, the day is suspect there.
TEST(AgentFormatChange, AnEmptyAnswerIsNotRankedOnlyForAPhraseThatNeverHadResults) {
    struct Case {
        std::string what;
        bool firstDayEmptied;  // the first day's answer of "habit tracker" is already empty
        bool suspect;          // the second day reads as suspect
    };
    const std::vector<Case> cases = {
        {"never had results", true, false},
        {"had results the day before", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReplayHome home("keldra-format-appstore-one-empty");
        const AlteredStores recorded(home.path() / "recorded");
        const AlteredStores changed(home.path() / "changed");
        changed.alter("appstore-native/search-small.json", withSoftwareEmptied);
        const TwoDays days = twoDays();
        home.seed(days.first);

        ASSERT_EQ(replayOver(home, c.firstDayEmptied ? changed : recorded, days.firstStart).code, 0)
            << testfiles::text(home.log());
        const DayOutcome first = outcomeOf(home, Store::appStore, "search.itunes.apple.com", days.first);
        expectSoundDay(first);
        EXPECT_EQ(first.notRanked, c.firstDayEmptied ? 3 : 0);

        ASSERT_EQ(replayOver(home, changed, days.secondStart).code, 0) << testfiles::text(home.log());
        const DayOutcome second = outcomeOf(home, Store::appStore, "search.itunes.apple.com", days.second);
        EXPECT_EQ(second.formatChanged, 0);
        EXPECT_FALSE(second.hostAlert);
        EXPECT_FALSE(second.hostStopped);
        if (c.suspect) {
            // The emptied phrase alone is held: the other keeps its rank, and its app's day is complete.
            EXPECT_TRUE(second.seals.contains(Seal::text(SealState::Suspect{{"ios:us"}}, Calendar::utc())));
            EXPECT_TRUE(second.anyComplete);
            EXPECT_TRUE(second.finals.contains("suspect"));
            EXPECT_TRUE(second.finals.contains("measured"));
        } else {
            expectSoundDay(second);
            EXPECT_EQ(second.notRanked, 3);
            EXPECT_TRUE(second.finals.contains("notRanked"));
        }
    }
}

// The App Store's first phrase in text order lists four results, too few for the web page to show an
// order: the cross-check is made with the first phrase whose answer listed six or more, so a sound
// day is complete, on a first day and after a normal one; the check still fails an order that moved.
TEST(AgentFormatChange, TheCrossCheckOfASoundDayPassesWhateverTheFirstPhraseLists) {
    struct Case {
        std::string what;
        bool secondReordered;  // the second day's web page lists "photo editor" in another order
    };
    for (const Case& c : {Case{"sound days", false}, Case{"an order that moved", true}}) {
        SCOPED_TRACE(c.what);
        ReplayHome home("keldra-format-crosscheck");
        const AlteredStores recorded(home.path() / "recorded");
        recorded.addWebPages();
        const AlteredStores reordered(home.path() / "reordered");
        reordered.addWebPages();
        reordered.alter("appstore-web/terms/photo-editor.html", [](const std::string& page) {
            std::vector<std::string> ids = recordedIDs(Store::appStore, "photo editor");
            std::string moved = page;
            for (size_t i = 0; i < 10; ++i)
                moved = replacedAll(moved, "\"" + ids[i] + "\"", "\"#" + std::to_string(i) + "\"");
            for (size_t i = 0; i < 10; ++i)
                moved = replacedAll(moved, "\"#" + std::to_string(i) + "\"", "\"" + ids[9 - i] + "\"");
            return moved;
        });
        const TwoDays days = twoDays();
        home.seed(days.first);

        ASSERT_EQ(replayOver(home, recorded, days.firstStart).code, 0) << testfiles::text(home.log());
        expectSoundDay(outcomeOf(home, Store::appStore, "search.itunes.apple.com", days.first));
        ASSERT_EQ(replayOver(home, c.secondReordered ? reordered : recorded, days.secondStart).code, 0)
            << testfiles::text(home.log());
        const DayOutcome second = outcomeOf(home, Store::appStore, "search.itunes.apple.com", days.second);

        const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::open(home.database(), 10);
        for (const Day day : {days.first, days.second}) {
            std::optional<CanaryRecord> check;
            for (const CanaryRecord& record : CanaryStore::canaries(*db, day)) {
                if (record.market == "ios:us" && record.kind == "crosscheck")
                    check = record;
            }
            ASSERT_TRUE(check) << day.string();
            const bool fails = c.secondReordered && day == days.second;
            EXPECT_EQ(check->passed, !fails) << day.string() << ": " << check->detail;
            EXPECT_TRUE(check->detail.starts_with("« photo editor »")) << check->detail;
        }
        if (c.secondReordered) {
            EXPECT_TRUE(second.checkAlert);
            EXPECT_EQ(second.seals,
                      std::set<std::string>{Seal::text(SealState::Suspect{{"ios:us"}}, Calendar::utc())});
        } else {
            expectSoundDay(second);
        }
    }
}

// Every Google Play answer is titled for another term than asked: each is unreadable, and the answers
// of two different terms in a row so are the host's changed answers, as a page whose data block moved
// is: the host stopped with its alert, its samples (retried ones too) failed formatChanged.
TEST(AgentFormatChange, GooglePlayAnswersForAnotherTermAreAChangedAnswer) {
    for (const bool afterANormalDay : {false, true}) {
        SCOPED_TRACE(afterANormalDay ? "after a normal day" : "on a first day");
        ReplayHome home("keldra-format-play-other-term");
        const AlteredStores recorded(home.path() / "recorded");
        const AlteredStores changed(home.path() / "changed");
        for (const auto& [file, term] : {std::pair{"play-search/panda-en-us-2026.html", "panda"},
                                         std::pair{"play-search/where-am-i-en-us-2026.html", "where am i"}})
            changed.alter(file, [term = std::string(term)](const std::string& page) {
                return replacedAll(page, "<title id=\"main-title\">" + term + " - ",
                                   "<title id=\"main-title\">chess - ");
            });
        const TwoDays days = twoDays();
        home.seed(days.first);

        Day changedDay = days.first;
        if (afterANormalDay) {
            ASSERT_EQ(replayOver(home, recorded, days.firstStart).code, 0) << testfiles::text(home.log());
            expectSoundDay(outcomeOf(home, Store::googlePlay, "play.google.com", days.first));
            changedDay = days.second;
        }
        const AgentExit exit =
            replayOver(home, changed, afterANormalDay ? days.secondStart : days.firstStart);
        ASSERT_EQ(exit.code, 0) << testfiles::text(home.log());

        const DayOutcome play = outcomeOf(home, Store::googlePlay, "play.google.com", changedDay);
        expectChangedDay(play, Store::googlePlay);
        expectSoundDay(outcomeOf(home, Store::appStore, "search.itunes.apple.com", changedDay));
    }
}

}  // namespace AgentFormatChangeTests
