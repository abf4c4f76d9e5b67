// The apps page's view: shown only on the apps page, the add block with its per-store search
// results, the followed apps' rows with their offers, the not-out and track blocks, in both languages.
#include <gtest/gtest.h>

#include <unicode/locid.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelModels/AppModel/ActionOutcome.h"
#include "QuorvelModels/Apps/AppsPresenter.h"
#include "models/Apps/AppsRig.h"
#include "support/JSONKeys.h"
#include "support/TextCases.h"

using namespace quorvel;
using namespace quorvel::testing;
using textcases::in;

namespace {

// Ids start at 101 and names at 1, so the first app is "101", "App 1", "Sub 1". Both stores get
// the same ids, which makes the store part of a row's key matter: "ios:101" and "android:101" are
// different rows. A count of zero gives an empty list.
std::vector<FoundApp> foundApps(Store store, int count) {
    std::vector<FoundApp> apps;
    for (int i = 1; i <= count; ++i)
        apps.push_back(FoundApp{
            store, std::to_string(100 + i), "App " + std::to_string(i), "Sub " + std::to_string(i), {}});
    return apps;
}

// The computer's locale for the length of a test.
struct LocaleScope {
    // ICU's default locale belongs to the whole process, so the change reaches all code that reads
    // it until the scope ends.
    explicit LocaleScope(const char* name) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(name), status);
    }
    // Restoring in the destructor also covers a test that stops early at a failed assertion, so
    // later tests do not inherit the locale.
    ~LocaleScope() {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(before, status);
    }
    // This initializer runs before the constructor's body, so it holds the locale from before the
    // change. Filling it after setDefault would make the destructor restore the wrong one.
    icu::Locale before = icu::Locale::getDefault();
};

}  // namespace

TEST(AppsPresenter, NothingOffTheAppsPage) {
    AppsRig rig;
    // No page at all is tried as well as three other pages, one of them with an argument of its
    // own.
    for (const std::optional<Page>& page :
         {std::optional<Page>{}, std::optional<Page>{Page::settings()},
          std::optional<Page>{Page::competitors()}, std::optional<Page>{Page::today("mine|Notes")}}) {
        rig.handle().page = page;
        EXPECT_FALSE(AppsPresenter::present(*rig.model, rig.state).has_value());
    }
    // The same rig and state now give a view, so it is the page alone that decided above.
    rig.handle().page = Page::apps();
    EXPECT_TRUE(AppsPresenter::present(*rig.model, rig.state).has_value());
}

