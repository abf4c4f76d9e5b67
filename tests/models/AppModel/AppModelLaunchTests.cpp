// Refresh, icons, the agent's units, the health check and measuring now, over a private home with the
// fake systemctl first on PATH.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "QuorvelCore/Agent/MeasuringHealth.h"
#include "QuorvelCore/Backups/BackupClient.h"
#include "QuorvelCore/Backups/BackupSetting.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RatingStore.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/GooglePlay/PlayServiceAccount.h"
#include "QuorvelCore/Records/Common/Concept.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Records/Listings/RatingReading.h"
#include "QuorvelCore/Runtime/LaunchAgent.h"
#include "QuorvelCore/Secrets/Keychain.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/Toolbar.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/PageReads.h"
#include "QuorvelModels/Keywords/KeywordNotesModel.h"
#include "QuorvelModels/NextSteps/NextStepsModel.h"
#include "QuorvelModels/Reviews/ReviewsModel.h"
#include "QuorvelModels/Screens/Screens.h"
#include "support/AppModelRig.h"
#include "support/FakeSystemctl.h"
#include "support/FileText.h"
#include "support/MainAwait.h"
#include "support/ScopedVariable.h"
#include "support/ScriptedTransport.h"
#include "support/TempFolder.h"
#include "support/WaitLimit.h"

namespace fs = std::filesystem;

namespace AppModelLaunchTests {

using namespace quorvel;
using namespace std::chrono_literals;
using quorvel::testing::ScopedVariable;

using testfiles::lines;
using testfiles::writeProgram;

// Fixture for the tests that deal with systemd. It puts a fake systemctl ahead of the real one on
// PATH, and lets each test build its own models with model() and drive them from the test thread
// through runUntil() and await().
class AppModelLaunch : public ::testing::Test {
  protected:
    // The first variables are cleared so that a value in the developer's own shell cannot choose a
    // page, a store or a special mode. The old PATH is kept after bin(), since the scripts still
    // need the ordinary programs.
    AppModelLaunch()
        : snapshot_("QUORVEL_SNAPSHOT", std::nullopt),
          perf_("QUORVEL_PERF", std::nullopt),
          open_("QUORVEL_OPEN", std::nullopt),
          storeChoice_("QUORVEL_STORE", std::nullopt),
          path_("PATH",
                bin().string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")) {
        // Each test makes its models itself, once the fake systemctl and agent are in place.
        rig.model.reset();
        quorvel::testing::installSystemctl(bin());
        writeProgram(programs() / "quorvel-agent", "#!/bin/sh\nexit 0\n");
        BackupSetting::set(false);  // the history import asks no backup service
    }
    // The work a test started off the main thread reads the environment: it ends before the data
    // folder's variable below is put back.
    ~AppModelLaunch() override { quorvel::testing::settleOnMain(queue); }

    fs::path bin() const { return tools_.path() / "bin"; }
    fs::path programs() const { return tools_.path() / "programs"; }
    // The user units folder inside the rig's home. Tests look here for the timer file to tell
    // whether a schedule was really installed.
    fs::path units() const { return rig.folder.path() / "config" / "systemd" / "user"; }
    // The command lines the fake systemctl has written down, one per call. Tests compare its
    // length, or search it, to learn what systemd was asked.
    std::vector<std::string> calls() const { return lines(testfiles::text(bin() / "calls")); }
    // Prepares a reply for the fake systemctl, which keeps its files beside itself in bin(). A
    // file called "state-" plus a unit's name holds what it says about that unit, and can be
    // replaced in the middle of a test.
    void answer(const std::string& file, const std::string& text) const {
        testfiles::write(bin() / file, text);
    }

    // A model over the rig's home (in the data folder of the moment), or over what `open` opens.
    std::shared_ptr<AppModel> model(const AppModel::RuntimeOpener& open = nullptr) {
        return rig.another(open);
    }
    // Runs the main queue until the condition holds or the limit passes, and returns whether it
    // held. Main-thread work moves forward only while the queue runs, so a plain sleep would wait
    // in vain.
    bool runUntil(const std::function<bool()>& done,
                  MainQueue::Duration limit = quorvel::testing::waitLimit) {
        return queue.runUntil(done, limit);
    }
    // Lets a test call a coroutine as if it were an ordinary function: the task is started on the
    // main queue, and the queue is run until the result has arrived.
    template <typename T>
    T await(MainTask<T> task) {
        std::optional<T> result;
        // The task and the place for its result are parameters, not captures. A coroutine keeps
        // its parameters in its own frame, whereas captures would live in the lambda object. The
        // reference stays valid because await() is still on the stack while the queue runs.
        auto wrapper = [](MainTask<T> inner, std::optional<T>& out) -> MainTask<void> {
            out = co_await std::move(inner);
        };
        startOnMain(queue, wrapper(std::move(task), result));
        EXPECT_TRUE(runUntil([&] { return result.has_value(); }));
        return std::move(*result);
    }
    // The same for a task without a value: a flag, set after the inner task has ended, takes the
    // place of the optional result.
    void await(MainTask<void> task) {
        bool done = false;
        auto wrapper = [](MainTask<void> inner, bool& out) -> MainTask<void> {
            co_await std::move(inner);
            out = true;
        };
        startOnMain(queue, wrapper(std::move(task), done));
        EXPECT_TRUE(runUntil([&] { return done; }));
    }

