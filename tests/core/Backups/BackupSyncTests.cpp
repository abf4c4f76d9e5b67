/*
 * Exercises the exchange with the backup service from the waiting queue to the stored switch.
 * Finished search pages enter a queue and leave in batches, while the plan of tracked searches,
 * the day marks and the history progress are remembered as database settings, so that a repeated
 * call sends nothing twice. Results fetched from the service come back as observations and runs. A
 * scripted transport records the requests and an in-memory database holds the state. The last
 * tests work on real preference files in a temporary folder and check when the user's consent
 * counts as on, off or not known.
 */
#include "QuorvelCore/Backups/BackupSync.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Backups/BackupSetting.h"
#include "QuorvelCore/Backups/Contributions.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/Version.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RunStore.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Records/Measurement/RunRecords.h"
#include "QuorvelCore/Records/Search/SearchPage.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Vocabulary/UILanguage.h"
#include "support/CapturedStream.h"
#include "support/FileText.h"
#include "support/RecordBuilders.h"
#include "support/ScopedVariable.h"
#include "support/ScriptedTransport.h"
#include "support/TempFolder.h"
#include "support/UnreadablePreferences.h"
#include "support/Values.h"

namespace quorvel {
namespace BackupSyncTests {

using testing::replyStatus;
using testing::replyWith;
using testing::ScopedVariable;
using testing::ScriptedTransport;
using testvalues::at;
using testvalues::day;
using testvalues::thrown;

constexpr const char* host = "backup.keldra.app";

// Ids count up from "1000", so a cut at the wrong end shows in the first id. The total stays 4000
// whatever the count, which keeps it apart from the number of ids.
SearchPage pageOf(size_t count) {
    SearchPage page;
    for (size_t i = 0; i < count; ++i)
        page.ids.push_back(std::to_string(1000 + i));
    page.totalCount = 4000;
    page.spellCorrection = "photos";
    return page;
}

using quorvel::testing::rawMarket;

size_t resultsIn(const HTTPRequest& request) {
    return parseJSON(request.body.value_or("{}")).at("results").size();
}

TEST(BackupContributions, OnlyShareableAppStoreAndPlayPagesCutToTheirCap) {
    Contributions queue;
    const Instant when = at("2024-05-01 09:30:00.000");
    // The first three pages are refused on entry: two for their store, one for the upper-case
    // country. They leave no gap, so the App Store page added fourth is waiting[0].
    queue.add(Market::on(Store::iPad, "us", "en"), "photo", 0, pageOf(5), when);
    queue.add(Market::on(Store::mac, "us", "en"), "photo", 0, pageOf(5), when);
    queue.add(rawMarket(Store::appStore, "US", "en"), "photo", 0, pageOf(5), when);
    queue.add(Market::appStore("us", "en"), "photo", 2, pageOf(300), when);
    queue.add(Market::googlePlay("fr", "fr"), "album", 1, pageOf(50), when);
    const std::vector<BackupResult> waiting = queue.drain();
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0].store, "appStore");
    EXPECT_EQ(waiting[0].term, "photo");
    EXPECT_EQ(waiting[0].country, "us");
    EXPECT_EQ(waiting[0].language, "en");
    EXPECT_EQ(waiting[0].sample, 2);
    EXPECT_EQ(waiting[0].measuredAt, when);
    // The cap depends on the store: 300 ids are cut to 250 for the App Store and 50 to 30 for
    // Google Play. The cut keeps the top of the page and leaves the total at 4000, as the service
    // was told by the store.
    EXPECT_EQ(waiting[0].ids.size(), 250u);
    EXPECT_EQ(waiting[0].ids.front(), "1000");
    EXPECT_EQ(waiting[0].total, 4000);
    EXPECT_EQ(waiting[0].corrected, "photos");
    EXPECT_FALSE(waiting[0].origin);
    EXPECT_EQ(waiting[1].store, "googlePlay");
    EXPECT_EQ(waiting[1].ids.size(), 30u);
    EXPECT_TRUE(queue.drain().empty());
}

