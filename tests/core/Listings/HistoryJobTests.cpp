// The history import job over a real database: the store accounts' states of the user's own apps,
// and the web archive's captures read from a local server within the run's budget, the apps checked
// longest ago first.
#include "QuorvelCore/Listings/HistoryJob.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Database/HistoryStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/DeveloperAccounts/ASCAccounts.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "support/Fixtures.h"
#include "support/LocalHTTPServer.h"
#include "support/LoopbackTransport.h"

namespace quorvel {
namespace HistoryJobTests {

using testing::LocalHTTPServer;
using testing::LoopbackTransport;

// A fixed point in time, so check times and the recheck interval can be compared exactly.
const Instant start = Instant(std::chrono::milliseconds(1'700'000'000'000));

// The app goes in without an id and the returned row carries one. The tests need that id, because
// history states and check times are looked up by it.
TrackedApp saved(QuorvelDatabase& db, Store store, const std::string& storeID, bool isMine) {
    return db.upsert(TrackedApp{std::nullopt, store, storeID, "App " + storeID, isMine, {}});
}

// The archive as a local server: two monthly captures of the Play page of "com.harbour.tides", none
// of any other address (or 429 for every query once busy), and no App Store lookup.
struct Archive {
    // The handlers run on the server's threads while the test reads from its own, so paths is
    // touched only under this lock, and busy is atomic for the same reason.
    std::mutex lock;
    std::vector<std::string> paths;
    std::atomic<bool> busy{false};
    // Declared last on purpose: the handlers use the members above through this, so those must be
    // built before the server starts and outlive it when the struct is destroyed.
    LocalHTTPServer server{[this](httplib::Server& routes, LocalHTTPServer&) {
        routes.Get("/cdx/search/cdx", [this](const httplib::Request& request, httplib::Response& response) {
            note(request);
            // The request has been noted by now, so a refused query still counts in asked().
            if (busy) {
                response.status = 429;
                return;
            }
            const std::string url = request.get_param_value("url");
            std::string body = R"([["timestamp","original","digest"])";
            if (url.find("com.harbour.tides") != std::string::npos)
                for (const char* stamp : {"20190105000000", "20190205000000"})
                    body += std::string(R"(,[")") + stamp + R"(","https://)" + url + R"(","SHA1"])";
            response.set_content(body + "]", "application/json");
        });
        // Whatever capture is asked for, the same old Play page comes back, so the two months
        // differ only in their stamps.
        routes.Get(R"(/web/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            note(request);
            response.set_content(fixtures::handMade("archive", "play-old.html"), "text/html");
        });
        // Lookups are noted too, so asked() covers them along with listings and captures.
        routes.Get("/lookup", [this](const httplib::Request& request, httplib::Response& response) {
            note(request);
            response.status = 404;
        });
    }};

    void note(const httplib::Request& request) {
        std::lock_guard guard(lock);
        paths.push_back(request.path);
    }
    size_t asked() {
        std::lock_guard guard(lock);
        return paths.size();
    }
};

// Each run builds a new job, so what one run passes on to the next lies in the database and the
// clock. The two account callbacks answer that nothing is connected until a test replaces them.
struct Rig {
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    std::shared_ptr<VirtualSleeper> clock = std::make_shared<VirtualSleeper>(start);
    Archive archive;
    HistoryJob::AppleCredentials apple = [](const std::string&) { return std::optional<ASCCredentials>(); };
    HistoryJob::PlayAccount play = [] { return std::optional<PlayServiceAccount>(); };