// The state's own defaults are checked first. If the view then differs, the cause is in the
// presenter and not in a field that started out set.
TEST(AppsPresenter, AFreshStateWithNoFollowedAppGivesTheWholeInitialViewInEnglish) {
    AppsRig rig;
    const AppsState& fresh = rig.state;
    EXPECT_FALSE(fresh.reference.untracked());
    EXPECT_FALSE(fresh.message.untracked() || fresh.adding.untracked() || fresh.searching.untracked());
    EXPECT_TRUE(fresh.answers.untracked().empty());
    // The fields are joined with "or", so a single one that starts out set fails the whole line.
    EXPECT_FALSE(fresh.searchCountry.untracked() || fresh.addingFound.untracked() ||
                 fresh.removing.untracked() || fresh.removingID.untracked() || fresh.tracking.untracked() ||
                 fresh.trackMessage.untracked() || fresh.draftAdding.untracked() ||
                 fresh.draftMessage.untracked() || fresh.twinning.untracked() || fresh.linking.untracked() ||
                 fresh.rowMessageID.untracked() || fresh.rowMessage.untracked() ||
                 fresh.catalogue.untracked() || fresh.astroBusy.untracked());

    // The optional parts must leave no trace in a fresh view: no "results", "working" or "message"
    // in the add block, no "removing" under the tracked apps. The lists are there but empty.
    EXPECT_EQ(writeJSON(rig.json()), compact(R"json({
        "title": "Apps and Keywords",
        "catalogueOpen": "Add All Your Apps…",
        "catalogueHelp": "Every app of your developer account at once, from your store accounts or the stores' developer pages.",
        "add": {"title": "Add an App", "placeholder": "An app's name, or its store link or ID",
                "shortName": "Short name (optional)", "itsMine": "It’s my app", "button": "Search"},
        "astro": {"title": "Import from Astro",
                  "lead": "Coming from Astro? Bring your apps and keywords in one go. In Astro, Settings › Export all keywords (or a store’s ⋯ › Export Keywords), then choose the CSV here. Keldra measures them from its next run; Apple’s popularity comes along, dated, as Astro read it.",
                  "choose": "Choose Astro’s CSV…", "reading": "Reading…", "busy": false,
                  "fileGlyph": 57914, "downloadGlyph": 57868},
        "notOut": {"title": "An App Not Out Yet",
                   "note": "Its keywords are measured from today: who holds them, how hard they are, what the store suggests. Its own ranks start the day the store shows it.",
                   "name": "Its name", "storeLabel": "Store",
                   "stores": [{"value": "ios", "label": "App Store", "glyph": 59764},
                              {"value": "ipad", "label": "App Store · iPad", "glyph": 57830},
                              {"value": "mac", "label": "Mac App Store", "glyph": 58720},
                              {"value": "android", "label": "Google Play", "glyph": 58004}],
                   "storeID": "Its id, if you have one",
                   "storeIDHelp": "The Apple ID App Store Connect gave it, or its Google Play package. Without one, link it the day it's out.",
                   "itsMine": "It’s my app", "add": "Add", "busy": false},
        "tracked": {"title": "Tracked Apps", "rows": []},
        "track": {"title": "Track a Keyword", "choose": "Choose…", "apps": [],
                  "meaning": "Meaning (e.g. light meter)", "country": "Country", "language": "Language (Play)",
                  "word": "Word typed in this country", "button": "Track", "busy": false,
                  "note": "A meaning groups the same word in each country (light meter, belichtungsmesser, esposimetro…): one line of the grid."},
        "glyphs": {"appStore": 59764, "googlePlay": 58004, "wifiX": 58612, "magnifyingGlass": 58124,
                   "caretDown": 57654, "checkCircle": 57732, "warningCircle": 58594, "stack": 58470, "check": 57730}
    })json"));
}

// The button's word follows whether the typed text is a reference, and the working text follows
// what is running. The two are independent of each other.
TEST(AppsPresenter, TheAddBlockFollowsTheState) {
    struct Case {
        bool reference;
        bool searching;
        bool adding;
        std::optional<ActionOutcome> message;
        std::string button;
        std::optional<std::string> working;
    };
    // The last row has a search and an add running together: the search wins and the text is
    // "Searching…". The third shows that a message from earlier may stand beside work under way.
    for (const Case& c : std::vector<Case>{
             {false, false, false, std::nullopt, "Search", std::nullopt},
             {true, false, false, std::nullopt, "Add", std::nullopt},
             {true, false, true, ActionOutcome{"Added: Notes", true}, "Add", "Adding…"},
             {false, true, true, ActionOutcome{"Couldn’t add", false}, "Search", "Searching…"},
         }) {
        AppsRig rig;
        rig.state.reference = c.reference;
        rig.state.searching = c.searching;
        rig.state.adding = c.adding;
        rig.state.message = c.message;
        const AppsPresenter::Add add = rig.view().add;
        EXPECT_EQ(add.button, c.button);
        EXPECT_EQ(add.working, c.working);
        // The first two cases have no message, and the converted value must then be empty as well.
        EXPECT_EQ(add.message, ViewOutcome::of(c.message));
    }
    AppsRig rig;
    rig.state.message = ActionOutcome{"Added: Notes", true};
    rig.state.adding = true;
    // No reference is set this time, so the button would say "Search", yet "working" still appears
    // because an add runs. Both optional keys have a fixed place after "button".
    EXPECT_EQ(keysOf(rig.json()["add"]),
              (std::vector<std::string>{"title", "placeholder", "shortName", "itsMine", "button", "working",
                                        "message"}));
    EXPECT_EQ(writeJSON(rig.json()["add"]["message"]), R"json({"text":"Added: Notes","succeeded":true})json");
}