TEST(BackupContributions, TheQueueKeepsTheNewest5000AndPutBackGoesFirst) {
    Contributions queue;
    // The bound is inclusive, so 5001 results go in, one more than the queue holds. The one
    // stamped 0 ms falls out and the drained list runs from 1 to 5000 ms.
    for (int64_t i = 0; i <= 5000; ++i)
        queue.add(Market::appStore("us", "en"), "photo", 0, pageOf(1), Instant(std::chrono::milliseconds(i)));
    std::vector<BackupResult> drained = queue.drain();
    ASSERT_EQ(drained.size(), 5000u);
    EXPECT_EQ(drained.front().measuredAt, Instant(std::chrono::milliseconds(1)));

    queue.add(Market::appStore("us", "en"), "late", 0, pageOf(1), at("2024-05-01 10:00:00.000"));
    // The 5000 returned results go in front of "late", which makes 5001. Trimming happens at the
    // front again, so the result of 1 ms is lost rather than the new one.
    queue.putBack(drained);
    const std::vector<BackupResult> waiting = queue.waiting();
    ASSERT_EQ(waiting.size(), 5000u);
    // The oldest returned result made room for the one added meanwhile, which stays last.
    EXPECT_EQ(waiting.front().measuredAt, Instant(std::chrono::milliseconds(2)));
    EXPECT_EQ(waiting.back().term, "late");
}

// Member order matters here: the variable is set before the client is built, and the transport
// must exist before sync is initialised from it. Each test gets a fresh database, queue and
// transport, so settings and counts start empty.
class BackupSyncTest : public ::testing::Test {
  protected:
    ScopedVariable noOverride{BackupClient::hostVariable, std::nullopt};
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    std::optional<std::string> token = "secret-token";
    bool on = true;
    // Token and switch are passed as functions reading the fixture's fields, so a test can change
    // either one after sync is built and the next call sees it.
    BackupSync sync{BackupClient([this] { return token; }, std::string(64, 'c'), transport, Quorvel::version),
                    "Europe/Paris", [this] { return on; }};
    int64_t app = 0;
    int64_t phrase = 0;
    // The fingerprint of the one phrase tracked in SetUp, in the order store, country, language,
    // term. It is what the plan setting holds after a successful send.
    const std::string planLine = "appStore|us|en|photo";

    // Tracks one app on one phrase from 2024-05-10. The store id "111" is what the tests place in
    // the service's id lists, and its position there becomes the rank.
    void SetUp() override {
        TrackedApp tracked;
        tracked.store = Store::appStore;
        tracked.storeID = "111";
        tracked.name = "Photo";
        app = *db->upsert(tracked).id;
        const int64_t conceptID = *db->addConcept("photo").id;
        phrase = *db->addPhrase(conceptID, Market::appStore("us", "en"), "photo").id;
        db->track(app, phrase, day("2024-05-10"));
    }

    // Result i is stamped i milliseconds, so a test can tell from measuredAt which results are
    // still waiting. The results pass through keep, which means that nothing is queued while the
    // switch is off.
    void queue(size_t count) {
        for (size_t i = 0; i < count; ++i)
            sync.keep(Market::appStore("us", "en"), "photo", 0, pageOf(1),
                      Instant(std::chrono::milliseconds(static_cast<int64_t>(i))));
    }

    // Stores a measured rank of 3 for the tracked app and phrase. The source text is the part that
    // matters: it decides whether the day counts as measured by this program.
    void sample(Day d, std::string source) {
        ObservationStore::record(
            *db, quorvel::testing::observationOf(d, app, phrase, 0, ObservationStatus::measured(3),
                                                 at("2024-05-12 09:00:00.000"), std::move(source)));
    }

    // Shortens each request to its method and the text after the last slash, such as "PUT plan",
    // so that the order of calls can be compared as a list.
    std::vector<std::string> methods() const {
        std::vector<std::string> sent;
        for (const HTTPRequest& request : transport->sent())
            sent.push_back(request.method + " " + request.url.substr(request.url.rfind('/') + 1));
        return sent;
    }
};

TEST_F(BackupSyncTest, KeepQueuesOnlyWhileTheSwitchIsOn) {
    on = false;
    queue(3);
    EXPECT_TRUE(sync.contributions->waiting().empty());
    on = true;
    // The count is 3 and not 6: results offered while the switch was off are dropped, not held
    // until it is turned on.
    queue(3);
    EXPECT_EQ(sync.contributions->waiting().size(), 3u);
}

