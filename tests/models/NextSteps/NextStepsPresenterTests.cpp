// The to-do page's view of the app in view, whole, and the page's actions judged against the page as
// it stands when they arrive.
#include "QuorvelModels/NextSteps/NextStepsPresenter.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Strings/Lists.h"
#include "QuorvelCore/Strings/Steps.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/ToDo.h"
#include "QuorvelModels/Glyphs/StoreSegments+Logo.h"
#include "QuorvelModels/NextSteps/NextStepsModel.h"
#include "support/AppModelRig.h"
#include "support/MainAwait.h"
#include "support/ModelHandle.h"
#include "support/ServerRig.h"
#include "support/TempFolder.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using testing::AppModelRig;
using testvalues::day;

// One product with two apps: id 1 on the App Store and id 2 on Google Play. The model's store
// picks which of them is in view, so a step of the other app shows up only in the "elsewhere"
// count.
struct ToDoRig : AppModelRig {
    TrackedApp phone{1, Store::appStore, "11111", "Pocket Ledger", true};
    TrackedApp play{2, Store::googlePlay, "com.ledger", "Pocket Ledger", true};

    ToDoRig() {
        // Products, page and store are set before settling, so the page's own load has run by the
        // time the setting below is written. The order matters: a commit made before that first
        // report would leave its key unread, and the next commit, whatever it was, would replace
        // the report a test installed.
        handle().products = {testing::product("Pocket Ledger", true, {phone, play})};
        handle().page = Page::nextSteps();
        handle().store = Store::appStore;
        settle();
        // The first report's key is read only once a commit came after it; from then on a commit that
        // moves none of the data mark's figures (a dismissal) keeps the reports the tests install.
        SettingStore::setSetting(db(), "tests.after-the-first-report", "1");
        EXPECT_TRUE(testing::awaitOnMain(queue, handle().nextSteps().refresh()));
    }
    // Every step is about "timer" in the United States. The 7 in the market reading is the phrase
    // id, which comes back as "keywordPhrase" and in the keyword page's address. The track target
    // is what makes the row's Track button available.
    static NextStep near(std::string id, const TrackedApp& app) {
        NextStep step(std::move(id), NextStep::Kind::nearTop10, app, "timer", {"us"});
        step.markets = {MarketReading("us", 7)};
        step.track = {TrackTarget{"timer", "timer", Market::appStore("us", "en")}};
        return step;
    }
    // Only the day and the steps are overwritten; other fields a test set on the shaped report,
    // such as its scans or measured days, are kept. The fixed day makes dates predictable: a step
    // put aside on 2025-03-10 is hidden until 2025-03-24.
    void show(std::vector<NextStep> steps, NextStepsReport shaped = {}) {
        shaped.day = day("2025-03-10");
        shaped.steps = std::move(steps);
        handle().nextSteps().install(std::move(shaped));
    }
    // The presenter's result is dereferenced unchecked, so this may be called only while the model
    // is on the to-do page; on another page there is no value.
    JSON view() { return JSON(*NextStepsPresenter::present(*model)); }
};

// The rig starts on the to-do page, so the page change alone is what leaves the presenter without
// a value.
TEST(NextStepsPresenter, NothingOffTheToDoPage) {
    ToDoRig rig;
    rig.handle().page = Page::settings();
    EXPECT_FALSE(NextStepsPresenter::present(*rig.model));
}

// The report does hold a step, but it belongs to the App Store app, so with no app in view the
// count is 0 and nothing is listed under "elsewhere". The whole view is compared, so a key too
// many, such as "appID" or "order", fails the test as well.
TEST(NextStepsPresenter, WithNoAppInViewThePageHasItsTitlesOnly) {
    ToDoRig rig;
    rig.show({ToDoRig::near("n1", rig.phone)});
    rig.handle().store = Store::mac;  // the product has no Mac app
    rig.settle();
    // The intro is spliced in through dump(), which adds the quotes and escapes the text, so that
    // the joined string still parses as JSON.
    EXPECT_EQ(rig.view(), JSON::parse(R"({
        "page": {"headline": "To Do", "count": 0,
                 "intro": )" + JSON(Strings::ToDo::intro()).dump() +
                                      R"(, "loading": false, "elsewhere": [],
                 "changes": {"title": "Changes to Your Listing", "rows": []}},
        "working": "Working",
        "glyphs": {"check": 57730, "caretRight": 57658, "hourglass": 58040, "eyeSlash": 57892, "question": 58344}})"));
}