TEST(AppsPresenterResults, AbsentBeforeAnySearchAndAnsweringWhileOneRuns) {
    AppsRig rig;
    // With no answers and no search running there is no results block, neither in the view nor as
    // a key in the JSON.
    EXPECT_FALSE(rig.view().add.results.has_value());
    EXPECT_FALSE(rig.json()["add"].contains("results"));

    // Older answers are still held while the new search runs: neither column shows them.
    rig.state.answers =
        std::map<Store, StoreAnswer>{{Store::appStore, StoreAnswer::found(foundApps(Store::appStore, 3))},
                                     {Store::googlePlay, StoreAnswer::noAnswer()}};
    // The running search hides what is held: the three apps found on the App Store give no rows,
    // and the missing answer of Google Play gives no note.
    rig.state.searching = true;
    const JSON columns = rig.json()["add"]["results"]["columns"];
    EXPECT_EQ(writeJSON(columns), compact(R"json([
        {"store": "ios", "title": "App Store", "answering": "The stores are answering…", "rows": []},
        {"store": "android", "title": "Google Play", "answering": "The stores are answering…", "rows": []}])json"));

    rig.state.answers = std::map<Store, StoreAnswer>{};
    // The answers are empty again, so the running search alone is enough to open the block.
    EXPECT_TRUE(rig.view().add.results.has_value());  // a first search under way
}

TEST(AppsPresenterResults, AnAnsweredSearchInEnglish) {
    AppsRig rig;
    rig.state.searchCountry = std::string("fr");
    // Eight apps are more than a column shows, so the cut to six can be seen.
    std::vector<FoundApp> apps = foundApps(Store::appStore, 8);
    rig.state.answers = std::map<Store, StoreAnswer>{{Store::appStore, StoreAnswer::found(apps, "notes")}};
    const JSON results = rig.json()["add"]["results"];
    EXPECT_EQ(keysOf(results), (std::vector<std::string>{"searchedIn", "country", "chooser", "columns", "add",
                                                         "tracked", "adding"}));
    EXPECT_EQ(results["searchedIn"], "Store country");
    EXPECT_EQ(writeJSON(results["country"]), R"json({"code":"fr","flag":"🇫🇷","name":"France"})json");
    // The count is compared with the shared list and not with a number, so adding a country there
    // does not break this test.
    EXPECT_EQ(results["chooser"]["countries"].size(), OnboardingCountries::all().size());
    EXPECT_EQ(results["add"], "Add");
    EXPECT_EQ(results["tracked"], "Already here");
    EXPECT_EQ(results["adding"], "Adding…");

    // A reference into results, which therefore has to stay alive and unchanged while the column
    // is read.
    const JSON& store = results["columns"][0];
    EXPECT_EQ(keysOf(store), (std::vector<std::string>{"store", "title", "rows", "corrected"}));
    // The next check reads the row at index 5, so the test must stop if the column is shorter.
    ASSERT_EQ(store["rows"].size(), 6u);  // of eight found
    // Index 5 is the sixth app, with id 100 + 6 = 106: the cut keeps the first six in the order
    // the store gave them.
    EXPECT_EQ(
        writeJSON(store["rows"][5]),
        compact(R"json({"id": "ios:106", "store": "ios", "storeID": "106", "name": "App 6", "detail": "Sub 6",
                          "here": false, "adding": false, "enabled": true})json"));
    EXPECT_EQ(store["corrected"],
              "The App Store searched “notes” instead: paste your app’s link if it isn’t listed.");
    // Google Play has no entry in the answers: a bare column.
    EXPECT_EQ(writeJSON(results["columns"][1]),
              R"json({"store":"android","title":"Google Play","rows":[]})json");
}