TEST_F(BackupSyncTest, ShareSendsBatchesOf500AndPutsARefusedBatchBack) {
    sync.share();
    EXPECT_EQ(transport->sends(), 0u);

    // 1200 results would make batches of 500, 500 and 200. The first is accepted, the second is
    // refused and stops the loop, so the third is never tried.
    queue(1200);
    transport->script(host, {replyStatus(200), replyStatus(503)});
    const auto failure = thrown<BackupClient::Failure>([&] { sync.share(); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(*failure, BackupClient::Failure::refused(503));
    const std::vector<HTTPRequest> sent = transport->sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(resultsIn(sent[0]), 500u);
    EXPECT_EQ(resultsIn(sent[1]), 500u);
    const std::vector<BackupResult> waiting = sync.contributions->waiting();
    // The 500 refused results return in front of the 200 not yet sent, which makes 700. The front
    // is stamped 500 ms because results 0 to 499 were accepted and must not be sent again.
    ASSERT_EQ(waiting.size(), 700u);
    EXPECT_EQ(waiting.front().measuredAt, Instant(std::chrono::milliseconds(500)));

    // One scripted reply serves both requests that follow, as sent() goes from 2 to 4 entries.
    transport->script(host, {replyStatus(200)});
    sync.share();
    const std::vector<HTTPRequest> again = transport->sent();
    ASSERT_EQ(again.size(), 4u);
    EXPECT_EQ(resultsIn(again[2]), 500u);
    EXPECT_EQ(resultsIn(again[3]), 200u);
    EXPECT_TRUE(sync.contributions->waiting().empty());
}

// Two settings decide whether the plan is due: the fingerprint last sent and the day it was sent.
// A difference in either one is enough, so an unchanged plan is still repeated on the next day.
TEST_F(BackupSyncTest, ThePlanGoesOutOncePerDayUnlessItChanges) {
    transport->script(host, {replyStatus(200)});
    const std::vector<TrackingRow> rows = db->trackings();
    sync.sendPlanIfChanged(rows, *db, day("2024-05-12"));
    EXPECT_EQ(SettingStore::setting(*db, BackupSync::planKey), planLine);
    EXPECT_EQ(SettingStore::setting(*db, BackupSync::planDayKey), "2024-05-12");
    sync.sendPlanIfChanged(rows, *db, day("2024-05-12"));
    EXPECT_EQ(transport->sends(), 1u);
    sync.sendPlanIfChanged(rows, *db, day("2024-05-13"));
    EXPECT_EQ(transport->sends(), 2u);
    // A changed plan goes out the same day, even an empty one.
    sync.sendPlanIfChanged({}, *db, day("2024-05-13"));
    EXPECT_EQ(transport->sends(), 3u);
    EXPECT_EQ(parseJSON(*transport->sent()[2].body).at("searches"), JSON::array());
    EXPECT_EQ(SettingStore::setting(*db, BackupSync::planKey), "");
}

// Both settings are written after the service has accepted the plan. If they were written first, a
// refused plan would look sent and wait until the next day or the next change.
TEST_F(BackupSyncTest, AFailedPlanSendChangesNoSetting) {
    transport->script(host, {replyStatus(500)});
    EXPECT_TRUE(thrown<BackupClient::Failure>(
        [&] { sync.sendPlanIfChanged(db->trackings(), *db, day("2024-05-12")); }));
    EXPECT_FALSE(SettingStore::setting(*db, BackupSync::planKey));
    EXPECT_FALSE(SettingStore::setting(*db, BackupSync::planDayKey));
}

TEST_F(BackupSyncTest, TheSwitchOffWithdrawsThePlanOnce) {
    on = false;
    transport->script(host, {replyStatus(200)});
    sync.afterRuns(day("2024-05-12"), *db);  // nothing was ever sent
    // The stored "off" marks a plan already withdrawn. Together with the missing setting before
    // it, this gives the two states in which a switch turned off has nothing to take back.
    SettingStore::setSetting(*db, BackupSync::planKey, BackupSync::planOff);
    sync.afterRuns(day("2024-05-12"), *db);
    EXPECT_EQ(transport->sends(), 0u);

    // A stored fingerprint means that the service still holds a plan. The first call sends an
    // empty one and stores "off", so the call for the next day stays silent: a withdrawal is not
    // repeated daily as a plan is.
    SettingStore::setSetting(*db, BackupSync::planKey, planLine);
    // These two results do not reach the queue, since the switch is off, and so the withdrawal is
    // the sole request.
    queue(2);
    sync.afterRuns(day("2024-05-12"), *db);
    sync.afterRuns(day("2024-05-13"), *db);
    const std::vector<HTTPRequest> sent = transport->sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "PUT");
    EXPECT_EQ(parseJSON(*sent[0].body).at("searches"), JSON::array());
    EXPECT_EQ(SettingStore::setting(*db, BackupSync::planKey), "off");

    // Turned on again: the stored "off" differs from the plan, which goes out in full.
    on = true;
    sync.afterRuns(day("2024-05-13"), *db);
    EXPECT_EQ(SettingStore::setting(*db, BackupSync::planKey), planLine);
}

// A switch that is not known (its file does not read, or it was written off for the user) sends
// nothing and withdraws nothing: the plan sent before stays. Only the user's own "off" withdraws it.
TEST_F(BackupSyncTest, ASwitchNotKnownNeitherSendsNorWithdrawsThePlan) {
    std::optional<bool> known;
    // This provider returns an optional, which gives the switch a third state: empty means not
    // known. It holds known by reference, so the later assignment changes the answer of the same
    // object.
    const BackupSync unknown{
        BackupClient([this] { return token; }, std::string(64, 'c'), transport, Quorvel::version),
        "Europe/Paris", [&known] { return known; }};
    transport->script(host, {replyStatus(200)});
    SettingStore::setSetting(*db, BackupSync::planKey, planLine);
    // With the switch on, this sample would make the day due for a measured mark. Together with
    // the stored plan it gives afterRuns something to send or withdraw, so zero requests is a real
    // result.
    sample(day("2024-05-12"), "appstore-native");
    unknown.keep(Market::appStore("us", "en"), "photo", 0, pageOf(1), Instant(std::chrono::milliseconds(1)));
    unknown.afterRuns(day("2024-05-12"), *db);
    EXPECT_EQ(unknown.takeMissed({day("2024-05-11")}, db->trackings(), *db, Calendar::utc()), 0);
    EXPECT_EQ(unknown.importHistory(*db, Calendar::utc(), day("2024-05-12")), 0);
    EXPECT_EQ(transport->sends(), 0u);
    EXPECT_EQ(SettingStore::setting(*db, BackupSync::planKey), planLine);
    EXPECT_TRUE(unknown.contributions->waiting().empty());

    // A definite "off" on the same object now withdraws the plan, which shows that the earlier
    // silence came from the unknown state and not from the setup.
    known = false;
    unknown.afterRuns(day("2024-05-12"), *db);
    EXPECT_EQ(transport->sends(), 1u);
    EXPECT_EQ(SettingStore::setting(*db, BackupSync::planKey), BackupSync::planOff);
}

TEST_F(BackupSyncTest, AfterRunsMarksOnlyADayWithOwnSamples) {
    transport->script(host, {replyStatus(200)});
    // A sample with this source does not count as the program's own, so the plan goes out but the
    // day is not reported as measured.
    sample(day("2024-05-12"), "appstore-native-backup");
    sync.afterRuns(day("2024-05-12"), *db);
    EXPECT_EQ(methods(), std::vector<std::string>{"PUT plan"});
    EXPECT_FALSE(SettingStore::setting(*db, BackupSync::measuredKey));

    sample(day("2024-05-13"), "appstore-native");
    // Now all three steps have work, and their order is fixed: plan, then waiting results, then
    // the measured mark. The mark is the fourth request overall, hence sent()[3] below.
    queue(1);
    sync.afterRuns(day("2024-05-13"), *db);
    EXPECT_EQ(methods(),
              (std::vector<std::string>{"PUT plan", "PUT plan", "POST contribute", "POST measured"}));
    EXPECT_EQ(parseJSON(*transport->sent()[3].body).at("day"), "2024-05-13");
    EXPECT_EQ(SettingStore::setting(*db, BackupSync::measuredKey), "2024-05-13");

    // The same day again: the plan was sent today, nothing waits, the day is marked.
    sync.afterRuns(day("2024-05-13"), *db);
    EXPECT_EQ(transport->sends(), 4u);
}

TEST_F(BackupSyncTest, AFailedPlanSendStopsAfterRunsAndIsLoggedWithoutTheToken) {
    transport->script(host, {replyStatus(401)});
    queue(1);
    sample(day("2024-05-13"), "appstore-native");
    CapturedStream errors(STDERR_FILENO);
    // The call does not throw although the service refuses the plan. The refusal ends the steps
    // that follow, so the queued result stays for a later run and the day is not marked.
    sync.afterRuns(day("2024-05-13"), *db);
    const std::string logged = errors.text();
    EXPECT_EQ(transport->sends(), 1u);
    EXPECT_EQ(sync.contributions->waiting().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(logged.rfind("Backup: ", 0), 0u) << logged;
    EXPECT_EQ(logged.find("secret-token"), std::string::npos);
}

// Having no token is an ordinary state and not a failure: all three entry points do nothing and
// return quietly, even with an own sample that would otherwise be reported.
TEST_F(BackupSyncTest, WithoutATokenNothingIsSentAndNothingLogged) {
    token = std::nullopt;
    sample(day("2024-05-13"), "appstore-native");
    CapturedStream errors(STDERR_FILENO);
    sync.afterRuns(day("2024-05-13"), *db);
    EXPECT_EQ(sync.takeMissed({day("2024-05-11")}, db->trackings(), *db, Calendar::utc()), 0);
    EXPECT_EQ(sync.importHistory(*db, Calendar::utc(), day("2024-05-13")), 0);
    EXPECT_EQ(errors.text(), "");
    EXPECT_EQ(transport->sends(), 0u);
}

TEST_F(BackupSyncTest, AStoredTokenThatCannotBeReadIsLoggedOnceAndRaisesADailyNotice) {
    // The token function throws instead of returning nothing, which separates a damaged token from
    // a missing one. The missing one stays silent; this one has to be told to the user.
    BackupSync damaged{
        BackupClient([]() -> std::optional<std::string> { throw BackupClient::Failure::unreadableToken(); },
                     std::string(64, 'c'), transport, Quorvel::version),
        "Europe/Paris", [this] { return on; }};
    sample(day("2024-05-13"), "appstore-native");
    CapturedStream errors(STDERR_FILENO);
    // The texts checked below are in English, so the language is fixed while they are made,
    // whatever the language of the machine.
    Strings::scoped.withValue(UILanguage::en, [&] {
        damaged.afterRuns(day("2024-05-13"), *db);
        damaged.afterRuns(day("2024-05-13"), *db);
        EXPECT_EQ(damaged.takeMissed({day("2024-05-11")}, db->trackings(), *db, Calendar::utc()), 0);
        EXPECT_EQ(damaged.importHistory(*db, Calendar::utc(), day("2024-05-13")), 0);
        damaged.afterRuns(day("2024-05-14"), *db);
    });
    // Five calls over two days leave a single line, so the log notice is held back for as long as
    // this object lives and not just for the day.
    EXPECT_EQ(errors.text(),
              "Backup: the backup service’s stored token can’t be read, so the service isn’t used\n");
    EXPECT_EQ(transport->sends(), 0u);
    // The alert has a daily rhythm instead: the two runs on 2024-05-13 leave one alert, and
    // 2024-05-14 gets its own.
    for (const char* d : {"2024-05-13", "2024-05-14"}) {
        const std::vector<Alert> alerts = AlertStore::alerts(*db, day(d));
        ASSERT_EQ(alerts.size(), 1u) << d;
        EXPECT_EQ(alerts[0].kind, AlertKind::dataNotKept);
        EXPECT_EQ(alerts[0].subject, BackupSync::tokenSubject);
        EXPECT_EQ(alerts[0].message,
                  "The backup service’s stored token can’t be read, so missed days aren’t "
                  "taken back from the service.");
    }
}

TEST_F(BackupSyncTest, TakeMissedWritesTheServiceResultsOfTheMissedDays) {
    on = false;
    EXPECT_EQ(sync.takeMissed({day("2024-05-11")}, db->trackings(), *db, Calendar::utc()), 0);
    EXPECT_EQ(transport->sends(), 0u);

    on = true;
    const std::string result = R"({"store":"appStore","term":"photo","country":"us","language":"en",)"
                               R"("measuredAt":"2024-05-11T09:00:00Z","sample":0,"ids":["5","111"]})";
    transport->script(host, {replyWith(R"({"results":[)" + result + "]}")});
    // The days are passed newest first, yet the request runs from the earliest to the latest,
    // 2024-05-11 to 2024-05-12. The answer holds a result for the first of them, so the count is
    // 1.
    EXPECT_EQ(sync.takeMissed({day("2024-05-12"), day("2024-05-11")}, db->trackings(), *db, Calendar::utc()),
              1);
    const std::vector<HTTPRequest> sent = transport->sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].url.find("&from=2024-05-11&to=2024-05-12"), std::string::npos);
    EXPECT_EQ(sent[0].url.find("search="), std::string::npos);
    const std::vector<RankObservation> written = ObservationStore::observations(*db, day("2024-05-11"));
    ASSERT_EQ(written.size(), 1u);
    // The list is "5", "111", and the tracked app has the store id "111", so it ranks second. A
    // run is written for the day along with the observation.
    EXPECT_EQ(written[0].status, ObservationStatus::measured(2));
    EXPECT_EQ(RunStore::runs(*db, day("2024-05-11")).size(), 1u);
}