    // The fake systemctl and the agent's programs, apart from the home the rig makes.
    TempFolder tools_{"keldra-launch-tools"};
    // Members are built in the order they are declared, and path_ calls bin(), which reads tools_.
    // Moving tools_ below this line would make it use a folder that does not exist yet.
    ScopedVariable snapshot_, perf_, open_, storeChoice_, path_;
    // Health checks and history imports that a test does not wait for may still be off the main
    // thread when it ends: the rig's queue waits for them, and goes before the home, the fake
    // systemctl and the variables they use.
    // Every request answered 404 here, the connectivity probe's before a run included: online, and
    // nothing reaches the internet.
    std::shared_ptr<quorvel::testing::ScriptedTransport> network =
        std::make_shared<quorvel::testing::ScriptedTransport>();
    quorvel::testing::LiveAppModelRig rig{
        network, nullptr, "keldra-launch",
        AppModel::AgentSite{BuildKind::release, programs() / "quorvel-server"}};
    MainQueue& queue = rig.queue;
    // The data folder in the rig's data home, where it is not a moved copy and the agent is on.
    ScopedVariable moved_{"QUORVEL_DATA_DIR", std::nullopt};
};

// An opener for model() that fails as a broken disk would. The model is still made but has no
// runtime, which lets tests check what each action does without a database.
Runtime noDatabase() {
    throw std::runtime_error("disk I/O error");
}

// An app record not yet stored, so it has no id. Tests go on with the copy that upsert() returns,
// whose id is filled in.
TrackedApp app(Store store, std::string storeID, std::string name, bool mine) {
    TrackedApp made;
    made.store = store;
    made.storeID = std::move(storeID);
    made.name = std::move(name);
    made.isMine = mine;
    return made;
}

TEST_F(AppModelLaunch, RefreshGroupsProductsCountsPhrasesPerMarketAndShowsTheDailyTime) {
    auto shown = model();
    ASSERT_TRUE(shown->runtime());
    const QuorvelDatabase& db = *shown->runtime()->db;
    // "Notes: quick" joins the product "Notes", since the part from the colon on is left out of
    // the product's name. The three own apps become one product across three stores.
    const TrackedApp phone = db.upsert(app(Store::appStore, "111", "Notes: quick", true));
    const TrackedApp tablet = db.upsert(app(Store::iPad, "111", "Notes", true));
    const TrackedApp play = db.upsert(app(Store::googlePlay, "com.notes", "Notes", true));
    // Same name but not the user's own, so it forms the second product, "watched|Notes", instead
    // of joining the first.
    const TrackedApp rival = db.upsert(app(Store::appStore, "222", "Notes", false));
    const Concept idea = db.addConcept("kw");
    const Phrase iosFr = db.addPhrase(*idea.id, Market::appStore("fr", "fr"), "kw");
    const Phrase iosBe = db.addPhrase(*idea.id, Market::appStore("be", "fr"), "kw");
    const Phrase ipadFr = db.addPhrase(*idea.id, Market::on(Store::iPad, "fr", "fr"), "kw");
    const Day day = shown->runtime()->today();
    // One phrase in two countries on the phone and one on the tablet: the own product has 2 + 1 =
    // 3, and the rival's single phrase gives 1.
    db.track(*phone.id, {*iosFr.id, *iosBe.id}, day);
    db.track(*tablet.id, *ipadFr.id, day);
    db.track(*rival.id, *iosFr.id, day);
    // Installed at hour 7, minute 5, which the model must read back from the units and show with
    // leading zeros as "07:05".
    LaunchAgent::install(programs() / "quorvel-agent", 7, 5, rig.folder.path() / "logs");

    await(shown->refresh());
    const std::vector<Product>& products = shown->products.untracked();
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(products[0].id, "mine|Notes");
    EXPECT_EQ(products[0].ios, phone);
    EXPECT_EQ(products[0].ipad, tablet);
    EXPECT_EQ(products[0].android, play);
    EXPECT_EQ(products[1].id, "watched|Notes");
    // "ios:fr|kw", "ios:be|kw" and "ipad:fr|kw" count apart.
    EXPECT_EQ(shown->phraseCounts.untracked(),
              (std::map<std::string, int64_t>{{"mine|Notes", 3}, {"watched|Notes", 1}}));
    // Counted by app id this time. The Google Play app tracks nothing and so has no entry at all,
    // not a zero.
    EXPECT_EQ(shown->appPhraseCounts.untracked(),
              (std::map<int64_t, int64_t>{{*phone.id, 2}, {*tablet.id, 1}, {*rival.id, 1}}));
    EXPECT_EQ(shown->trackedMarkets.untracked().at(*phone.id).size(), 2u);
    EXPECT_EQ(shown->dailyTime.untracked(), "07:05");
    // No page was chosen before the refresh, so it picks the today page of the first product and
    // remembers that product as the last one shown.
    EXPECT_EQ(shown->page.untracked(), Page::today("mine|Notes"));
    EXPECT_EQ(shown->lastProductID.untracked(), "mine|Notes");
    EXPECT_TRUE(shown->shownDay.untracked());
    EXPECT_FALSE(shown->problems.untracked().contains("apps"));
    // The refresh ends with the shown page loaded and the competitors worked out.
    ASSERT_TRUE(shown->today());
    EXPECT_EQ(shown->today()->app.id, phone.id);
    EXPECT_EQ(shown->owners.untracked(), shown->appCompetitors.untracked().owners);
    EXPECT_TRUE(shown->experiments.untracked().empty());
    EXPECT_TRUE(shown->storeAccounts.untracked().empty());
}

// Two things are needed before Google Play counts as an account store: the service account in the
// keychain and the bucket's name in the settings. They are added one after the other, with the
// result checked at each step.
TEST_F(AppModelLaunch, GooglePlayIsAnAccountStoreOnlyWithItsReportsBucket) {
    auto shown = model();
    const QuorvelDatabase& db = *shown->runtime()->db;
    EXPECT_TRUE(AppModel::accountStores(db).empty());
    Keychain::set("{}", PlayServiceAccount::account);
    EXPECT_TRUE(AppModel::accountStores(db).empty());  // no bucket
    SettingStore::setSetting(db, "history.play.bucket", "");
    EXPECT_TRUE(AppModel::accountStores(db).empty());
    SettingStore::setSetting(db, "history.play.bucket", "pubsite_prod_1");
    EXPECT_EQ(AppModel::accountStores(db), std::set<Store>{Store::googlePlay});
    // The refresh publishes the same answer on the model, so the pages need not ask the database
    // themselves.
    await(shown->refresh());
    EXPECT_EQ(shown->storeAccounts.untracked(), std::set<Store>{Store::googlePlay});
}

// Each case gives the two start variables and the page and store they should lead to. The opening
// text is cut at "|" and empty pieces are dropped; "|reglages||x|" leaves "reglages" and "x", two
// pieces, and two are what is needed for it to be followed.
TEST_F(AppModelLaunch, StartPageChoosesTheFirstOwnProductOrItsLaunchPlan) {
    const struct {
        std::string what;
        bool mineUnreleased;
        std::optional<std::string> open, store;
        std::optional<Page> page;
        Store shownStore;
    } cases[] = {
        {"own product first, even with a higher id", false, std::nullopt, std::nullopt,
         Page::today("mine|Own"), Store::appStore},
        {"all own apps unreleased", true, std::nullopt, std::nullopt, Page::launchPlan(), Store::appStore},
        {"settings", false, "reglages|x", "android", Page::settings(), Store::googlePlay},
        {"empty pieces dropped", false, "|reglages||x|", std::nullopt, Page::settings(), Store::appStore},
        {"one piece is ignored", false, "reglages", "ANDROID", Page::today("mine|Own"), Store::appStore},
        {"three pieces are ignored", false, "reglages|a|b", "ios", Page::today("mine|Own"), Store::appStore},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder data;
        // Every case gets a data folder of its own, so the database starts empty and the ids and
        // the remembered product of one case cannot reach the next.
        ScopedVariable moved("QUORVEL_DATA_DIR", (data.path() / "data").string());
        ScopedVariable open("QUORVEL_OPEN", c.open);
        ScopedVariable store("QUORVEL_STORE", c.store);
        auto shown = model();
        const QuorvelDatabase& db = *shown->runtime()->db;
        // The rival is stored first and gets the lower id. If the start page went by id alone, it
        // would be chosen instead of the user's product.
        db.upsert(app(Store::appStore, "2", "Rival", false));
        const TrackedApp own = db.upsert(app(Store::appStore, "draft-7", "Own", true));
        // "Own" is the sole app the user owns here, so marking it unreleased leaves no released
        // own product to show and the launch plan opens instead.
        if (c.mineUnreleased)
            StoreAppStore::setUnreleased(db, *own.id, true);
        await(shown->refresh());
        EXPECT_EQ(shown->page.untracked(), c.page);
        EXPECT_EQ(shown->store.untracked(), c.shownStore);
        // The last product is remembered in every case, also when the page opened is the settings
        // or the launch plan and does not name a product.
        EXPECT_EQ(shown->lastProductID.untracked(), "mine|Own");
    }
}

// With two pieces, "pays" followed by a country opens that market's page, and any other word is
// taken as a phrase to look up in the country that follows it.
TEST_F(AppModelLaunch, StartPageOpensTheCountryOrKeywordTheEnvironmentNames) {
    const struct {
        std::optional<std::string> open;
        std::optional<std::string> country;  // of the market page opened
        bool keyword;                        // the keyword page of "running shoes" in us
    } cases[] = {
        {"pays|fr", "fr", false},
        {"|pays|fr|", "fr", false},
        {"running shoes|us", std::nullopt, true},
        {"running shoes|fr", std::nullopt, false},  // no such phrase there: the today page stays
        {"", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.open.value_or("(none)"));
        TempFolder data;
        ScopedVariable moved("QUORVEL_DATA_DIR", (data.path() / "data").string());
        ScopedVariable open("QUORVEL_OPEN", c.open);
        auto shown = model();
        const QuorvelDatabase& db = *shown->runtime()->db;
        const TrackedApp own = db.upsert(app(Store::appStore, "8", "Own", true));
        const Concept idea = db.addConcept("running shoes");
        // The phrase exists for the us market alone. That makes "running shoes|fr" a lookup that
        // finds nothing, though the words themselves are known.
        const Phrase phrase =
            db.addPhrase(*idea.id, Market::make(Store::appStore, "us", "en"), "running shoes");
        db.track(*own.id, *phrase.id, Day{2026, 12, 1});
        await(shown->refresh());
        // The today page is the answer unless the case names something that can be opened. Ids are
        // known only after the rows are stored, so the expected page is built here and not in the
        // table.
        std::optional<Page> expected = Page::today("mine|Own");
        if (c.country)
            expected = Page::market(*own.id, *c.country);
        if (c.keyword)
            expected = Page::keyword(*own.id, *phrase.id);
        EXPECT_EQ(shown->page.untracked(), expected);
    }
}

// Goes through three states of one model: no products and no page, then a watched product as the
// only choice, then a page the user picked, which a later refresh must leave alone.
TEST_F(AppModelLaunch, NoProductsChooseNoPageAndAShownPageIsKept) {
    ScopedVariable moved("QUORVEL_DATA_DIR", (rig.folder.path() / "copy").string());
    auto shown = model();
    await(shown->refresh());
    EXPECT_FALSE(shown->page.untracked());
    shown->runtime()->db->upsert(app(Store::appStore, "2", "Rival", false));
    await(shown->refresh());
    EXPECT_EQ(shown->page.untracked(), Page::today("watched|Rival"));
    shown->page = Page::apps();
    await(shown->refresh());
    EXPECT_EQ(shown->page.untracked(), Page::apps());
}

TEST_F(AppModelLaunch, IconsVersionMovesOnlyWhenTheFolderCountChanges) {
    auto shown = model();
    const fs::path icons = shown->runtime()->paths.root / "icons";
    shown->noteIcons();
    // The first count already moves the version from 0 to 1, although no icon has been added by
    // the test: there was no earlier count to compare with.
    EXPECT_EQ(shown->iconsVersion.untracked(), 1);
    shown->noteIcons();
    EXPECT_EQ(shown->iconsVersion.untracked(), 1);
    // Two files appear between two counts, yet the version goes up by one. It numbers the changes
    // that were noticed, not the icons.
    testfiles::write(icons / "a.png", "a");
    testfiles::write(icons / ".hidden", "b");
    shown->noteIcons();
    EXPECT_EQ(shown->iconsVersion.untracked(), 2);
    fs::remove(icons / "a.png");
    testfiles::write(icons / "c.png", "c");
    shown->noteIcons();
    EXPECT_EQ(shown->iconsVersion.untracked(), 2);  // one in, one out: same count
    ASSERT_TRUE(shown->icons());
    EXPECT_EQ(shown->icons()->directory, icons);

    // Without a runtime there is no icons folder. The three calls must return without effect, so
    // the version stays at its starting 0.
    auto none = model(noDatabase);
    none->noteIcons();
    none->fetchIcons();
    none->fillFaces();
    EXPECT_EQ(none->iconsVersion.untracked(), 0);
    EXPECT_FALSE(none->icons());
}

TEST_F(AppModelLaunch, FetchIconsCountsTheFolderWhenItEnds) {
    auto shown = model();
    shown->fetchIcons();  // nothing is wanted: no request goes out
    // The step from 0 to 1 comes from the count made at the end of the fetch, which happens even
    // when there was nothing to download.
    EXPECT_TRUE(runUntil([&] { return shown->iconsVersion.untracked() == 1; }));
}

// Follows one model through a refused time, a valid one and a missing agent, checking both the
// outcome returned to the caller and the problem kept for the pages.
TEST_F(AppModelLaunch, ApplyScheduleInstallsTheUnitsOrRecordsTheProblem) {
    auto shown = model();
    // Hour 24 is outside a day's 0 to 23, so the install fails and leaves a reason to show.
    AppModel::Outcome failed = await(shown->applySchedule(24, 0));
    EXPECT_FALSE(failed.succeeded);
    EXPECT_TRUE(failed.message.starts_with("Couldn\u2019t set it: ")) << failed.message;
    // The strip on every page names what could not be set; the reason is the same.
    const std::string reason = failed.message.substr(std::string("Couldn\u2019t set it: ").size());
    EXPECT_EQ(shown->problems.untracked().at("schedule"),
              "Couldn\u2019t set the daily measurement: " + reason);
    EXPECT_FALSE(fs::exists(units() / LaunchAgent::timerName()));

    // Five past midnight tests the lowest hour and the padding: 0 and 5 must give "00:05" in the
    // notice and "00:05:00" in the timer. Success also removes the problem left by the failed
    // attempt.
    AppModel::Outcome done = await(shown->applySchedule(0, 5));
    EXPECT_EQ(done, (AppModel::Outcome{Strings::Notice::dailyAt("00:05"), true}));
    EXPECT_FALSE(shown->problems.untracked().contains("schedule"));
    EXPECT_NE(testfiles::text(units() / LaunchAgent::timerName()).find("OnCalendar=*-*-* 00:05:00"),
              std::string::npos);

    AppModel::Outcome none = await(model(noDatabase)->applySchedule(9, 7));
    EXPECT_EQ(none, (AppModel::Outcome{Strings::Notice::noDatabase(), false}));
    fs::remove(programs() / "quorvel-agent");
    // With its program gone the agent cannot be scheduled, and the outcome says so in its own
    // words instead of using the general failure message.
    EXPECT_EQ(await(shown->applySchedule(9, 7)), (AppModel::Outcome{Strings::Notice::agentMissing(), false}));
    EXPECT_FALSE(shown->agentExecutable());
}

TEST_F(AppModelLaunch, RetryInstallsTheStandardTimeAfterAFailure) {
    auto shown = model();
    (void)await(shown->applySchedule(24, 0));
    ASSERT_TRUE(shown->problems.untracked().contains("schedule"));
    // The retry does not try 24:00 again. No valid schedule has been installed, so it falls back
    // on the standard one.
    await(shown->retryProblems());
    EXPECT_FALSE(shown->problems.untracked().contains("schedule"));
    EXPECT_EQ(LaunchAgent::installedSchedule(), LaunchAgent::Schedule::standard());
}

TEST_F(AppModelLaunch, LaunchInstallsAtTheStandardTimeAndRepairsAtTheUsersOwn) {
    auto shown = model();
    shown->launch();
    // Two results are awaited because the install and the systemd check finish in their own time;
    // looking after the first alone could find the other still open.
    EXPECT_TRUE(runUntil([&] { return LaunchAgent::installedSchedule().has_value() && shown->launchd; }));
    EXPECT_EQ(LaunchAgent::installed(),
              (LaunchAgent::Installed{(programs() / "quorvel-agent").string(), {9, 7}}));
    EXPECT_FALSE(shown->offersMove.untracked());

    // Another program at 06:30 is repaired at 06:30.
    LaunchAgent::install(rig.folder.path() / "old" / "quorvel-agent", 6, 30, rig.folder.path() / "logs");
    auto again = model();
    again->launch();
    // Units are on disk from the start here, so waiting for an installed schedule would end at
    // once. The change of program is the sign that the repair has happened.
    EXPECT_TRUE(runUntil([&] {
        auto installed = LaunchAgent::installed();
        return installed && installed->program == (programs() / "quorvel-agent").string();
    }));
    EXPECT_EQ(LaunchAgent::installedSchedule(), (LaunchAgent::Schedule{6, 30}));
}

TEST_F(AppModelLaunch, SnapshotOrPerfSwitchTheAgentOff) {
    for (const char* name : {"QUORVEL_SNAPSHOT", "QUORVEL_PERF"}) {
        SCOPED_TRACE(name);
        ScopedVariable off(name, "");
        auto shown = model();
        shown->setUpAtLaunch();
        await(shown->checkBackground(true));
        // Work still off the main thread could call systemctl later, so it is waited for before
        // the test looks at what was called.
        quorvel::testing::settleOnMain(queue);
        // The fake writes this file when it is called, so its absence means that neither the setup
        // nor the forced check reached systemd.
        EXPECT_FALSE(fs::exists(bin() / "calls"));
        EXPECT_FALSE(shown->launchd);
    }
}

// The limit is strict: 300 seconds after the last check is still too early, 301 is due, and a
// model that has not checked yet is due at once.
TEST_F(AppModelLaunch, TheHealthCheckAsksSystemdOnlyAfterMoreThan300Seconds) {
    const Instant now = quorvel::now();
    EXPECT_TRUE(AppModel::systemCheckDue(std::nullopt, now));
    EXPECT_FALSE(AppModel::systemCheckDue(now - 200s, now));
    EXPECT_FALSE(AppModel::systemCheckDue(now - 300s, now));
    EXPECT_TRUE(AppModel::systemCheckDue(now - 301s, now));

    auto shown = model();
    await(shown->checkBackground(false));  // nothing read yet: asks
    ASSERT_TRUE(shown->launchd);
    ASSERT_TRUE(shown->lastBackgroundCheck);
    // No units were installed in this home, and the check turns that into the matching problem.
    EXPECT_EQ(shown->measuringProblem().untracked()->kind, MeasuringProblem::Kind::notInstalled());
    const size_t asked = calls().size();
    // This call follows well within 300 seconds, so the earlier answer is kept and the number of
    // systemctl calls must not grow.
    await(shown->checkBackground(false));
    EXPECT_EQ(calls().size(), asked);
}

TEST_F(AppModelLaunch, MeasureNowTwiceStartsOneRunAndTellsOfAHeldLock) {
    ScopedVariable moved("QUORVEL_DATA_DIR", (rig.folder.path() / "copy").string());
    auto shown = model();
    const int held = ::open(shown->runtime()->paths.lock().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    // The test plays the part of another run by holding the measuring lock. flock() ties a lock to
    // the opened file, so the model's own open of the same path is refused even within one
    // process.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    shown->measureNow();
    // The flag is set before measureNow() returns, without running the queue. That is what lets
    // the second call see a run under way and do nothing.
    EXPECT_TRUE(shown->measuring.untracked());
    shown->measureNow();  // one run at a time
    EXPECT_TRUE(runUntil([&] { return !shown->measuring.untracked(); }));
    EXPECT_EQ(shown->notice.untracked(), Strings::Toolbar::alreadyMeasuring());
    EXPECT_EQ(shown->notice.untracked(), "A measurement is already running: its results fill in as it goes.");
    // A run already going on is told as a notice. It does not count as a failure, since its
    // results will arrive anyway.
    EXPECT_FALSE(shown->failure.untracked());
    EXPECT_FALSE(fs::exists(bin() / "calls"));  // a copied data folder never asks systemd
    ::close(held);

    auto none = model(noDatabase);
    none->measureNow();
    EXPECT_FALSE(none->measuring.untracked());
}

// Offline, Measure Now says so at once: no run starts here or in the background.
TEST_F(AppModelLaunch, MeasureNowOfflineSaysSoAtOnceAndStartsNoRun) {
    // Replaces the usual 404 for every host with a lost connection, so the probe made before a run
    // finds the machine offline.
    network->script(quorvel::testing::ScriptedTransport::anyHost,
                    {quorvel::testing::replyFailure(TransportError::Code::notConnectedToInternet)});
    auto shown = model();
    LaunchAgent::install(programs() / "quorvel-agent", 9, 7, rig.folder.path() / "logs");
    // Installing the units may have called systemctl, so the record is emptied to leave just the
    // calls that measureNow() causes.
    testfiles::write(bin() / "calls", "");
    shown->measureNow();
    EXPECT_TRUE(shown->measuring.untracked());
    EXPECT_TRUE(runUntil([&] { return !shown->measuring.untracked(); }));
    EXPECT_EQ(shown->failure.untracked(), Strings::Toolbar::measuredOffline());
    for (const std::string& call : calls())
        EXPECT_EQ(call.find("start"), std::string::npos) << call;  // systemd was not asked to run it
    // Without this check the loop below would also pass if no request had gone out. Together they
    // show that the probe was sent and that nothing else followed it.
    ASSERT_FALSE(network->sent().empty());
    for (const HTTPRequest& request : network->sent())
        EXPECT_EQ(request.host(), StoreHosts::connectivityCheck) << request.url;
}

TEST_F(AppModelLaunch, ABackgroundRunThatExitsNonZeroIsReported) {
    auto shown = model();
    LaunchAgent::install(programs() / "quorvel-agent", 9, 7, rig.folder.path() / "logs");
    const std::string service = "state-" + LaunchAgent::serviceName();
    // The state before the run: an earlier run, started at stamp 100, that ended well. The later
    // answer has stamp 200 and status 1, so the two can be told apart as different runs.
    answer(service, "ActiveState=inactive\nExecMainStatus=0\nExecMainStartTimestampMonotonic=100\n");
    testfiles::write(bin() / "calls", "");
    shown->measureNow();
    // The reply is changed only after this notice is up. Changed sooner, the failed state could be
    // taken for the one from before the start.
    ASSERT_TRUE(
        runUntil([&] { return shown->notice.untracked() == Strings::Toolbar::measuringInBackground(); }));
    // The run the kickstart queued has ended with status 1 by the first look.
    answer(service, "ActiveState=inactive\nExecMainStatus=1\nExecMainStartTimestampMonotonic=200\n");
    EXPECT_TRUE(runUntil([&] { return !shown->measuring.untracked() && shown->failure.untracked(); },
                         quorvel::testing::waitLimit));
    EXPECT_EQ(shown->failure.untracked(), Strings::Notice::backgroundFailed());
    const std::vector<std::string> asked = calls();
    // With --no-block systemctl returns as soon as the job is queued, so the result has to be
    // learned from the unit's state afterwards.
    EXPECT_NE(std::find(asked.begin(), asked.end(), "--user start --no-block " + LaunchAgent::serviceName()),
              asked.end());
}

// The count of tracking rows decides whether an import is started: a count different from the last
// one asked for starts it, the same count does not, and a call during an import is ignored
// altogether.
TEST_F(AppModelLaunch, HistoryIsAskedForOncePerCountOfTrackingRows) {
    auto shown = model();
    shown->takeHistory(3);
    // Both values are set before takeHistory() returns, so they can be checked without running the
    // queue.
    EXPECT_EQ(shown->historyAskedFor, 3);
    EXPECT_TRUE(shown->historyRunning);
    shown->takeHistory(4);  // an import is under way: this count is not remembered
    EXPECT_EQ(shown->historyAskedFor, 3);
    EXPECT_TRUE(runUntil([&] { return !shown->historyRunning; }));
    // The 4 from the call made during the import was not kept, so 3 is still the count to compare
    // with.
    shown->takeHistory(3);
    EXPECT_FALSE(shown->historyRunning);  // the same count starts nothing
    shown->takeHistory(2);                // fewer rows ask again
    EXPECT_EQ(shown->historyAskedFor, 2);
    EXPECT_TRUE(runUntil([&] { return !shown->historyRunning; }));

    ScopedVariable moved("QUORVEL_DATA_DIR", (rig.folder.path() / "copy").string());
    auto copy = model();
    // With the data folder moved, neither the refresh nor the direct call asks for history, so the
    // remembered count stays unset.
    await(copy->refresh());
    copy->takeHistory(1);
    EXPECT_FALSE(copy->historyAskedFor);
    EXPECT_FALSE(model(noDatabase)->historyAskedFor);
}

// The site's address depends on the interface language, with French under a path of its own.
// withValue() sets the language for the length of the call, so the two checks do not affect each
// other.
TEST_F(AppModelLaunch, DownloadAndUpdateOpenTheWebSiteInTheInterfaceLanguage) {
    EXPECT_EQ(Strings::scoped.withValue(UILanguage::en, [] { return AppModel::homePage(); }),
              "https://keldra.app/");
    EXPECT_EQ(Strings::scoped.withValue(UILanguage::fr, [] { return AppModel::homePage(); }),
              "https://keldra.app/fr/");

    const fs::path opened = rig.folder.path() / "opened.txt";
    writeProgram(bin() / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened.string() + "'\n");
    auto shown = model();
    Strings::scoped.withValue(UILanguage::en, [&] {
        shown->downloadAgain();
        shown->update();
    });
    // The opener runs as a separate program, so the file may not be there yet or may hold one
    // line. The test waits until both calls have been written down.
    EXPECT_TRUE(runUntil([&] { return fs::exists(opened) && lines(testfiles::text(opened)).size() == 2; },
                         quorvel::testing::waitLimit));
    EXPECT_EQ(lines(testfiles::text(opened)),
              (std::vector<std::string>{"https://keldra.app/", "https://keldra.app/"}));
}

TEST_F(AppModelLaunch, AnAgentThatCannotMeasureMakesTheRunHereWithoutAskingSystemd) {
    auto shown = model();
    LaunchAgent::install(programs() / "quorvel-agent", 9, 7, rig.folder.path() / "logs");
    testfiles::write(bin() / "calls", "");
    // Units on disk that systemd does not have loaded.
    MeasuringFacts facts;
    // The installed program is the expected one and exists, and nothing here says that systemd has
    // the timer loaded. That rules out a wrong or missing program and leaves "not loaded" as the
    // problem.
    facts.installedProgram = facts.expectedProgram = (programs() / "quorvel-agent").string();
    facts.programExists = true;
    facts.now = quorvel::now();
    // The problem is set directly instead of through checkBackground(), so the result does not
    // depend on what the fake systemctl would answer.
    shown->measuringProblem() = MeasuringHealth::problem(facts);
    ASSERT_EQ(shown->measuringProblem().untracked()->kind, MeasuringProblem::Kind::notLoaded());
    const int held = ::open(shown->runtime()->paths.lock().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    // The held lock proves where the run took place: the notice about a running measurement comes
    // from a run made in this process, and it ends the run before anything is measured.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    shown->measureNow();
    EXPECT_TRUE(runUntil([&] { return !shown->measuring.untracked(); }));
    EXPECT_EQ(shown->notice.untracked(), Strings::Toolbar::alreadyMeasuring());
    for (const std::string& call : calls())
        EXPECT_FALSE(call.starts_with("--user start")) << call;
    ::close(held);
}

// Breaks first the trackings and then the apps, then repairs both, with a refresh after each step.
// The two failures share the "apps" entry but leave different data behind.
TEST_F(AppModelLaunch, AFailedReadOfTheAppsOrTrackingsIsTheAppsProblemUntilAReadSucceeds) {
    ScopedVariable moved("QUORVEL_DATA_DIR", (rig.folder.path() / "copy").string());
    auto shown = model();
    const QuorvelDatabase& db = *shown->runtime()->db;
    const TrackedApp own = db.upsert(app(Store::appStore, "1", "Own", true));
    const Concept idea = db.addConcept("kw");
    db.track(*own.id, *db.addPhrase(*idea.id, Market::appStore("fr", "fr"), "kw").id,
             shown->runtime()->today());
    await(shown->refresh());
    ASSERT_EQ(shown->phraseCounts.untracked().at("mine|Own"), 1);
    const std::string failedPrefix = Strings::Notice::readFailed("");

    // Each statement goes through a connection of its own to the same file, changing the rows
    // behind the model's back. The model learns of it at its next read.
    auto sql = [&](const std::string& statement) {
        SQLiteConnection::open(shown->runtime()->paths.database(), SQLiteConnection::Mode::readWrite)
            .executeScript(statement);
    };
    // Trackings that cannot be read: no counts this time, the page still reloads.
    sql("UPDATE market SET store = 'bogus';");
    await(shown->refresh());
    // The products were read well and stay listed, so the own product has a 0 in place of its
    // earlier 1. The counts by app have no entries at all.
    EXPECT_EQ(shown->phraseCounts.untracked().at("mine|Own"), 0);
    EXPECT_TRUE(shown->appPhraseCounts.untracked().empty());
    EXPECT_TRUE(shown->problems.untracked().at("apps").starts_with(failedPrefix));

    // Apps that cannot be read: the products stay as they were.
    sql("UPDATE market SET store = 'ios'; UPDATE app SET store = 'bogus';");
    await(shown->refresh());
    // The market row is valid again and the app row is now the unreadable one, so the refresh has
    // no new list to show and keeps the old one.
    ASSERT_EQ(shown->products.untracked().size(), 1u);
    EXPECT_EQ(shown->products.untracked()[0].id, "mine|Own");
    // Still the 0 from the refresh before, though the trackings themselves could be read again:
    // the counts are not worked out anew when the apps are missing.
    EXPECT_EQ(shown->phraseCounts.untracked().at("mine|Own"), 0);
    EXPECT_TRUE(shown->problems.untracked().at("apps").starts_with(failedPrefix));

    sql("UPDATE app SET store = 'ios';");
    await(shown->refresh());
    // One read that succeeds is enough to remove the problem and bring the count back to 1;
    // nothing has to be reset by hand.
    EXPECT_FALSE(shown->problems.untracked().contains("apps"));
    EXPECT_EQ(shown->phraseCounts.untracked().at("mine|Own"), 1);
}

// Checks the order in which a refresh fills the model, by watching one value from each part and
// writing down which changes first.
TEST_F(AppModelLaunch, RefreshEndsWithTheNotesThePageTheNextStepsAndTheRatings) {
    auto shown = model();
    const QuorvelDatabase& db = *shown->runtime()->db;
    const TrackedApp own = db.upsert(app(Store::appStore, "1", "Own", true));
    const Concept idea = db.addConcept("kw");
    const Day day = shown->runtime()->today();
    db.track(*own.id, *db.addPhrase(*idea.id, Market::appStore("fr", "fr"), "kw").id, day);
    // A stored rating gives the ratings something to change to. A value that stayed equal would
    // not notify, and its name would be absent from the list.
    RatingStore::keepRating(db, *own.id, "fr", RatingReading{day, 4.5, 120, true});
    shown->page = Page::today("mine|Own");  // nothing is loaded before the products are known

    std::vector<std::string> order;
    // The name is copied into the callback because the parameter is gone by the time the value
    // changes, while the list is taken by reference so that the four watches share it.
    auto watch = [&order](std::string name, std::function<void()> reads) {
        Observation::track(reads, [&order, name] { order.push_back(name); });
    };
    watch("notes", [&] { (void)shown->notes()->notes.get(); });
    watch("page", [&] { (void)shown->pageReads().todayRead.get(); });
    watch("next steps", [&] { (void)shown->nextSteps().report.get(); });
    watch("ratings", [&] { (void)shown->reviews().ratings.get(); });
    await(shown->refresh());
    // Each name appears once and in this place. Moving a step of the refresh, or loading a part
    // twice before another, would show here.
    EXPECT_EQ(order, (std::vector<std::string>{"notes", "page", "next steps", "ratings"}));
}

TEST_F(AppModelLaunch, AnImportedHistoryReloadsTheShownPageWithoutARefresh) {
    // Any host set from outside is cleared, so requests go to the built-in backup host, the one
    // the replies below are scripted for.
    ScopedVariable backupHost(BackupClient::hostVariable, std::nullopt);
    auto transport = std::make_shared<quorvel::testing::ScriptedTransport>();
    auto shown = model(quorvel::testing::liveRuntimeOpener(transport, nullptr));
    const QuorvelDatabase& db = *shown->runtime()->db;
    const TrackedApp own = db.upsert(app(Store::appStore, "1", "Own", true));
    const Concept idea = db.addConcept("kw");
    const Day today = shown->runtime()->today();
    db.track(*own.id, *db.addPhrase(*idea.id, Market::appStore("fr", "fr"), "kw").id, today);
    await(shown->refresh());  // backups are off: its import brings nothing
    // The refresh may have started an import of its own. While that runs, a further takeHistory()
    // is ignored, so it has to end before the real one is asked for.
    ASSERT_TRUE(runUntil([&] { return !shown->historyRunning; }));
    ASSERT_EQ(shown->page.untracked(), Page::today("mine|Own"));

    BackupSetting::set(true);
    Keychain::set("secret-token", RuntimeSettings::backupTokenAccount);
    // One reading taken three days ago for the phrase, country and language that are tracked, with
    // the app's own store id "1" in its list. It matches the stored rows, so there is history to
    // bring in.
    const std::string result =
        R"({"store":"appStore","term":"kw","country":"fr","language":"fr","measuredAt":")" +
        today.adding(-3).string() + R"(T09:00:00Z","sample":0,"ids":["1"]})";
    // Replies are handed out in order: a bare success for the first request, then the one that
    // carries the reading.
    transport->script(
        std::string(BackupClient::backupHost),
        {quorvel::testing::replyStatus(200), quorvel::testing::replyWith(R"({"results":[)" + result + "]}")});
    // A refresh would count the icon files again first.
    testfiles::write(shown->runtime()->icons().directory / "ios-1", "icon");
    // The new icon file is there but not yet counted. If the version is the same at the end, no
    // refresh took place along the way.
    const int64_t icons = shown->iconsVersion.untracked();
    // The page's problems notify only when they change, so the reload shows in the load count.
    const int64_t runs = shown->loadRun();
    // One row is tracked, so 2 differs from the count the refresh asked with and a new import
    // begins.
    shown->takeHistory(2);
    // Both conditions are needed: the load count shows that the page was read again, and the flag
    // shows that the import has ended, so nothing is still changing when the checks below run.
    ASSERT_TRUE(runUntil([&] { return shown->loadRun() > runs && !shown->historyRunning; }));
    EXPECT_FALSE(shown->historyRunning);
    EXPECT_EQ(shown->iconsVersion.untracked(), icons);
    EXPECT_FALSE(transport->sent().empty());
}

}  // namespace AppModelLaunchTests