TEST(AppsPresenterResults, NotesForAStoreThatFoundNothingOrDidNotAnswer) {
    AppsRig rig;
    // The country's code comes back as a name in the App Store's note, "(Germany)".
    rig.state.searchCountry = std::string("de");
    // An answer with no apps in it is not the same as no answer. The first names the store and the
    // country searched; the second says that the store did not reply and shows another glyph.
    rig.state.answers = std::map<Store, StoreAnswer>{{Store::appStore, StoreAnswer::found({})},
                                                     {Store::googlePlay, StoreAnswer::noAnswer()}};
    const JSON columns = rig.json()["add"]["results"]["columns"];
    EXPECT_EQ(writeJSON(columns), compact(R"json([
        {"store": "ios", "title": "App Store", "note": "No app under this name on the App Store (Germany).",
         "noteGlyph": "magnifyingGlass", "rows": []},
        {"store": "android", "title": "Google Play", "note": "No answer from Google Play", "noteGlyph": "wifiX",
         "rows": []}])json"));
    // The glyph a note names is a field of the view's glyphs.
    EXPECT_TRUE(rig.json()["glyphs"].contains("magnifyingGlass"));
    EXPECT_TRUE(rig.json()["glyphs"].contains("wifiX"));
}

TEST(AppsPresenterResults, RowsMarkTheFollowedAppsAndTheAddUnderWay) {
    AppsRig rig;
    // Followed: one as a competitor on the App Store, one not saved yet on Google Play.
    rig.follow({appOf(3, Store::appStore, "102", "App 2", false),
                appOf(std::nullopt, Store::googlePlay, "101", "X", true)});
    // The ids overlap between the stores. "102" is followed on the App Store alone, so "ios:102"
    // is marked and "android:102" is not; comparing ids without the store would mark both.
    rig.state.answers = std::map<Store, StoreAnswer>{
        {Store::appStore, StoreAnswer::found(foundApps(Store::appStore, 3))},
        {Store::googlePlay, StoreAnswer::found(foundApps(Store::googlePlay, 2))}};
    // A row cut down to the fields under test. The defaulted comparison lets whole vectors be
    // compared in one check.
    struct Shown {
        std::string id;
        bool here;
        bool adding;
        bool enabled;
        bool operator==(const Shown&) const = default;
    };
    // The view is built again on each call, so the second use below sees the add that was started
    // after the first.
    const auto shown = [&] {
        std::vector<Shown> rows;
        // The loops walk columns that live inside this view, so it is held in a local that
        // outlasts them.
        const AppsPresenter::View view = rig.view();
        for (const AppsPresenter::Results::Column& column : view.add.results->columns)
            for (const AppsPresenter::Results::Row& row : column.rows)
                rows.push_back({row.id, row.here, row.adding, row.enabled});
        return rows;
    };
    // A followed app's row is marked as here but not disabled: "ios:102" is still enabled while no
    // add runs.
    EXPECT_EQ(shown(), (std::vector<Shown>{{"ios:101", false, false, true},
                                           {"ios:102", true, false, true},
                                           {"ios:103", false, false, true},
                                           {"android:101", true, false, true},
                                           {"android:102", false, false, true}}));
    // The key names one row, and that row alone shows as adding. The rows of both columns are
    // disabled meanwhile, the App Store's included, so a second add cannot be started from them.
    rig.state.addingFound = std::string("android:102");
    EXPECT_EQ(shown(), (std::vector<Shown>{{"ios:101", false, false, false},
                                           {"ios:102", true, false, false},
                                           {"ios:103", false, false, false},
                                           {"android:101", true, false, false},
                                           {"android:102", false, true, false}}));
}