TEST_F(BackupSyncTest, HistoryStaysPendingUntilACompleteAnswer) {
    // The result is dated 2024-05-05, five days before tracking began, and is still taken: history
    // reaches back beyond the tracking date.
    const std::string result = R"({"store":"appStore","term":"photo","country":"us","language":"en",)"
                               R"("measuredAt":"2024-05-05T09:00:00Z","sample":0,"ids":["111"]})";
    // The first reply answers the plan, which goes out before the history is asked for. The second
    // carries a result but says it is not complete; the third has no such field and counts as
    // complete.
    transport->script(host,
                      {replyStatus(200), replyWith(R"({"results":[)" + result + R"(],"complete":false})"),
                       replyWith(R"({"results":[)" + result + "]}")});
    EXPECT_EQ(sync.importHistory(*db, Calendar::utc(), day("2024-05-12")), 1);
    // The result of an incomplete answer is kept, but the row is not marked done. Marking it here
    // would lose whatever the service had not yet delivered.
    EXPECT_FALSE(SettingStore::setting(*db, BackupSync::historyKey));
    const std::vector<HTTPRequest> sent = transport->sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].method, "PUT");
    // The range is 365 days ending on the day before the given one: 2024-05-12 gives 2023-05-13 to
    // 2024-05-11. The search is the plan line with each bar encoded as %7C.
    EXPECT_NE(sent[1].url.find("&from=2023-05-13&to=2024-05-11&search=appStore%7Cus%7Cen%7Cphoto"),
              std::string::npos);

    // Asked again; this answer is complete, and the day result is there already.
    EXPECT_EQ(sync.importHistory(*db, Calendar::utc(), day("2024-05-12")), 0);
    EXPECT_EQ(transport->sends(), 3u);
    // A finished row is recorded as app id, bar, phrase id, so progress belongs to the pair and
    // not to the phrase alone.
    EXPECT_EQ(SettingStore::setting(*db, BackupSync::historyKey),
              std::to_string(app) + "|" + std::to_string(phrase));

    // Every row done: no request at all, not even the plan.
    EXPECT_EQ(sync.importHistory(*db, Calendar::utc(), day("2024-05-13")), 0);
    EXPECT_EQ(transport->sends(), 3u);
}

