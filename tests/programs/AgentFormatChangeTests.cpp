// Whole background days over recorded store answers altered as a change of a store's layout would
// alter them: the agent must record the changed format (failed samples, the host's alert, a seal that
// is not complete), never a day of "not ranked" sealed as complete.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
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
#include "programs/ReplayHome.h"
#include "support/AlteredPages.h"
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
    const fs::path& folder() const { return folder_; }

  private:
    void copy(const fs::path& from, const std::string& kind) const {
        fs::create_directories(folder_ / kind);
        fs::copy_file(from, folder_ / kind / from.filename(), fs::copy_options::overwrite_existing);
    }
    fs::path folder_;
};

struct DayOutcome {
    int64_t formatChanged = 0;  // samples failed with the format-changed reason
    int64_t notRanked = 0;      // samples recorded as not ranked
    bool hostAlert = false;     // the day's formatChanged alert for the host
    bool anyComplete = false;   // a seal of the store's apps says "complete"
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
                if (observation.sample == RankObservation::final)
                    continue;
                if (observation.status == ObservationStatus::failed(FailureReason::formatChanged))
                    ++outcome.formatChanged;
                if (observation.status.caseName() == "notRanked")
                    ++outcome.notRanked;
            }
        }
        outcome.anyComplete =
            outcome.anyComplete || Seal::state(db, app, day, now()) == SealState::Kind::complete;
    }
    for (const Alert& alert : AlertStore::alerts(*db, day))
        outcome.hostAlert =
            outcome.hostAlert || (alert.kind == AlertKind::formatChanged && alert.subject == host);
    return outcome;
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

}  // namespace AgentFormatChangeTests