TEST(NextStepsPresenter, AWholePageWithARowTheOtherStoresLinkAndTheUndoNotice) {
    ToDoRig rig;
    NextStep row = ToDoRig::near("n1", rig.phone);
    rig.show({row, ToDoRig::near("p1", rig.play)});
    // This step is not in the installed report. The page therefore carries the undo notice while
    // the count stays 1 and no "hidden" line is expected.
    rig.handle().nextSteps().notNow(ToDoRig::near("gone", rig.phone));  // a notice of this app
    const JSON page = rig.view()["page"];
    // The same row built directly from the step and the report's day, as the source of the
    // expected summary and of the number of evidence entries.
    const ToDoChangeRow made = ToDoChangeRow::make(row, day("2025-03-10"), false, false, false);
    JSON expected = JSON::parse(R"({
        "appID": 1, "headline": "1 thing to do for Pocket Ledger", "count": 1,
        "intro": )" + JSON(Strings::ToDo::intro()).dump() +
                                R"(,
        "order": )" + JSON(Strings::Steps::order()).dump() +
                                R"(,
        "loading": false,
        "elsewhere": [{"store": "android", "count": 1, "title": "1 more on Google Play",
                       "help": "Shows this app’s To Do on Google Play.", "glyph": )" +
                                std::to_string(rawValue(StoreSegments::logo(Store::googlePlay))) + R"(}],
        "changes": {"title": "Changes to Your Listing", "detail": "Most useful first, from your measurements.",
                    "rows": []},
        "notice": {"id": "gone", "appID": 1, "text": "Hidden for 14 days.", "undo": "Undo", "serial": 2}})");
    // The evidence and the edit are copied from the page under test, so the comparison fixes their
    // place in the row but not their content. The last check of the test compares the number of
    // evidence entries with the row built directly.
    JSON writtenRow =
        JSON::parse(R"({
        "id": "n1", "glyph": 58492, "hue": "graphite", "legendHue": "graphite",
        "legend": )" +
                    JSON(row.legend()).dump() + R"(, "chips": [{"code": "US", "name": "United States"}],
        "title": )" +
                    JSON(row.title()).dump() + R"(, "summary": )" + JSON(made.summary).dump() + R"(,
        "expanded": false, "evidenceLegend": "What Was Measured", "evidence": )" +
                    JSON(page["changes"]["rows"][0]["evidence"]).dump() + R"(,
        "showAll": )" +
                    JSON(Strings::Lists::showAll(static_cast<int64_t>(made.evidence.size()))).dump() + R"(,
        "showLess": "Show Less", "editLegend": "The Edit", "edit": )" +
                    JSON(page["changes"]["rows"][0]["edit"]).dump() + R"(,
        "track": {"kind": "available", "action": {"title": "Track", "help": )" +
                    JSON(Strings::Steps::trackHelp("timer", "US")).dump() + R"(, "enabled": true}},
        "keyword": {"title": "Keyword Page",
                    "help": "Opens “timer” (United States): its ranks, its top 10, its changes.", "enabled": true},
        "keywordPhrase": 7,
        "notNow": {"title": "Not Now", "help": "Hides this step for 14 days.", "enabled": true},
        "toggle": "Show the Details"})");
    // The literal above leaves "rows" empty; the row has to be added before the comparison.
    expected["changes"]["rows"].push_back(writtenRow);
    EXPECT_EQ(page, expected) << page.dump(2);
    EXPECT_EQ(page["changes"]["rows"][0]["evidence"].size(), made.evidence.size());
}

TEST(NextStepsPresenter, TheNoticeOfAnotherAppsStepAndItsHiddenStepsStayOffThisPage) {
    ToDoRig rig;
    rig.show({ToDoRig::near("n1", rig.phone), ToDoRig::near("p1", rig.play), ToDoRig::near("p2", rig.play)});
    // Index 1 is "p1", a Google Play step, while the App Store app is in view. Of the two Google
    // Play steps one stays open, which gives the "elsewhere" count of 1 below.
    rig.handle().nextSteps().notNow(rig.handle().nextSteps().report.untracked()->steps[1]);
    const JSON page = rig.view()["page"];
    EXPECT_FALSE(page.contains("notice"));
    EXPECT_FALSE(page.contains("hidden"));
    EXPECT_EQ(page["elsewhere"][0]["count"], 1);
    // Going to the other store brings its app into view, and the same notice and hidden step now
    // belong to the page.
    rig.handle().store = Store::googlePlay;
    rig.settle();
    const JSON there = rig.view()["page"];
    EXPECT_EQ(there["notice"]["text"], "Hidden for 14 days.");
    // The report's day plus 14 days: 2025-03-10 gives 2025-03-24, the first day the step is open
    // again.
    EXPECT_EQ(there["hidden"]["text"], "1 step hidden until " + Strings::shortDay(day("2025-03-24")));
    EXPECT_EQ(there["hidden"]["showAgain"], "Show Them Again");
}

