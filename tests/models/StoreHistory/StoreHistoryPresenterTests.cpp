// The store history page's view: when there is one, the traffic block of each store with its state
// line, and the archive block with its reading, progress, outcome and changes.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/StoreHistory.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/AppModel/ArchiveReading.h"
#include "QuorvelModels/AppModel/PageReads.h"
#include "QuorvelModels/StoreHistory/StoreHistoryPresenter.h"
#include "support/AppModelRig.h"
#include "support/ModelHandle.h"
#include "support/Values.h"

using namespace quorvel;
using namespace quorvel::testing;
using testvalues::day;
using Presenter = StoreHistoryPresenter;

namespace {

// The store can be chosen so that the same app can also stand in as an iPad app. Its id 7 differs
// from the Play app's 8.
TrackedApp appleApp(Store store = Store::appStore) {
    return TrackedApp{7, store, "100", "Tides", true, {}};
}

TrackedApp playApp() {
    return TrackedApp{8, Store::googlePlay, "com.tides", "Tides", true, {}};
}

// The default accounts for `english`. Cases about a missing account pass their own set instead.
const std::set<Store> connected = {Store::appStore, Store::googlePlay};

// Builds the view inside the language scope, because the presenter puts finished sentences into
// it. The tests read the view, or turn it into JSON, after the scope has ended, so no text may be
// left to be looked up later.
Presenter::View english(const StoreHistoryModel& model, const std::set<Store>& accounts = connected,
                        const std::optional<Presenter::Reading>& reading = std::nullopt,
                        const std::optional<Presenter::Outcome>& outcome = std::nullopt) {
    return Strings::scoped.withValue(UILanguage::en,
                                     [&] { return Presenter::view(model, accounts, reading, outcome); });
}

// Makes an expected sentence under the same language as `english`, so a comparison doesn't depend
// on the language the test process happens to run in.
std::string en(const std::function<std::string()>& text) {
    return Strings::scoped.withValue(UILanguage::en, text);
}

// The months are computed from the very days that are passed along, so both series agree as they
// would after a real read. A state of nullopt stands for a store with no recorded import.
StoreHistoryModel appleTraffic(std::optional<HistoryStatus> state, std::vector<SearchTrafficTotal> days) {
    return StoreHistoryModel{appleApp(), StoreTraffic::appStore(state, StoreHistory::months(days), days),
                             ArchiveSummary{}};
}

// The status is fixed at ready up to 2025-03-02, even when `days` is empty. The state line
// therefore gives that date whatever the day series holds.
StoreHistoryModel playTraffic(std::vector<PlayListingTotal> days, std::vector<PlaySearchTerm> terms) {
    return StoreHistoryModel{playApp(),
                             StoreTraffic::googlePlay(HistoryStatus::ready("2025-03-02"),
                                                      StoreHistory::months(days), days, std::move(terms)),
                             ArchiveSummary{}};
}

}  // namespace

// This app is a competitor's, has no traffic and has an empty archive summary. The archive block
// must appear all the same, with an empty list of changes.
TEST(StoreHistoryView, WithoutTrafficTheArchiveBlockStillShows) {
    const JSON json = JSON(
        english(StoreHistoryModel{TrackedApp{3, Store::mac, "9", "Rival", false, {}}, std::nullopt, {}}));
    EXPECT_EQ(json["eyebrow"], "Mac App Store · Rival");
    EXPECT_EQ(json["title"], "Traffic");
    EXPECT_FALSE(json.contains("traffic"));
    ASSERT_TRUE(json.contains("archive"));
    EXPECT_EQ(json["archive"]["changes"], JSON::array());
    EXPECT_EQ(json["archive"]["state"]["tone"], "graphite");
    // Optional parts are left out as keys and not sent as empty values. `noChange` is among them:
    // with no captures there is nothing to say that about.
    for (const char* key : {"detail", "reading", "left", "readTheRest", "outcome", "noChange"})
        EXPECT_FALSE(json["archive"].contains(key)) << key;
}