// Both variables point into the temporary folder, so the tests neither read nor change the real
// preferences of whoever runs them. The folder is declared first because the other two take its
// path, and it is destroyed last.
class BackupSettingTest : public ::testing::Test {
  protected:
    TempFolder folder;
    ScopedVariable config{"XDG_CONFIG_HOME", folder.path().string()};
    ScopedVariable home{"HOME", folder.path().string()};
};

TEST_F(BackupSettingTest, OnUnlessTheStoredValueIsOtherThanOne) {
    const std::string& domain = LanguageChoice::domain();
    EXPECT_TRUE(BackupSetting::enabled());
    BackupSetting::set(false);
    EXPECT_EQ(Linux::string(BackupSetting::key, domain), "0");
    EXPECT_FALSE(BackupSetting::enabled());
    BackupSetting::set(true);
    EXPECT_EQ(Linux::string(BackupSetting::key, domain), "1");
    EXPECT_TRUE(BackupSetting::enabled());
    // Written past BackupSetting::set, which stores "0" or "1", to show how foreign text is read.
    Linux::set(BackupSetting::key, std::string("yes"), domain);
    EXPECT_FALSE(BackupSetting::enabled());
}

// Only the text "1" is on: a value written by hand as a JSON false or 0 is off, and so is a key
// written twice with two values, which is named among the switches reset until the user sets it.
// Another program's change keeps each as it reads; a key written twice is then stored off.
TEST_F(BackupSettingTest, AnyValueButTheTextOneIsOffAndAKeyGivenTwiceIsReset) {
    // One whole preferences file, with the answers expected from enabled() and wasReset(). A case
    // can be off without being reset: a single odd value is simply off, while two that disagree
    // are a conflict.
    struct Case {
        const char* file;
        bool on;
        bool reset;
    };
    const std::vector<Case> cases = {
        {R"({"backup.enabled":"1","language":"fr"})", true, false},
        {R"({"backup.enabled":false,"language":"fr"})", false, false},
        {R"({"backup.enabled":0,"language":"fr"})", false, false},
        {R"({"backup.enabled":1,"language":"fr"})", false, false},
        {R"({"backup.enabled":true,"language":"fr"})", false, false},
        {R"({"backup.enabled":null,"language":"fr"})", false, false},
        {R"({"backup.enabled":"on","language":"fr"})", false, false},
        {R"({"backup.enabled":"1","language":"fr","backup.enabled":"1"})", true, false},
        {R"({"backup.enabled":"0","language":"fr","backup.enabled":"1"})", false, true},
        {R"({"backup.enabled":"1","language":"fr","backup.enabled":false})", false, true},
        // The same name, spelled with an escape.
        {R"({"backup.enabled":"0","language":"fr","backup\u002eenabled":"1"})", false, true},
        {R"({"backup\u002eenabled":"1","language":"fr","backup.enabled":"0"})", false, true},
        {R"({"backup.enabled":"1","language":"fr","\u0062ackup.enabled":"1"})", true, false},
        // The list of the switches reset, given twice: a switch either names is reset.
        {R"({"backup.enabled":"1","preferences.switchesReset":"backup.enabled","language":"fr",)"
         R"("preferences\u002eswitchesReset":""})",
         false, true},
    };
    const std::string& domain = LanguageChoice::domain();
    const std::filesystem::path file = Linux::preferencesFile(domain);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.file);
        testfiles::write(file, each.file);
        EXPECT_EQ(BackupSetting::enabled(), each.on);
        // The flag is worked out from the text as it stands, before any program has rewritten the
        // file.
        EXPECT_EQ(BackupSetting::wasReset(), each.reset);
        // Written off for the user, it is not known to be the user's "off".
        EXPECT_EQ(BackupSetting::read(), each.reset ? std::nullopt : std::optional<bool>(each.on));
        EXPECT_EQ(testfiles::text(file), each.file) << "a read writes nothing";
        // Another program's change.
        Linux::set("health.agentReport", std::string("{}"), domain);
        EXPECT_EQ(BackupSetting::enabled(), each.on);
        EXPECT_EQ(BackupSetting::wasReset(), each.reset);
        const JSON stored = parseJSON(testfiles::text(file));
        EXPECT_EQ(stored.at("language"), "fr");
        // What was read as a conflict is now stored plainly: a single "0", with the key named in
        // the reset list. Without that name the "0" would look like the user's own choice and
        // withdraw the plan.
        if (each.reset) {
            EXPECT_EQ(stored.at(std::string(BackupSetting::key)), "0");
            EXPECT_EQ(stored.at(std::string(Linux::switchesResetKey)), std::string(BackupSetting::key));
        }
        // Set by the user: on, and no longer named.
        BackupSetting::set(true);
        EXPECT_TRUE(BackupSetting::enabled());
        EXPECT_FALSE(BackupSetting::wasReset());
        EXPECT_EQ(Linux::string(Linux::switchesResetKey, domain), std::nullopt);
        std::filesystem::remove(file);
    }
}