TEST(NextStepsPresenter, EmptyAndWaitingTexts) {
    ToDoRig rig;
    // Measured from March 8 to the report's day, March 10, which makes three days with both ends
    // counted. The report is passed by value, so the same one serves for the page without steps
    // and the page with one.
    NextStepsReport young;
    young.firstMeasured = day("2025-03-08");
    young.measuredDays = 3;
    rig.show({}, young);
    JSON page = rig.view()["page"];
    EXPECT_EQ(page["headline"], "Nothing to do for Pocket Ledger");
    EXPECT_FALSE(page.contains("order"));
    EXPECT_FALSE(page["changes"].contains("detail"));
    EXPECT_EQ(page["changes"]["empty"],
              JSON(NextStepsModel::empty(*rig.handle().nextSteps().report.untracked())));
    EXPECT_FALSE(page.contains("waiting"));  // no open step
    rig.show({ToDoRig::near("n1", rig.phone)}, young);
    page = rig.view()["page"];
    // The two dates lie 6 and 13 days after the first measured day, so they are the 7th and the
    // 14th day when March 8 counts as the first.
    EXPECT_EQ(page["waiting"], Strings::Steps::waiting(Strings::shortDay(day("2025-03-14")),
                                                       Strings::shortDay(day("2025-03-21"))));
}

// The button names what is left over: 11 steps less the 10 shown gives "Show 1 More". Once all
// rows are shown the key is absent, not empty.
TEST(NextStepsPresenter, ElevenRowsShowTenUntilShowMore) {
    ToDoRig rig;
    std::vector<NextStep> steps;
    for (int i = 0; i < 11; ++i)
        steps.push_back(ToDoRig::near("n" + std::to_string(i), rig.phone));
    rig.show(steps);
    JSON page = rig.view()["page"];
    EXPECT_EQ(page["changes"]["rows"].size(), 10u);
    EXPECT_EQ(page["changes"]["showMore"], "Show 1 More");
    // An action on the page as a whole, so it goes without a step id and without a country.
    EXPECT_TRUE(NextStepsPresenter::act(*rig.model, "showMore", std::nullopt, std::nullopt));
    page = rig.view()["page"];
    EXPECT_EQ(page["changes"]["rows"].size(), 11u);
    EXPECT_FALSE(page["changes"].contains("showMore"));
}

TEST(NextStepsPresenter, InFrench) {
    ToDoRig rig;
    rig.show({ToDoRig::near("n1", rig.phone)});
    // The texts are made while the page is built, so building it has to happen inside the scoped
    // language. The JSON then holds finished strings and can be compared outside it.
    const JSON page = Strings::scoped.withValue(UILanguage::fr, [&] { return rig.view()["page"]; });
    const auto fr = [](auto text) { return Strings::scoped.withValue(UILanguage::fr, text); };
    EXPECT_EQ(page["headline"], fr([] { return Strings::ToDo::headline(1, "Pocket Ledger"); }));
    // The check before this one would also pass if French fell back to the English text on both
    // sides; this one rules that out. The toggle's check at the end does the same for a row.
    EXPECT_NE(page["headline"], "1 thing to do for Pocket Ledger");
    EXPECT_EQ(page["changes"]["title"], fr([] { return Strings::ToDo::changesTitle(); }));
    EXPECT_EQ(page["changes"]["rows"][0]["notNow"]["title"], fr([] { return Strings::ToDo::notNow(); }));
    EXPECT_EQ(page["changes"]["rows"][0]["chips"][0]["name"], fr([] { return Strings::countryName("us"); }));
    EXPECT_NE(page["changes"]["rows"][0]["toggle"], "Show the Details");
}

// A request to the page and the value that act must return for it; an unset id or country is
// passed on as missing.
struct ActCase {
    const char* action;
    std::optional<std::string> id;
    std::optional<std::string> country;
    bool answered;
};

