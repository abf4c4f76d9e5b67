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
#include "programs/ReplayHome.h"
#include "support/AlteredPages.h"
#include "support/RecordBuilders.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;

namespace AgentFormatChangeTests {

using namespace quorvel;
using namespace quorvel::testing;

// A copy of the answers agent-replay serves, with one store's answers changed.
class AlteredStores {
  public:
    explicit AlteredStores(const fs::path& folder) : folder_(folder) {
        const fs::path stores = quorvel::testpaths::storeFixtures();
        const fs::path fixtures = quorvel::testpaths::fixtures();
        for (const char* file : {"panda-en-us-2026.html", "where-am-i-en-us-2026.html"})
            copy(stores / "play-search" / file, "play-search");
        for (const char* file : {"search-small.json", "search-250.json"})
            copy(fixtures / "appstore-native" / file, "appstore-native");
        copy(fixtures / "images" / "icon-16x16.png", "images");
    }

    void alter(const std::string& file, const std::function<std::string(const std::string&)>& change) const {
        const fs::path path = folder_ / file;
        testfiles::write(path, change(testfiles::text(path)));
    }
    // The App Store's answer for one more term: the recorded short answer, asked for that term.
    std::string addAppStoreTerm(const std::string& term) const {
        const std::string file = "appstore-native/terms/" + fileName(term) + ".json";
        fs::create_directories(folder_ / "appstore-native" / "terms");
        testfiles::write(folder_ / file,
                         withJSON(testfiles::text(folder_ / "appstore-native" / "search-small.json"),
                                  [&](JSON& answer) { answer["pageData"]["term"] = term; }));
        return file;
    }
    // The App Store web search pages of the two recorded terms, listing what the native answers list.
    void addWebPages() const {
        fs::create_directories(folder_ / "appstore-web" / "terms");
        for (const char* term : {"habit tracker", "photo editor"})
            fs::copy_file(fs::path(quorvel::testpaths::fixtures()) / "appstore-web" /
                              ("search-" + fileName(term) + ".html"),
                          folder_ / "appstore-web" / "terms" / (fileName(term) + ".html"),
                          fs::copy_options::overwrite_existing);
    }
    const fs::path& folder() const { return folder_; }