TEST(StoreHistoryView, AppStoreTrafficHasTheAppleNoteOnlyWithDaysAndNeverTerms) {
    // A ready status alone is not enough for the note. The day list is present but empty, and the
    // note waits for at least one day.
    JSON json = JSON(english(appleTraffic(HistoryStatus::ready(), {})))["traffic"];
    EXPECT_EQ(json["days"], JSON::array());
    EXPECT_FALSE(json.contains("note"));
    for (const char* key : {"termsTitle", "termsEmpty", "terms"})
        EXPECT_FALSE(json.contains(key)) << key;

    // The days straddle a month's end to test the grouping, and 5000000000 is too large for 32
    // bits, so a narrower count on the way to the page would show up here.
    json = JSON(
        english(appleTraffic(HistoryStatus::ready("2025-03-02"), {{day("2025-01-31"), 5000000000, 3, 1},
                                                                  {day("2025-02-01"), 1234567, 20, 2},
                                                                  {day("2025-02-02"), 0, 1, 0}})))["traffic"];
    EXPECT_EQ(json["note"], en([] { return Strings::StoreHistory::noKeywordsFromApple(); }));
    for (const char* key : {"termsTitle", "termsEmpty", "terms"})
        EXPECT_FALSE(json.contains(key)) << key;
    // Days oldest first with raw numbers; months newest first, grouped.
    EXPECT_EQ(writeJSON(json["days"]),
              R"([{"day":"2025-01-31","value":5000000000},{"day":"2025-02-01","value":1234567},)"
              R"({"day":"2025-02-02","value":0}])");
    // February adds up its two days: 1234567 + 0, 20 + 1 and 2 + 0. January has a single day and
    // keeps its figures. Month values are grouped text, unlike the raw numbers of the day series.
    EXPECT_EQ(writeJSON(json["months"]), R"([{"month":"Feb 2025","values":["1,234,567","21","2"]},)"
                                         R"({"month":"Jan 2025","values":["5,000,000,000","3","1"]}])");
    // One column for each of the three values in a month row; Google Play's table has two.
    EXPECT_EQ(json["columns"].size(), 3u);
    EXPECT_EQ(json["state"]["tone"], "gain");
}

TEST(StoreHistoryView, PlayTermsDependOnTheDaySeries) {
    // Days without terms: the title and the explanation for the empty list appear, along with an
    // empty `terms` array.
    JSON json = JSON(english(playTraffic({{day("2025-03-01"), 10, 2}}, {})))["traffic"];
    EXPECT_EQ(json["termsTitle"], en([] { return Strings::StoreHistory::searchTerms(); }));
    EXPECT_EQ(json["termsEmpty"], en([] { return Strings::StoreHistory::termsGrouped(); }));
    EXPECT_EQ(json["terms"], JSON::array());
    EXPECT_FALSE(json.contains("note"));
    EXPECT_EQ(json["columns"].size(), 2u);

    // Terms without any day: the whole terms block goes, even though there is a term to show.
    json = JSON(english(playTraffic({}, {{"tides", 5, 1}})))["traffic"];
    for (const char* key : {"termsTitle", "termsEmpty", "terms"})
        EXPECT_FALSE(json.contains(key)) << key;

    // With both present the explanation gives way to the rows, whose counts are grouped text:
    // 12345 becomes "12,345".
    json = JSON(english(playTraffic({{day("2025-03-01"), 10, 2}}, {{"tide chart", 12345, 6}})))["traffic"];
    EXPECT_FALSE(json.contains("termsEmpty"));
    EXPECT_EQ(writeJSON(json["terms"]), R"([{"term":"tide chart","visitors":"12,345","acquisitions":"6"}])");
}