TEST(AppsPresenterResults, ARowsDetailIsTheSubtitleElseTheRatingElseTheStoreID) {
    struct Case {
        std::optional<std::string> subtitle;
        AppFace face;
        std::string detail;
    };
    // An empty subtitle counts as none, so the second case falls through to the rating. There 1234
    // reviews are shortened to 1.2 k with a narrow no-break space, U+202F. Without a review count
    // that half is dropped, and a rating of 4.0 keeps its decimal.
    for (const Case& c : std::vector<Case>{
             {"Daily notes", AppFace{std::nullopt, 4.6, 1234}, "Daily notes"},
             {"", AppFace{std::nullopt, 4.6, 1234}, "★ 4.6 · 1.2\u202Fk reviews"},
             {std::nullopt, AppFace{std::nullopt, 4.0, std::nullopt}, "★ 4.0"},
             {std::nullopt, AppFace{}, "com.example.notes"},
         }) {
        AppsRig rig;
        rig.state.answers = std::map<Store, StoreAnswer>{
            {Store::googlePlay, StoreAnswer::found({FoundApp{Store::googlePlay, "com.example.notes", "Notes",
                                                             c.subtitle, c.face}})}};
        // The answers hold Google Play alone, yet its column is still at index 1: the App Store's
        // column keeps its place without an entry.
        EXPECT_EQ(rig.view().add.results->columns[1].rows.at(0).detail, c.detail);
    }
}

TEST(AppsPresenterResults, TheSearchCountryIsTheChosenOneElseTheComputersStorefrontElseUS) {
    struct Case {
        const char* locale;
        std::optional<std::string> chosen;
        std::string country;
    };
    // The chosen country wins over the computer's: "de_DE" alone gives "de", but with "jp" chosen
    // it gives "jp".
    for (const Case& c : std::vector<Case>{
             {"de_DE", std::nullopt, "de"},
             {"de_DE", "jp", "jp"},
             {"en_AQ", std::nullopt, "us"},  // a region without a storefront
             {"en", std::nullopt, "us"},     // no region at all
         }) {
        // Declared before the rig, so the locale is in place for all the rig does and is put back
        // after the rig is gone.
        LocaleScope locale(c.locale);
        AppsRig rig;
        rig.state.searchCountry = c.chosen;
        // The results block needs an entry in the answers to exist. An empty find is enough for
        // the country to be shown.
        rig.state.answers = std::map<Store, StoreAnswer>{{Store::appStore, StoreAnswer::found({})}};
        EXPECT_EQ(rig.state.country(), c.country) << c.locale;
        EXPECT_EQ(rig.view().add.results->country.code, c.country) << c.locale;
        // Working out the country must not write it into the state: the field still holds what the
        // case put there, or nothing. A stored fallback would look like the user's own choice from
        // then on.
        EXPECT_FALSE(rig.state.searchCountry.untracked() != c.chosen) << "never stored";
    }
}

TEST(AppsPresenterTracked, AnOwnAppsRowInEnglish) {
    AppsRig rig;
    // The last argument is a short label that differs from the stored name, so the checks can tell
    // which of the two each part shows.
    rig.follow({appOf(7, Store::appStore, "123", "Notes: Daily Journal", true, "Notes")});
    // Keyword counts are looked up by the app's id: 7 has one, hence "1 keyword tracked" in the
    // singular.
    rig.handle().appPhraseCounts = std::map<int64_t, int64_t>{{7, 1}};
    const JSON json = rig.json();
    EXPECT_EQ(writeJSON(json["tracked"]), compact(R"json({"title": "Tracked Apps", "rows": [
        {"id": 7, "store": "App Store", "storeGlyph": 59764, "name": "Notes: Daily Journal",
         "detail": "123 · my app · 1 keyword tracked",
         "twins": [{"store": "ipad", "title": "Also on iPad", "busy": false, "enabled": true},
                   {"store": "mac", "title": "Also on the Mac", "busy": false, "enabled": true}],
         "remove": "Remove"}]})json"));
    // The choice shows the short label; the row and the removal question the stored name.
    EXPECT_EQ(writeJSON(json["track"]["apps"]), R"json([{"value":"7","label":"Notes · App Store"}])json");
    // This field holds the whole app and makes the page ask the question. The removal under way is
    // a separate field, removingID, which shows on the app's row.
    rig.state.removing = appOf(7, Store::appStore, "123", "Notes: Daily Journal", true, "Notes");
    EXPECT_EQ(writeJSON(rig.json()["tracked"]["removing"]),
              compact(R"json({"question": "Remove Notes: Daily Journal?",
                          "message": "Its measured ranks will be erased from the database (the daily backups keep them for 30 days).",
                          "confirm": "Remove the App and Its History", "cancel": "Cancel"})json"));
}