    HistoryReport run(int64_t pages = 60) const {
        return HistoryJob(db, std::make_shared<LoopbackTransport>(archive.server), clock, apple, play, pages)
            .run();
    }
    // nullopt means that no state was written for this source, which differs from a written state
    // such as noCaptures or notConnected.
    std::optional<HistoryStatus> state(const TrackedApp& app, HistorySource source) const {
        const auto states = HistoryStore::historyStatuses(*db, *app.id);
        const auto found = states.find(source);
        return found == states.end() ? std::nullopt : std::optional(found->second);
    }
};

TEST(HistoryJob, ReadsTheArchiveFromALocalServerAndPassesOverAppsCheckedThisWeek) {
    Rig rig;
    const TrackedApp tides = saved(*rig.db, Store::googlePlay, "com.harbour.tides", false);
    const TrackedApp mine = saved(*rig.db, Store::appStore, "123", true);

    EXPECT_EQ(rig.run(), (HistoryReport{0, 0, 2}));
    // The day is that of the later capture: 20190205000000 becomes 2019-02-05.
    EXPECT_EQ(rig.state(tides, HistorySource::archive), HistoryStatus::ready("2019-02-05"));
    EXPECT_EQ(rig.state(mine, HistorySource::archive), HistoryStatus::noCaptures());
    // Own app without a key that reads it; a competitor never gets a store-account state.
    EXPECT_EQ(rig.state(mine, HistorySource::appStoreSearch), HistoryStatus::notConnected());
    EXPECT_EQ(rig.state(tides, HistorySource::playListing), std::nullopt);
    const auto checked = historyChecked(*rig.db, HistorySource::archive);
    // The app without captures is marked as checked as well; unmarked, it would be due again on
    // the next run.
    ASSERT_EQ(checked.size(), 2u);
    EXPECT_EQ(checked.at(*tides.id).second, start);

    // Six days and 23 hours on, both are passed over; a week on, both are read again.
    const size_t asked = rig.archive.asked();
    // The interval is in seconds: 604800 - 3600 = 601200, one hour short of due. The hour added
    // below brings the clock to at least a full week.
    rig.clock->advance(HistoryJob::archiveRecheck - 3600);
    EXPECT_EQ(rig.run(), (HistoryReport{}));
    EXPECT_EQ(rig.archive.asked(), asked);
    rig.clock->advance(3600);
    rig.run();
    EXPECT_GT(rig.archive.asked(), asked);
}

TEST(HistoryJob, ABusyArchiveEndsTheArchivePhaseAndABudgetOfZeroReadsNothing) {
    Rig rig;
    const TrackedApp first = saved(*rig.db, Store::googlePlay, "com.harbour.tides", false);
    const TrackedApp second = saved(*rig.db, Store::googlePlay, "com.other", false);

    // With no budget neither app gets a check mark, so both are still due for the busy run below.
    EXPECT_EQ(rig.run(0), (HistoryReport{}));
    EXPECT_EQ(rig.archive.asked(), 0u);
    EXPECT_TRUE(historyChecked(*rig.db, HistorySource::archive).empty());

    rig.archive.busy = true;
    EXPECT_EQ(rig.run(), (HistoryReport{}));
    // The 429 for the first app ends the phase, so the second is never tried and keeps no state at
    // all rather than a failure it did not cause.
    EXPECT_EQ(rig.state(first, HistorySource::archive), HistoryStatus::failed("busy"));
    EXPECT_EQ(rig.state(second, HistorySource::archive), std::nullopt);
}

TEST(HistoryJob, StoreAccountStatesOfTheUsersOwnApps) {
    Rig rig;
    const TrackedApp ready = saved(*rig.db, Store::appStore, "1", true);
    const TrackedApp failing = saved(*rig.db, Store::appStore, "2", true);
    const TrackedApp locked = saved(*rig.db, Store::appStore, "3", true);
    const TrackedApp twin = saved(*rig.db, Store::iPad, "3", true);  // the App Store entry holds its data
    const TrackedApp draft = saved(*rig.db, Store::appStore, "draft-9", true);
    const TrackedApp play = saved(*rig.db, Store::googlePlay, "com.mine", true);
    // Both earlier states are dated a day before the run, so a rewritten state would show in its
    // check time as well.
    HistoryStore::setHistoryStatus(*rig.db, *ready.id, HistorySource::appStoreSearch,
                                   HistoryStatus::ready("2024-05-01"), start - std::chrono::hours(24));
    HistoryStore::setHistoryStatus(*rig.db, *failing.id, HistorySource::appStoreSearch,
                                   HistoryStatus::failed("server(500)"), start - std::chrono::hours(24));
    // This throws for every id, in two kinds: a general error for "3", which ends as "keychain",
    // and an unanswered request for the others, which ends as "offline".
    rig.apple = [](const std::string& storeID) -> std::optional<ASCCredentials> {
        if (storeID == "3")
            throw Error("the secret store is locked");
        throw ASCAccounts::Unanswered("offline");
    };
    // An account, but a bucket the parser refuses: nothing is asked of the bucket.
    rig.play = [] { return std::optional(PlayServiceAccount{"a@b.iam", "key"}); };
    SettingStore::setSetting(*rig.db, std::string(HistoryJob::playBucketSetting), "not a bucket");

    // The zero budget holds back the archive only; the store account states are still worked out.
    rig.run(0);
    // An offline answer never hides an import that worked; it replaces a failure.
    EXPECT_EQ(rig.state(ready, HistorySource::appStoreSearch), HistoryStatus::ready("2024-05-01"));
    // The check time stays a day old too, so the offline attempt left the whole earlier state
    // alone.
    EXPECT_EQ(historyChecked(*rig.db, HistorySource::appStoreSearch).at(*ready.id).second,
              start - std::chrono::hours(24));
    EXPECT_EQ(rig.state(failing, HistorySource::appStoreSearch), HistoryStatus::failed("offline"));
    EXPECT_EQ(rig.state(locked, HistorySource::appStoreSearch), HistoryStatus::failed("keychain"));
    // Since the callback throws for every id, a lookup for the twin or the draft could not have
    // ended quietly. No state means that they were passed over.
    EXPECT_EQ(rig.state(twin, HistorySource::appStoreSearch), std::nullopt);
    EXPECT_EQ(rig.state(draft, HistorySource::appStoreSearch), std::nullopt);
    // An account alone is not a connection: the bucket setting has to parse as well.
    EXPECT_EQ(rig.state(play, HistorySource::playListing), HistoryStatus::notConnected());
    EXPECT_EQ(rig.archive.asked(), 0u);
}

}  // namespace HistoryJobTests
}  // namespace quorvel