// The switch is the user's consent to send: a file that is there but does not read may hold "0", so
// it counts as off. Only no file, or a file that reads without the key, mean on.
TEST_F(BackupSettingTest, AFileThatCannotBeReadIsNeverConsent) {
    const std::filesystem::path file = Linux::preferencesFile(LanguageChoice::domain());
    EXPECT_TRUE(BackupSetting::enabled()) << "no file";
    // The programs never write a file of no bytes or of one line feed: either is a cut write.
    testfiles::write(file, "");
    EXPECT_FALSE(BackupSetting::enabled()) << "a file of 0 bytes";
    testfiles::write(file, "\n");
    EXPECT_FALSE(BackupSetting::enabled()) << "a file of one line feed";
    testfiles::write(file, R"({"language":"fr"})");
    EXPECT_TRUE(BackupSetting::enabled()) << "no key";
    // Both values are tried because "1" is the telling one: a reader that picked it out of a
    // damaged file would take it as consent.
    for (const char* stored : {"0", "1"}) {
        const std::string good = std::string(R"({"backup.enabled":")") + stored + R"(","language":"fr"})";
        for (const auto& unreadable : quorvel::testing::UnreadablePreferences::cases()) {
            unreadable.damage(file, good);
            EXPECT_FALSE(BackupSetting::enabled()) << unreadable.what << ", stored " << stored;
            EXPECT_EQ(BackupSetting::read(), std::nullopt) << unreadable.what << ", stored " << stored;
            // With the good text back, the stored value counts again at once, so reading the
            // damaged file neither changed it nor left a remembered answer.
            quorvel::testing::UnreadablePreferences::restore(file, good);
            EXPECT_EQ(BackupSetting::enabled(), std::string(stored) == "1") << unreadable.what;
            EXPECT_EQ(BackupSetting::read(), std::optional<bool>(std::string(stored) == "1"))
                << unreadable.what;
        }
    }
}

// A damaged file is started anew at the next change of any program: the switch keeps the value the
// damaged text still shows, else (none, two different ones, or one that does not read) it is written
// off and said to have been reset until it is set.
TEST_F(BackupSettingTest, AStartAnewKeepsTheSwitchTheDamagedFileShowsElseWritesItOff) {
    // Holds the damaged text, the value stored once the file is started anew, and whether the
    // switch is then named as reset. A kept "0" without a reset is the user's own; with one it is
    // the fallback.
    struct Case {
        const char* damaged;
        const char* kept;
        bool reset;
    };
    // A value counts when its string is complete, even if the text breaks off later: "0" with its
    // closing quote is kept, "0 without it is not. The key's name inside another string, as in x,
    // is no key. Damage in some other value leaves a readable "1" in force.
    const std::vector<Case> cases = {
        {R"({"language":"fr","backup.enabled":"0")", "0", false},
        {"{\"backup.enabled\" :\n \"1\", \"language\":", "1", false},
        {R"({"backup.enabled":"1","x":1,"backup.enabled":"0",)", "0", true},
        {R"({"backup.enabled":"0","x":1,"backup.enabled":"1",)", "0", true},
        {R"({"backup.enabled":"1","x":1,"backup.enabled":"1",)", "1", false},
        {R"({"backup.enabled":"1","x":1,"backup\u002eenabled":"0",)", "0", true},
        {R"({"backup\u002eenabled":"0","x":1,"backup.enabled":"1",)", "0", true},
        {R"({"x":"\"backup.enabled\":\"1\"","backup\u002eenabled":"0","y":)", "0", false},
        {R"({"backup.enabled":"0)", "0", true},
        // A value of the switch that does not read beside a "1" is one that differs.
        {R"({"language":"fr","backup.enabled":"0\ud800","backup.enabled":"1")", "0", true},
        {R"({"language":"fr","backup.enabled":"0\x","backup.enabled":"1"})", "0", true},
        {R"({"backup.enabled":"1","x":1,"backup.enabled":"1)", "0", true},
        {R"({"backup.enabled":false,"x":1,"backup.enabled":"1",)", "0", true},
        {R"({"backup.enabled":"1","x":"\ud800",)", "1", false},
        {"", "0", true},
        {"\n", "0", true},
        {R"({"language":"fr")", "0", true},
        {"\x01\x7f not JSON at all", "0", true},
    };
    const std::string& domain = LanguageChoice::domain();
    const std::filesystem::path file = Linux::preferencesFile(domain);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.damaged);
        // Both files are removed so that the copy checked below comes from this case and not from
        // the one before.
        std::filesystem::remove(file);
        std::filesystem::remove(file.string() + ".unreadable");
        testfiles::write(file, each.damaged);
        // Another program's change: the agent's report mark, say.
        Linux::set("health.agentReport", std::string("{}"), domain);
        EXPECT_TRUE(std::filesystem::exists(file.string() + ".unreadable"));
        // The old text is kept unchanged beside the new file, so nothing the user had in it is
        // lost.
        EXPECT_EQ(testfiles::text(file.string() + ".unreadable"), each.damaged);
        EXPECT_EQ(Linux::string(BackupSetting::key, domain), each.kept);
        EXPECT_EQ(BackupSetting::enabled(), std::string(each.kept) == "1");
        EXPECT_EQ(BackupSetting::wasReset(), each.reset);
        // The change that set off the new start must itself be stored, not just the switch saved
        // from the old text.
        EXPECT_EQ(Linux::string("health.agentReport", domain), "{}");
        BackupSetting::set(true);
        EXPECT_FALSE(BackupSetting::wasReset());
        EXPECT_EQ(Linux::string(Linux::switchesResetKey, domain), std::nullopt);
    }
    // A change of the switch itself over a damaged file is what the user chose.
    testfiles::write(file, "not json");
    BackupSetting::set(true);
    EXPECT_TRUE(BackupSetting::enabled());
    EXPECT_FALSE(BackupSetting::wasReset());
}

}  // namespace BackupSyncTests
}  // namespace quorvel