TEST(AppsPresenterTracked, AnAppNotSavedYetIsNeitherARowNorAChoice) {
    AppsRig rig;
    // The first app has no id yet, and a row's actions and the keyword choice both go by id. It
    // has to be left out of the two lists, not shown with a made-up value.
    rig.follow({appOf(std::nullopt, Store::appStore, "1", "Unsaved", true),
                appOf(4, Store::googlePlay, "com.b", "Bravo", false)});
    const AppsPresenter::View view = rig.view();
    ASSERT_EQ(view.tracked.rows.size(), 1u);
    EXPECT_EQ(view.tracked.rows[0].id, 4);
    ASSERT_EQ(view.track.apps.size(), 1u);
    // A choice's value is the id as text, so 4 becomes "4".
    EXPECT_EQ(view.track.apps[0].value, "4");
    EXPECT_EQ(view.track.apps[0].glyph, std::nullopt);
}

TEST(AppsPresenterTracked, APlaceholderShowsTheNotOutWordCarriesALinkAndGetsNoTwins) {
    AppsRig rig;
    // The store id begins with "draft-", as for an app the store does not show yet.
    rig.follow({appOf(9, Store::appStore, "draft-1a2b", "Lumen", true)});
    rig.handle().unreleased = std::set<int64_t>{9};
    // Kept as a copy that is replaced after each change of state below; a row taken earlier does
    // not follow the state.
    AppsPresenter::Tracked::Row row = rig.view().tracked.rows.at(0);
    // The detail begins with the word where a store's app has its id, beside the mark saying it too.
    EXPECT_EQ(row.notOut, "Not out yet");
    EXPECT_EQ(row.detail, "Not out yet · my app · 0 keywords tracked");
    EXPECT_TRUE(row.twins.empty());
    EXPECT_EQ(
        writeJSON(rig.json()["tracked"]["rows"][0]["link"]),
        compact(
            R"json({"placeholder": "Its store link or id", "title": "Link", "busy": false, "enabled": true,
                          "help": "It's Out: Link It"})json"));
    // "twins" is written even when empty, while "link" and "notOut" are optional keys that this
    // row has.
    EXPECT_EQ(keysOf(rig.json()["tracked"]["rows"][0]),
              (std::vector<std::string>{"id", "store", "storeGlyph", "name", "notOut", "detail", "link",
                                        "twins", "remove"}));

    // The app's own link is running: its button is busy and cannot be pressed.
    rig.state.linking = int64_t{9};
    row = rig.view().tracked.rows.at(0);
    EXPECT_TRUE(row.link->busy);
    EXPECT_FALSE(row.link->enabled);
    // A link running for app 3 disables this one too, but without showing it as busy.
    rig.state.linking = int64_t{3};  // another app's link
    row = rig.view().tracked.rows.at(0);
    EXPECT_FALSE(row.link->busy);
    EXPECT_FALSE(row.link->enabled);

    // Without the mark, the detail is the same.
    rig.handle().unreleased = std::set<int64_t>{};
    row = rig.view().tracked.rows.at(0);
    // The mark and the word in the detail have different sources. The mark follows the unreleased
    // set, which is now empty; the word stays, because the app itself is unchanged.
    EXPECT_FALSE(row.notOut);
    EXPECT_EQ(row.detail, "Not out yet · my app · 0 keywords tracked");
}