  private:
    static std::string fileName(std::string term) {
        std::replace(term.begin(), term.end(), ' ', '-');
        return term;
    }
    void copy(const fs::path& from, const std::string& kind) const {
        fs::create_directories(folder_ / kind);
        fs::copy_file(from, folder_ / kind / from.filename(), fs::copy_options::overwrite_existing);
    }
    fs::path folder_;
};

struct DayOutcome {
    int64_t formatChanged = 0;     // samples failed with the format-changed reason
    int64_t invalidResponse = 0;   // samples failed as answers that did not read
    int64_t notRanked = 0;         // samples recorded as not ranked
    int64_t measured = 0;          // samples with a rank
    bool hostAlert = false;        // the day's formatChanged alert for the host
    bool checkAlert = false;       // a canaryFailed alert of one of the store's markets
    bool hostStopped = false;      // the host's day row says it stopped
    bool anyComplete = false;      // a seal of the store's apps says "complete"
    bool allComplete = true;       // every seal of the store's apps says "complete"
    std::set<std::string> seals;   // the seals of the store's apps, as the overview words them
    std::set<std::string> finals;  // the day values of the store's apps, by status
};

// What the day left for the apps of one store.
DayOutcome outcomeOf(const ReplayHome& home, Store store, const std::string& host, Day day) {
    DayOutcome outcome;
    const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::open(home.database(), 10);
    for (const TrackedApp& app : db->apps()) {
        if (app.store != store)
            continue;
        for (const TrackingRow& row : db->trackings()) {
            if (row.app.id != app.id)
                continue;
            for (const RankObservation& observation :
                 ObservationStore::observations(*db, *app.id, *row.phrase.id, day, day, std::nullopt)) {
                if (observation.sample == RankObservation::final) {
                    outcome.finals.insert(std::string(observation.status.caseName()));
                    continue;
                }
                if (observation.status == ObservationStatus::failed(FailureReason::formatChanged))
                    ++outcome.formatChanged;
                if (observation.status == ObservationStatus::failed(FailureReason::invalidResponse))
                    ++outcome.invalidResponse;
                if (observation.status.caseName() == "notRanked")
                    ++outcome.notRanked;
                if (observation.status.caseName() == "measured")
                    ++outcome.measured;
            }
        }
        const SealState seal = Seal::state(db, app, day, now());
        outcome.anyComplete = outcome.anyComplete || seal == SealState::Kind::complete;
        outcome.allComplete = outcome.allComplete && seal == SealState::Kind::complete;
        outcome.seals.insert(Seal::text(seal, Calendar::utc()));
    }
    for (const Alert& alert : AlertStore::alerts(*db, day)) {
        outcome.hostAlert =
            outcome.hostAlert || (alert.kind == AlertKind::formatChanged && alert.subject == host);
        outcome.checkAlert =
            outcome.checkAlert || (alert.kind == AlertKind::canaryFailed &&
                                   alert.subject.starts_with(std::string(storedValue(store)) + ":"));
    }
    const std::vector<std::string> stopped = DatabaseCircuitStore(db).stopped(day);
    outcome.hostStopped = std::find(stopped.begin(), stopped.end(), host) != stopped.end();
    return outcome;
}

// The overview's words for a store's day stopped because its answers no longer read.
std::string unreadableSeal(Store store) {
    return Seal::text(SealState::Interrupted{store, FailureReason::formatChanged, std::nullopt},
                      Calendar::utc());
}

// The day recorded as changed answers: failed, the host stopped with its alert, the seal saying so.
void expectChangedDay(const DayOutcome& outcome, Store store) {
    EXPECT_GT(outcome.formatChanged, 0);
    EXPECT_EQ(outcome.notRanked, 0);
    EXPECT_EQ(outcome.measured, 0);
    EXPECT_TRUE(outcome.hostAlert);
    EXPECT_TRUE(outcome.hostStopped);
    EXPECT_FALSE(outcome.anyComplete);
    EXPECT_EQ(outcome.seals, std::set<std::string>{unreadableSeal(store)});
}

// A day the store answered as recorded: complete, without an alert or a stopped host.
void expectSoundDay(const DayOutcome& outcome) {
    EXPECT_EQ(outcome.formatChanged, 0);
    EXPECT_EQ(outcome.invalidResponse, 0);
    EXPECT_FALSE(outcome.hostAlert);
    EXPECT_FALSE(outcome.checkAlert);
    EXPECT_FALSE(outcome.hostStopped);
    EXPECT_TRUE(outcome.allComplete) << ::testing::PrintToString(outcome.seals);
}

AgentExit replayOver(const ReplayHome& home, const AlteredStores& stores, Instant start) {
    std::map<std::string, std::string> environment = home.replayEnvironment(start);
    environment["KELDRA_REPLAY_FIXTURES"] = stores.folder().string();
    return runProcess(home.replayCommand(), environment, home.terminal(), 120);
}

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
    // The result section is still there, but empty; no featured card.
    for (const char* file : {"play-search/panda-en-us-2026.html", "play-search/where-am-i-en-us-2026.html"})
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
        // A third phrase of the host, so each run makes three searches of two phrases.
        const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::open(home.database(), 10);
        TrackedApp app;
        app.store = Store::googlePlay;
        app.storeID = "com.example.gb";
        app.name = "App com.example.gb";
        app = db->upsert(app);
        const Market britain = Market::make(Store::googlePlay, "gb", "en");
        const Phrase phrase = db->addPhrase(db->addConcept("panda").id.value(), britain, "panda");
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

// The two days of a test: yesterday, whose answers may be the recorded ones, and today.
struct TwoDays {
    Instant firstStart;
    Instant secondStart;
    Day first;
    Day second;
};
TwoDays twoDays() {
    const Instant today = earlyToday();
    const Instant yesterday = today - std::chrono::hours(24);
    return {yesterday, today, Day::of(yesterday, Calendar::utc()), Day::of(today, Calendar::utc())};
}

// One more App Store phrase of the "us" market, tracked by an app its answer lists.
void trackAppStorePhrase(const ReplayHome& home, const std::string& term, Day since) {
    const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::open(home.database(), 10);
    trackApp(*db, Market::make(Store::appStore, "us", "en", "143441"),
             recordedIDs(Store::appStore, "habit tracker").at(0), term, since);
}

// The App Store answer with its "software" bubble kept and nothing in it.
std::string withSoftwareEmptied(const std::string& answer) {
    return withJSON(answer, [](JSON& a) {
        for (JSON& bubble : a["pageData"]["bubbles"]) {
            if (bubble["name"] == "software") {
                bubble["results"] = JSON::array();
                bubble["totalCount"] = 0;
            }
        }
    });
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
            EXPECT_EQ(second.seals,
                      std::set<std::string>{Seal::text(SealState::Suspect{{"ios:us"}}, Calendar::utc())});
            EXPECT_TRUE(second.finals.contains("suspect"));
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