TEST(StoreHistoryView, TheStateLineTellsNotConnectedNothingImportedAndImportedApart) {
    struct Case {
        const char* name;
        std::optional<HistoryStatus> recorded;
        std::set<Store> accounts;
        std::string sentence;
        std::string tone;
    };
    // A recorded status outweighs the account set. "Recorded not connected" stays so although both
    // stores are connected, and "imported" keeps its date with no account at all. The accounts
    // decide only when nothing is recorded: without one the line says not connected, with one it
    // says not yet. A ready status without a date has its own sentence but still the "gain" tone.
    const std::vector<Case> cases = {
        {"no account, never imported",
         std::nullopt,
         {},
         en([] { return Strings::StoreHistory::appleNotConnected(); }),
         "amber"},
        {"recorded not connected", HistoryStatus::notConnected(), connected,
         en([] { return Strings::StoreHistory::appleNotConnected(); }), "amber"},
        {"connected, never imported", std::nullopt, connected,
         en([] { return Strings::StoreHistory::notYet(); }), "graphite"},
        {"imported, no day", HistoryStatus::ready(), connected,
         en([] { return Strings::StoreHistory::nothingYet(); }), "gain"},
        {"imported", HistoryStatus::ready("2025-03-02"), {}, "Read up to 2 Mar 2025.", "gain"},
        {"preparing", HistoryStatus::preparing(), connected,
         en([] { return Strings::StoreHistory::applePreparing(); }), "graphite"},
        {"role missing", HistoryStatus::roleMissing(), connected,
         en([] { return Strings::StoreHistory::appleRoleMissing(); }), "amber"},
        {"failed", HistoryStatus::failed("server(503)"), connected,
         en([] { return Strings::StoreHistory::failure("server(503)", HistorySource::appStoreSearch); }),
         "amber"},
    };
    for (const Case& one : cases) {
        // The day list is empty in each case, so the sentence can come only from the status and
        // the accounts.
        const Presenter::View made = english(appleTraffic(one.recorded, {}), one.accounts);
        // Both optionals are checked before the lines below dereference them. The case name tells
        // which row failed, as one failure here ends the test.
        ASSERT_TRUE(made.traffic && made.traffic->state) << one.name;
        EXPECT_EQ(made.traffic->state->sentence, one.sentence) << one.name;
        EXPECT_EQ(made.traffic->state->tone, one.tone) << one.name;
    }
    // Google Play's own not-connected line; an iPad app is served by the App Store key.
    const Presenter::View play = english(playTraffic({}, {}), {Store::appStore});
    // Google Play isn't among these accounts, yet the recorded import still supplies the line.
    EXPECT_EQ(play.traffic->state->sentence, "Read up to 2 Mar 2025.");
    // The same account set with no recorded status: now the missing Google Play account decides
    // the sentence.
    StoreHistoryModel unread{playApp(), StoreTraffic::googlePlay(std::nullopt, {}, {}, {}), {}};
    EXPECT_EQ(english(unread, {Store::appStore}).traffic->state->sentence,
              en([] { return Strings::StoreHistory::playNotConnected(); }));
    StoreHistoryModel ipad = appleTraffic(std::nullopt, {});
    // Only the app is swapped; the traffic is still the App Store kind with nothing recorded.
    // Getting "not yet" shows that the App Store account was found for an iPad app.
    ipad.app = appleApp(Store::iPad);
    EXPECT_EQ(english(ipad, {Store::appStore}).traffic->state->sentence,
              en([] { return Strings::StoreHistory::notYet(); }));
    EXPECT_EQ(english(ipad).eyebrow, "App Store · iPad · Tides");
}

TEST(StoreHistoryView, PagesLeftOfferReadingTheRestUnlessAReadRuns) {
    // Ten of 40 pages are examined, so 30 are left to offer. The three captures are a separate
    // count, used by the sentence that reports no change.
    StoreHistoryModel model{appleApp(), std::nullopt, {}};
    model.archive.captures = 3;
    model.archive.examined = 10;
    model.archive.total = 40;
    model.archive.first = day("2019-03-05");

    Presenter::Archive archive = english(model).archive;
    // While pages are left, the detail gives the total of 40 and not the captures with their first
    // date.
    EXPECT_EQ(archive.detail, en([] { return Strings::StoreHistory::pagesKept(40); }));
    EXPECT_EQ(archive.left, "10 of 40 pages read.");
    ASSERT_TRUE(archive.readTheRest);
    EXPECT_EQ(archive.readTheRest->help, en([] { return Strings::StoreHistory::readTheRestHelp(30); }));
    EXPECT_TRUE(archive.readTheRest->enabled);
    EXPECT_FALSE(archive.reading);
    // With pages unread the sentence can only speak for the captures so far; once none are left,
    // the plain one takes over below.
    EXPECT_EQ(archive.noChange, en([] { return Strings::StoreHistory::noChangeSoFar(3); }));

    // The running read brings its own figures: the line says 12, though the model still holds 10
    // examined. Both the count of pages read and the button disappear, so a second read can't be
    // offered during the first.
    archive = english(model, connected, Presenter::Reading{12, 40}).archive;
    EXPECT_EQ(archive.reading, "Reading 12 of 40…");
    EXPECT_FALSE(archive.left);
    EXPECT_FALSE(archive.readTheRest);

    // A total equal to the 10 examined pages and an unknown total are treated alike: nothing is
    // left to offer, and the detail falls back to the captures and their first date.
    for (const std::optional<int64_t> total : {std::optional<int64_t>(10), std::optional<int64_t>()}) {
        model.archive.total = total;
        archive = english(model).archive;
        EXPECT_EQ(archive.detail, en([] {
                      return Strings::StoreHistory::archiveDetail(
                          3, Strings::StoreHistory::date(day("2019-03-05")));
                  }));
        EXPECT_FALSE(archive.left || archive.readTheRest);
        EXPECT_EQ(archive.noChange, en([] { return Strings::StoreHistory::noChange(); }));
    }
    // The total is still unknown from the loop's last pass, so without a first date there is
    // nothing to build the detail from, despite the three captures.
    model.archive.first = std::nullopt;
    EXPECT_FALSE(english(model).archive.detail);
}