TEST(AppsPresenterTracked, TwinsAreOfferedOnTheAppStoreRowOfAnOwnAppOnly) {
    // The three rows share the id "555", which is what makes them one app on several devices. The
    // fourth has "777" and must not count as this app's iPad row.
    const TrackedApp phone = appOf(1, Store::appStore, "555", "Notes", true);
    const TrackedApp pad = appOf(2, Store::iPad, "555", "Notes", true);
    const TrackedApp mac = appOf(3, Store::mac, "555", "Notes", true);
    const TrackedApp otherPad = appOf(4, Store::iPad, "777", "Other", true);
    struct Case {
        std::string what;
        TrackedApp app;
        std::vector<TrackedApp> among;
        std::vector<Store> twins;
    };
    // An offer is made for a store the same app is not followed on, and by one row. The iPhone row
    // makes it where there is one, so the iPad row beside it offers nothing; an iPad row on its
    // own offers the Mac. Competitors, Google Play apps and placeholders get no offers.
    for (const Case& c : std::vector<Case>{
             {"on iPhone only", phone, {phone}, {Store::iPad, Store::mac}},
             {"another app on iPad", phone, {phone, otherPad}, {Store::iPad, Store::mac}},
             {"iPhone row beside iPad", phone, {phone, pad}, {Store::mac}},
             {"iPad row beside iPhone", pad, {phone, pad}, {}},
             {"on all three", phone, {phone, pad, mac}, {}},
             {"iPad holds the figures", pad, {pad}, {Store::mac}},
             {"a competitor", appOf(5, Store::appStore, "888", "Rival", false), {}, {}},
             {"Google Play", appOf(6, Store::googlePlay, "com.notes", "Notes", true), {}, {}},
             {"a placeholder", appOf(8, Store::appStore, "draft-x", "Soon", true), {}, {}},
         }) {
        // An empty list in the table stands for the app being followed alone, which saves naming
        // it twice. The case is const, so the list is copied before it is filled.
        std::vector<TrackedApp> among = c.among;
        if (among.empty())
            among = {c.app};
        EXPECT_EQ(AppsPresenter::twins(c.app, among), c.twins) << c.what;
    }
}

TEST(AppsPresenterTracked, OneOfferRunningDisablesEveryOfferAndMarksOnlyItself) {
    AppsRig rig;
    // Two apps with different ids, so both rows have the same two offers and nothing but the
    // running one can tell them apart.
    rig.follow(
        {appOf(12, Store::appStore, "555", "Notes", true), appOf(13, Store::appStore, "556", "Other", true)});
    // The key is the app's id and the offered store, so it names one offer on one row: the iPad
    // offer of app 12.
    rig.state.twinning = std::string("12|ipad");
    const std::vector<AppsPresenter::Tracked::Row> rows = rig.view().tracked.rows;
    using Twin = AppsPresenter::Tracked::Twin;
    // The last two values are busy and enabled. The running offer is true and false; the other
    // offer on its row is false and false, like both on the next row.
    EXPECT_EQ(rows[0].twins, (std::vector<Twin>{{"ipad", "Also on iPad", true, false},
                                                {"mac", "Also on the Mac", false, false}}));
    EXPECT_EQ(rows[1].twins, (std::vector<Twin>{{"ipad", "Also on iPad", false, false},
                                                {"mac", "Also on the Mac", false, false}}));
}

TEST(AppsPresenterTracked, TheRowMessageAndTheRemovalShowOnTheirRowOnly) {
    AppsRig rig;
    rig.follow({appOf(7, Store::googlePlay, "com.a", "Alpha", true),
                appOf(8, Store::googlePlay, "com.b", "Bravo", false)});
    // The message is stored once with the id of its row, so it must appear under app 7 and not
    // under app 8. The removal is tied to app 8 in the same way.
    rig.state.rowMessageID = int64_t{7};
    rig.state.rowMessage = ActionOutcome{"Linked.", true};
    rig.state.removingID = int64_t{8};
    const JSON rows = rig.json()["tracked"]["rows"];
    EXPECT_EQ(writeJSON(rows[0]["message"]), R"json({"text":"Linked.","succeeded":true})json");
    EXPECT_FALSE(rows[0].contains("removing"));
    EXPECT_FALSE(rows[1].contains("message"));
    // On a row "removing" is the text of the work under way. Under the tracked block the same key
    // holds the question asked beforehand.
    EXPECT_EQ(rows[1]["removing"], "Removing…");
    // No keyword counts were given to the rig, and a missing count reads as 0.
    EXPECT_EQ(rows[1]["detail"], "com.b · competitor · 0 keywords tracked");
    EXPECT_EQ(rows[1]["storeGlyph"], 58004);
}

