#pragma once
// Recorded store answers altered as a change of a store's layout would alter them, served by
// agent-replay, and what a replayed day left for one store's apps: their samples, alerts and seals.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Measurement/Seal.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"
#include "QuorvelCore/Web/CircuitStore.h"
#include "programs/ReplayHome.h"
#include "support/AlteredPages.h"
#include "support/RecordBuilders.h"
#include "support/TestPaths.h"

namespace quorvel::testing {

// A copy of the answers agent-replay serves, with one store's answers changed.
class AlteredStores {
  public:
    explicit AlteredStores(const std::filesystem::path& folder) : folder_(folder) {
        const std::filesystem::path stores = quorvel::testpaths::storeFixtures();
        const std::filesystem::path fixtures = quorvel::testpaths::fixtures();
        for (const char* file : {"panda-en-us-2026.html", "where-am-i-en-us-2026.html"})
            copy(stores / "play-search" / file, "play-search");
        for (const char* file : {"search-small.json", "search-250.json"})
            copy(fixtures / "appstore-native" / file, "appstore-native");
        copy(fixtures / "images" / "icon-16x16.png", "images");
    }

    void alter(const std::string& file, const std::function<std::string(const std::string&)>& change) const {
        const std::filesystem::path path = folder_ / file;
        testfiles::write(path, change(testfiles::text(path)));
    }
    // The App Store's answer for one more term: the recorded short answer, asked for that term.
    std::string addAppStoreTerm(const std::string& term) const {
        const std::string file = "appstore-native/terms/" + fileName(term) + ".json";
        std::filesystem::create_directories(folder_ / "appstore-native" / "terms");
        testfiles::write(folder_ / file,
                         withJSON(testfiles::text(folder_ / "appstore-native" / "search-small.json"),
                                  [&](JSON& answer) { answer["pageData"]["term"] = term; }));
        return file;
    }
    // Google Play's answer for one more term: the recorded "panda" page, titled for that term.
    std::string addPlayTerm(const std::string& term) const {
        const std::string file = "play-search/terms/" + fileName(term) + ".html";
        std::filesystem::create_directories(folder_ / "play-search" / "terms");
        testfiles::write(
            folder_ / file,
            replacedAll(testfiles::text(folder_ / "play-search" / "panda-en-us-2026.html"),
                        "panda - Android Apps on Google Play", term + " - Android Apps on Google Play"));
        return file;
    }
    // Google Play's answers of the two recorded terms in one more country, recorded pages of their
    // own ("play-search/countries/<country>/<term>.html"), so the other country's can change alone.
    void addPlayCountry(const std::string& country) const {
        const std::filesystem::path into = folder_ / "play-search" / "countries" / country;
        std::filesystem::create_directories(into);
        for (const char* term : {"panda", "where am i"}) {
            const std::string file =
                term == std::string("panda") ? "panda-en-us-2026.html" : "where-am-i-en-us-2026.html";
            std::filesystem::copy_file(
                std::filesystem::path(quorvel::testpaths::storeFixtures()) / "play-search" / file,
                into / (fileName(term) + ".html"), std::filesystem::copy_options::overwrite_existing);
        }
    }
    // Google Play's answer of one more term in one more country: the recorded page of "panda" or
    // "where am i", else the "panda" page titled for the term.
    void addPlayCountryTerm(const std::string& country, const std::string& term) const {
        const std::filesystem::path into = folder_ / "play-search" / "countries" / country;
        std::filesystem::create_directories(into);
        const std::filesystem::path recorded =
            std::filesystem::path(quorvel::testpaths::storeFixtures()) / "play-search" /
            (term == "where am i" ? "where-am-i-en-us-2026.html" : "panda-en-us-2026.html");
        testfiles::write(into / (fileName(term) + ".html"),
                         replacedAll(testfiles::text(recorded), "panda - Android Apps on Google Play",
                                     term + " - Android Apps on Google Play"));
    }
    // The App Store's answers of the two recorded terms in the storefront of `id` alone
    // ("appstore-native/storefronts/<id>/<term>.json"), as recorded but for that storefront.
    void addAppStoreStorefront(const std::string& id, const std::string& country) const {
        const std::filesystem::path into = folder_ / "appstore-native" / "storefronts" / id;
        std::filesystem::create_directories(into);
        for (const char* term : {"habit tracker", "photo editor"}) {
            const std::string file =
                term == std::string("habit tracker") ? "search-small.json" : "search-250.json";
            testfiles::write(
                into / (fileName(term) + ".json"),
                withJSON(testfiles::text(folder_ / "appstore-native" / file), [&](JSON& answer) {
                    JSON& storefront =
                        answer["storePlatformData"]["native-search-lockup"]["meta"]["storefront"];
                    storefront["id"] = id;
                    storefront["cc"] = country;
                }));
        }
    }
    // Every answer under `folder` (a store's folder of the set, its countries' and storefronts' too)
    // changed by `change`.
    void alterEvery(const std::string& folder,
                    const std::function<std::string(const std::string&)>& change) const {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_ / folder)) {
            if (entry.is_regular_file())
                testfiles::write(entry.path(), change(testfiles::text(entry.path())));
        }
    }
    // The App Store web search pages of the two recorded terms, listing what the native answers list.
    void addWebPages() const {
        std::filesystem::create_directories(folder_ / "appstore-web" / "terms");
        for (const char* term : {"habit tracker", "photo editor"})
            std::filesystem::copy_file(std::filesystem::path(quorvel::testpaths::fixtures()) /
                                           "appstore-web" / ("search-" + fileName(term) + ".html"),
                                       folder_ / "appstore-web" / "terms" / (fileName(term) + ".html"),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    const std::filesystem::path& folder() const { return folder_; }

  private:
    static std::string fileName(std::string term) {
        std::replace(term.begin(), term.end(), ' ', '-');
        return term;
    }
    void copy(const std::filesystem::path& from, const std::string& kind) const {
        std::filesystem::create_directories(folder_ / kind);
        std::filesystem::copy_file(from, folder_ / kind / from.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::path folder_;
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
inline DayOutcome outcomeOf(const ReplayHome& home, Store store, const std::string& host, Day day) {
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
inline std::string unreadableSeal(Store store) {
    return Seal::text(SealState::Interrupted{store, FailureReason::formatChanged, std::nullopt},
                      Calendar::utc());
}

// The day recorded as changed answers: failed, the host stopped with its alert, the seal saying so.
inline void expectChangedDay(const DayOutcome& outcome, Store store) {
    EXPECT_GT(outcome.formatChanged, 0);
    EXPECT_EQ(outcome.notRanked, 0);
    EXPECT_EQ(outcome.measured, 0);
    EXPECT_TRUE(outcome.hostAlert);
    EXPECT_TRUE(outcome.hostStopped);
    EXPECT_FALSE(outcome.anyComplete);
    EXPECT_EQ(outcome.seals, std::set<std::string>{unreadableSeal(store)});
}

// A day the store answered as recorded: complete, without an alert or a stopped host.
inline void expectSoundDay(const DayOutcome& outcome) {
    EXPECT_EQ(outcome.formatChanged, 0);
    EXPECT_EQ(outcome.invalidResponse, 0);
    EXPECT_FALSE(outcome.hostAlert);
    EXPECT_FALSE(outcome.checkAlert);
    EXPECT_FALSE(outcome.hostStopped);
    EXPECT_TRUE(outcome.allComplete) << ::testing::PrintToString(outcome.seals);
}

inline AgentExit replayOver(const ReplayHome& home, const AlteredStores& stores, Instant start) {
    std::map<std::string, std::string> environment = home.replayEnvironment(start);
    environment["KELDRA_REPLAY_FIXTURES"] = stores.folder().string();
    return runProcess(home.replayCommand(), environment, home.terminal(), 120);
}

// The two days of a test: yesterday, whose answers may be the recorded ones, and today.
struct TwoDays {
    Instant firstStart;
    Instant secondStart;
    Day first;
    Day second;
};
inline TwoDays twoDays() {
    const Instant today = earlyToday();
    const Instant yesterday = today - std::chrono::hours(24);
    return {yesterday, today, Day::of(yesterday, Calendar::utc()), Day::of(today, Calendar::utc())};
}

// One more App Store phrase of the "us" market, tracked by an app its answer lists.
inline void trackAppStorePhrase(const ReplayHome& home, const std::string& term, Day since) {
    const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::open(home.database(), 10);
    trackApp(*db, Market::make(Store::appStore, "us", "en", "143441"),
             recordedIDs(Store::appStore, "habit tracker").at(0), term, since);
}

// One more Google Play phrase of the "us" market, tracked by the app the recorded "panda" list holds
// at `index`.
inline void trackPlayPhrase(const ReplayHome& home, const std::string& term, size_t index, Day since) {
    const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::open(home.database(), 10);
    trackApp(*db, Market::make(Store::googlePlay, "us", "en"),
             recordedIDs(Store::googlePlay, "panda").at(index), term, since);
}

// The App Store answer with its "software" bubble kept and nothing in it.
inline std::string withSoftwareEmptied(const std::string& answer) {
    return withJSON(answer, [](JSON& a) {
        for (JSON& bubble : a["pageData"]["bubbles"]) {
            if (bubble["name"] == "software") {
                bubble["results"] = JSON::array();
                bubble["totalCount"] = 0;
            }
        }
    });
}

}  // namespace quorvel::testing