// A true answer means the action was accepted, not that something changed: "undo" is answered true
// with no notice to take back. An unknown name, a missing or unknown id, and an action that does
// not fit a row are all answered false.
TEST(NextStepsPresenter, ActionsNeedTheirCardOrRowAndTheirRequirement) {
    const ActCase cases[] = {
        {"undo", std::nullopt, std::nullopt, true},  // nothing to undo: still done
        {"showHidden", std::nullopt, std::nullopt, true},
        {"Undo", std::nullopt, std::nullopt, false},    // names are exact
        {"toggle", std::nullopt, std::nullopt, false},  // no id
        {"toggle", "nowhere", std::nullopt, false},
        {"choose", "n1", "us", false},             // a row has no countries to choose
        {"trackCard", "n1", std::nullopt, false},  // rows are tracked with "track"
        {"prepare", "n1", std::nullopt, false},    // no draft
        {"dance", "n1", std::nullopt, false},
        {"toggle", "n1", std::nullopt, true},
    };
    // Each case gets a rig of its own, so an accepted action such as "toggle" cannot change the
    // page the next case is judged against.
    for (const ActCase& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + c.id.value_or("-"));
        ToDoRig rig;
        rig.show({ToDoRig::near("n1", rig.phone)});
        EXPECT_EQ(NextStepsPresenter::act(*rig.model, c.action, c.id, c.country), c.answered);
        rig.settle();
    }
}

TEST(NextStepsPresenter, KeywordOpensThePhraseOverTheProductsTodayPage) {
    ToDoRig rig;
    rig.handle().store = Store::googlePlay;
    rig.settle();
    rig.show({ToDoRig::near("p1", rig.play)});
    ASSERT_TRUE(NextStepsPresenter::act(*rig.model, "keyword", "p1", std::nullopt));
    EXPECT_EQ(rig.handle().store.untracked(), Store::googlePlay);
    // 2 is the id of the Google Play app and 7 the phrase id from the step's market reading. The
    // store stays the one that was in view.
    EXPECT_EQ(rig.handle().page.untracked(), Page::keyword(2, 7));
}