TEST(AppsPresenter, TheNotOutAndTrackBlocksShowTheirWorkAndOutcome) {
    AppsRig rig;
    // The draft fields feed the block for an app not out yet and the track fields the keyword
    // block. All four are set at once, with different texts and results, so a mix-up between the
    // blocks would show.
    rig.state.draftAdding = true;
    rig.state.draftMessage = ActionOutcome{"Lumen added.", true};
    rig.state.tracking = true;
    rig.state.trackMessage = ActionOutcome{"No such country.", false};
    const JSON json = rig.json();
    EXPECT_TRUE(json["notOut"]["busy"].get<bool>());
    EXPECT_EQ(writeJSON(json["notOut"]["message"]), R"json({"text":"Lumen added.","succeeded":true})json");
    EXPECT_TRUE(json["track"]["busy"].get<bool>());
    EXPECT_EQ(writeJSON(json["track"]["message"]),
              R"json({"text":"No such country.","succeeded":false})json");
    // The optional "message" belongs between "busy" and "note", and the rest of the keys are there
    // whatever the outcome.
    EXPECT_EQ(keysOf(json["track"]),
              (std::vector<std::string>{"title", "choose", "apps", "meaning", "country", "language", "word",
                                        "button", "busy", "message", "note"}));
}

TEST(AppsPresenter, FrenchTexts) {
    AppsRig rig;
    rig.follow({appOf(7, Store::appStore, "123", "Notes", true)});
    rig.handle().appPhraseCounts = std::map<int64_t, int64_t>{{7, 1}};
    // The question about removal is part of the view only while this is set, and the checks below
    // read it without testing for it first.
    rig.state.removing = appOf(7, Store::appStore, "123", "Notes", true);
    rig.state.answers = std::map<Store, StoreAnswer>{{Store::googlePlay, StoreAnswer::noAnswer()}};
    rig.state.searchCountry = std::string("fr");
    // The whole view is built while French is set, since its texts are finished strings by the
    // time it is returned.
    const AppsPresenter::View view = in(UILanguage::fr, [&] { return rig.view(); });
    EXPECT_EQ(view.title, "Apps et mots-clés");
    EXPECT_EQ(view.add.button, "Chercher");
    EXPECT_EQ(view.add.results->searchedIn, "Pays du store");
    EXPECT_EQ(view.add.results->country.name, "France");
    // Only Google Play has an entry in the answers, and its note is still found in the second
    // column.
    EXPECT_EQ(view.add.results->columns[1].note, "Pas de réponse de Google Play");
    EXPECT_EQ(view.tracked.title, "Apps suivies");
    EXPECT_EQ(view.tracked.rows[0].detail, "123 · mon app · 1 mot suivi");
    // The offers come in the order iPad, then Mac, so index 1 is the Mac.
    EXPECT_EQ(view.tracked.rows[0].twins[1].title, "Aussi sur Mac");
    EXPECT_EQ(view.tracked.removing->question, "Retirer Notes ?");
    EXPECT_EQ(view.tracked.removing->cancel, "Annuler");
    EXPECT_EQ(view.notOut.title, "Une app pas encore sortie");
    EXPECT_EQ(view.notOut.stores[1].label, "App Store · iPad");
    EXPECT_EQ(view.track.title, "Suivre un mot");
    EXPECT_EQ(view.astro.choose, "Choisir le CSV d'Astro…");
}