TEST(StoreHistoryView, ChangesComeNewestFirstWithTheRawStampWhenItIsNoDay) {
    StoreHistoryModel model{appleApp(), std::nullopt, {}};
    model.archive.captures = 2;
    // The first stamp begins with a readable date and becomes "5 Mar 2019"; the second can't be
    // parsed and must come through unchanged instead of dropping the row. The list goes in with
    // "bogus" second and comes out with it first.
    model.archive.changes = {{"20190305101010", ListingField::name, std::nullopt, "Tides"},
                             {"bogus", ListingField::subtitle, "Old", "New"}};
    const JSON json = JSON(
        english(model, connected, std::nullopt, Presenter::Outcome{"Stopped", false, Ph::warningCircle}));
    const JSON& changes = json["archive"]["changes"];
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0]["day"], "bogus");
    EXPECT_EQ(changes[0]["old"], "Old");
    EXPECT_EQ(changes[1]["day"], "5 Mar 2019");
    // A change without an earlier value has no `old` key, so the page can tell it from a change
    // from an empty text.
    EXPECT_FALSE(changes[1].contains("old"));
    EXPECT_EQ(changes[1]["new"], "Tides");
    // Two captures are recorded, but the listed changes rule out the sentence that nothing
    // changed.
    EXPECT_FALSE(json["archive"].contains("noChange"));
    // The glyph is sent as its numeric code point, not as a name.
    EXPECT_EQ(json["archive"]["outcome"]["glyph"], 0xE4E2);
    EXPECT_EQ(json["archive"]["outcome"]["succeeded"], false);
}

TEST(StoreHistoryView, FrenchSpotChecks) {
    // The date is the first of the month because French writes "1er" for that day. One examined
    // page of 40 tests the singular, which follows the pages read and not the total.
    StoreHistoryModel model =
        appleTraffic(HistoryStatus::ready("2025-03-01"), {{day("2025-03-01"), 1234567, 1, 1}});
    model.archive.examined = 1;
    model.archive.total = 40;
    const Presenter::View made = Strings::scoped.withValue(
        UILanguage::fr, [&] { return Presenter::view(model, connected, std::nullopt, std::nullopt); });
    // French groups thousands with a narrow no-break space (U+202F), so an ordinary space would
    // not match.
    EXPECT_EQ(made.traffic->months[0].values[0], "1\u202F234\u202F567");
    EXPECT_EQ(made.traffic->state->sentence, "Lu jusqu'au 1er mars 2025.");
    EXPECT_EQ(made.archive.left, "1 page lue sur 40.");
}

// --- Through the application model.

TEST(StoreHistoryPresent, OnlyForTheLoadedModelOfTheAppOnScreen) {
    AppModelRig rig;
    const TrackedApp play = rig.follow(Store::googlePlay, "com.tides", "Tides", true);
    const TrackedApp ios = rig.follow(Store::appStore, "300", "Tides", true);
    // One product holds both apps, so the store selected below decides which of them is on screen.
    rig.handle().products = {product("Tides", true, {play, ios})};
    rig.handle().lastProductID = "mine|Tides";
    rig.handle().store = Store::googlePlay;
    // Settling first lets the work of the page change finish, so the missing view is due to the
    // page and not to a pending load.
    rig.handle().page = Page::reviews();
    rig.settle();
    EXPECT_FALSE(StoreHistoryPresenter::present(*rig.model));

    // Settling runs the history load; the view needs the loaded model as well as the right page.
    rig.handle().page = Page::storeHistory();
    rig.settle();
    std::optional<Presenter::View> shown = StoreHistoryPresenter::present(*rig.model);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->eyebrow, "Google Play · Tides");

    // An archive read of this app shows; one of another app does not.
    rig.handle().archiveReading = ArchiveReading{*ios.id, 1, 5};
    EXPECT_FALSE(StoreHistoryPresenter::present(*rig.model)->archive.reading);
    rig.handle().archiveReading = ArchiveReading{*play.id, 1, 5};
    EXPECT_TRUE(StoreHistoryPresenter::present(*rig.model)->archive.reading);
    rig.handle().archiveOutcome = AppOutcome{*ios.id, {"Done", true}};
    EXPECT_FALSE(StoreHistoryPresenter::present(*rig.model)->archive.outcome);

    // After a switch of store, before the next load, the model of the other app gives no view.
    rig.handle().reads().storeHistoryRead = StoreHistory::model(rig.db(), ios);
    EXPECT_FALSE(StoreHistoryPresenter::present(*rig.model));
}