// A store can be chosen only if it is not the one shown and the product has an app there. The
// answers therefore swap after the switch: Google Play is accepted once, then refused because it
// is now in view.
TEST(NextStepsPresenter, StoreLinksSwitchOnlyToAStoreThePageOffers) {
    ToDoRig rig;
    rig.show({ToDoRig::near("n1", rig.phone), ToDoRig::near("p1", rig.play)});
    EXPECT_FALSE(NextStepsPresenter::switchStore(*rig.model, Store::appStore));  // the one shown
    EXPECT_FALSE(NextStepsPresenter::switchStore(*rig.model, Store::mac));
    EXPECT_TRUE(NextStepsPresenter::switchStore(*rig.model, Store::googlePlay));
    rig.settle();
    EXPECT_EQ(rig.handle().store.untracked(), Store::googlePlay);
    EXPECT_FALSE(NextStepsPresenter::switchStore(*rig.model, Store::googlePlay));
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// The section appears when the app has a scanned week, a better-keyword step, or both. The title
// of the empty text depends on whether the week is finished, and with a card there is no empty
// text at all.
TEST(NextStepsPresenter, TheBetterSectionHasTheWeeksSummaryItsCardsOrWhyThereAreNone) {
    struct Case {
        std::string name;
        bool withWeek;
        bool done;
        bool withCard;
        std::optional<std::string> emptyTitle;
    };
    const std::vector<Case> cases = {
        {"a finished week without a card", true, true, false, "No better keyword this week"},
        {"a week under way without a card", true, false, false, "No better keyword so far this week"},
        {"a week with a card", true, false, true, std::nullopt},
        {"a card and no week", false, false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToDoRig rig;
        NextStepsReport report;
        // Both weeks start on 2025-03-09; only the finished one also gets the second date, seven
        // days later.
        const BetterKeywords::Week week(day("2025-03-09"), Store::appStore, c.done,
                                        c.done ? std::optional(day("2025-03-16")) : std::nullopt,
                                        std::nullopt, {}, false);
        // Weeks are kept by app id. Without an entry for the app in view the section's detail is
        // an empty string, even when a card is shown.
        if (c.withWeek)
            report.scans[*rig.phone.id] = week;
        std::vector<NextStep> steps = {ToDoRig::near("n1", rig.phone)};
        if (c.withCard) {
            // The kind is what makes this step a card of the better section; "n1" beside it is of
            // another kind and is not counted among the cards.
            NextStep found("b1", NextStep::Kind::betterKeyword, rig.phone, std::string("money"), {"us"});
            BetterKeywordReading::Market us;
            us.country = "us";
            us.popularity = 42;
            us.searchedOn = day("2025-03-10");
            found.better = BetterKeywordReading{{us}};
            steps.push_back(found);
        }
        rig.show(steps, report);
        const JSON page = rig.view()["page"];
        ASSERT_TRUE(page.contains("better"));
        const JSON& better = page["better"];
        EXPECT_EQ(better["title"], "Better Keywords, Found This Week");
        EXPECT_EQ(better["detail"], c.withWeek ? week.summary() : "");
        EXPECT_EQ(better["cards"].size(), c.withCard ? 1u : 0u);
        if (c.emptyTitle)
            EXPECT_EQ(better["empty"], JSON({{"title", *c.emptyTitle}, {"lines", week.emptyLines()}}));
        else
            EXPECT_FALSE(better.contains("empty"));
        if (c.withCard) {
            EXPECT_EQ(better["cards"][0]["id"], "b1");
        }
    }
    ToDoRig none;
    none.show({ToDoRig::near("n1", none.phone)});
    EXPECT_FALSE(none.view()["page"].contains("better"));  // no week and no better step
}

// Runs through the server with a database on disk, because a second connection has to hold the
// write lock. The same request is sent twice: it fails while the lock is held and succeeds after
// the release, and page and stored setting are checked each time.
TEST(NextStepsPresenter, AStepPutAsideIsAnsweredDoneOnlyOnceItsDismissalIsStored) {
    TempFolder home{"keldra-todo"};
    const DataPaths paths{home.path() / "data", home.path() / "logs"};
    testing::ServerRig server;
    // A short wait for another program's lock, so that a held lock fails the write soon.
    server.start([paths] { return Runtime::live(paths, Calendar::utc(), 0.2); });
    testing::ModelHandle model = server.handle();
    const TrackedApp phone{1, Store::appStore, "11111", "Pocket Ledger", true};
    model.products = {testing::product("Pocket Ledger", true, {phone})};
    model.page = Page::nextSteps();
    model.store = Store::appStore;
    server.serve();
    ASSERT_TRUE(model.runtime());
    model.nextSteps().install(
        NextStepsReport{day("2025-03-10"), {ToDoRig::near("n1", phone), ToDoRig::near("n2", phone)}});
    // Reads the page afresh from the model at each call, so it shows what the last request really
    // changed and not merely what was answered.
    const auto rows = [&] {
        std::vector<std::string> ids;
        for (const ToDoChangeRow& row : NextStepsPresenter::page(model.model).changes.rows)
            ids.push_back(row.id);
        return ids;
    };
    const std::string putAside = R"({"id":5,"method":"stepAct","params":{"action":"notNow","id":"n1"}})";

    // Another program holds the write lock: the dismissal is not stored, and the answer says so.
    std::promise<void> locked, released;
    // The insert takes the write lock, and waiting inside the write keeps the transaction open.
    // The first promise says the lock is held, the second lets the write finish.
    std::thread holder([&] {
        QuorvelDatabase::open(paths.database(), 15)->write([&](SQLiteConnection& connection) {
            connection.execute("INSERT INTO setting (key, value) VALUES ('holder', 'x')");
            locked.set_value();
            released.get_future().wait();
        });
    });
    // Without this wait the request could reach the database before the other thread has the lock,
    // and would then succeed.
    locked.get_future().wait();
    // Up to the join the checks are EXPECT, not ASSERT: returning early would destroy a thread
    // that can still be joined, which ends the whole program.
    EXPECT_EQ(server.answer(putAside),
              JSON::parse(R"({"error":"Couldn’t save: the database was busy: try again in a moment"})"));
    // The failed write leaves the step on the page, so the user does not lose sight of a step that
    // would be back after a restart.
    EXPECT_EQ(rows(), (std::vector<std::string>{"n1", "n2"}));
    released.set_value();
    // The join makes sure the other write has ended and given up the lock; after the release
    // alone, the repeated request could still meet it and run out of its short wait.
    holder.join();
    EXPECT_FALSE(NextStepDismissals::decoded(
                     SettingStore::setting(*model.runtime()->db, NextStepDismissals::storageKey))
                     .dismissedOn.contains("n1"));

    EXPECT_EQ(server.answer(putAside), JSON::parse(R"({"result":{"done":true}})"));
    // The stored day is the report's, 2025-03-10, not the day the test runs on, so the 14 days
    // count from the report.
    EXPECT_EQ(SettingStore::setting(*model.runtime()->db, NextStepDismissals::storageKey),
              R"({"n1":"2025-03-10"})");
    EXPECT_EQ(rows(), std::vector<std::string>{"n2"});
    // A step that is not on the page is still not known.
    EXPECT_EQ(server.answer(R"({"id":6,"method":"stepAct","params":{"action":"notNow","id":"n9"}})"),
              JSON::parse(R"({"error":"stepAct: which?"})"));
}

}  // namespace
}  // namespace quorvel
