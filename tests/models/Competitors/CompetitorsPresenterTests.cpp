// The competitors page's view and a competitor's history sheet, built from the model's reading.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/Competitors.h"
#include "QuorvelCore/Strings/Lists.h"
#include "QuorvelCore/Strings/RivalChanges.h"
#include "QuorvelCore/Strings/Steps.h"
#include "QuorvelCore/Strings/Work.h"
#include "QuorvelModels/AppModel/FollowRun.h"
#include "QuorvelModels/AppModel/PageReads.h"
#include "QuorvelModels/Competitors/CompetitorsPresenter.h"
#include "support/AppModelRig.h"
#include "support/FakeSearchService.h"
#include "support/ModelHandle.h"
#include "support/TextCases.h"
#include "support/Values.h"

using namespace quorvel;
using namespace quorvel::testing;
using quorvel::textcases::in;
using testvalues::day;

namespace {

// Builds a competitors reading by hand, stores it in the model's reads and checks what
// CompetitorsPresenter makes of it. The fixture follows an own app and a competitor and puts the
// competitors page on screen; reading gives a base measurement that cases alter before storing it,
// and view turns the presented page into JSON. Follows and runs under way are set beside the
// reading through the rig's handle. The action buttons, the change rows and the changes block are
// also built straight from values, without a page.
std::vector<std::string> keysOf(const JSON& json) {
    std::vector<std::string> keys;
    for (const auto& item : json.items())
        keys.push_back(item.key());
    return keys;
}

class CompetitorsPresent : public ::testing::Test {
  protected:
    // Has to be declared before mine and beta, since members are initialised in order and both are
    // followed through it.
    AppModelRig rig;
    TrackedApp mine = rig.follow(Store::appStore, "111", "Notes", true);
    TrackedApp beta = rig.follow(Store::appStore, "202", "Beta", false);
    Market us = Market::on(Store::appStore, "us", "en");

    void SetUp() override {
        rig.handle().products = {product("Notes", true, {mine})};
        rig.handle().lastProductID = "mine|Notes";
        rig.handle().page = Page::competitors();
    }

    // Alpha shows on both keywords, Beta on one.
    MeasuredCompetitors reading() const {
        // The user's own app is given to the finder so that it is left out of the results: the
        // pages below name three apps and the page reports two found.
        CompetitorFinder finder({"notes", "todo"}, {mine});
        finder.add(namedPage({{"201", "Alpha"}, {"111", "Notes"}, {"202", "Beta"}}),
                   CompetitorSearch{"notes", us});
        finder.add(namedPage({{"201", "Alpha"}, {"111", "Notes"}}), CompetitorSearch{"todo", us});
        // Beta is the one followed app, with no change and no listing reading, so the changes
        // block is quiet but not without followed apps.
        RivalChanges changes{Store::appStore, day("2025-03-31"), {beta}, {}, {}};
        return MeasuredCompetitors{mine, finder, {day("2025-03-30"), day("2025-03-31")}, {}, changes};
    }
    // Dereferences the view unchecked: a case must first store a reading of the app on screen and
    // stay on the competitors page.
    JSON view() const { return JSON(*CompetitorsPresenter::present(*rig.model)); }
};

TEST_F(CompetitorsPresent, OnlyOnThePageWithTheReadingOfTheAppOnScreen) {
    EXPECT_EQ(CompetitorsPresenter::present(*rig.model), std::nullopt);  // not loaded
    MeasuredCompetitors other = reading();
    // The reading is complete but belongs to Beta while Notes is on screen, so it must not be
    // shown.
    other.app = beta;
    rig.handle().reads().competitorsRead = other;
    EXPECT_EQ(CompetitorsPresenter::present(*rig.model), std::nullopt);
    rig.handle().reads().competitorsRead = reading();
    ASSERT_TRUE(CompetitorsPresenter::present(*rig.model));
    // The right reading is still stored; the change of page alone is what hides the view.
    rig.handle().page = Page::settings();
    EXPECT_EQ(CompetitorsPresenter::present(*rig.model), std::nullopt);
}

TEST_F(CompetitorsPresent, TheWholeViewInEnglish) {
    rig.handle().reads().competitorsRead = reading();
    const JSON json = view();
    // Names and order of the keys are both fixed here. Optional parts that do not apply, such as
    // "empty", "showAll" and "showMore", are left out, not sent as null.
    EXPECT_EQ(keysOf(json),
              (std::vector<std::string>{"eyebrow", "title", "lead", "actions", "changes", "listTitle",
                                        "showLess", "shown", "found", "notInTheList", "addByLink", "follow",
                                        "following", "adding", "followingHelp", "theirKeywords", "glyphs"}));
    // The reading covers 30 and 31 March, and the line names the later day.
    EXPECT_EQ(json["eyebrow"], "App Store · Notes · Measured on " + Strings::shortDay(day("2025-03-31")));
    EXPECT_EQ(json["title"], "Competitors");
    EXPECT_EQ(json["listTitle"], "2 apps found");
    // The number of rows to show before the list is cut, not the number found, which is 2 here.
    EXPECT_EQ(json["shown"], 10);
    EXPECT_EQ(json["glyphs"], (JSON{{"check", rawValue(Ph::check)},
                                    {"plus", rawValue(Ph::plus)},
                                    {"binoculars", rawValue(Ph::binoculars)},
                                    {"caretRight", rawValue(Ph::caretRight)}}));

    // Alpha leads because it shows on both keywords, Beta on one of the two.
    const JSON& alpha = json["found"][0];
    EXPECT_EQ(keysOf(alpha),
              (std::vector<std::string>{"storeID", "store", "name", "why", "best", "following", "adding",
                                        "waiting", "followHelp", "theirKeywordsHelp"}));
    EXPECT_EQ(alpha["storeID"], "201");
    EXPECT_EQ(alpha["store"], "ios");
    EXPECT_EQ(json["found"][1]["name"], "Beta");

    // Alpha is the only close competitor: the top button follows it, the all button counts it.
    EXPECT_EQ(json["actions"]["top"]["title"], Strings::Competitors::followTop(1));
    EXPECT_EQ(json["actions"]["all"]["title"], Strings::Competitors::followAll(1));
    EXPECT_FALSE(json["actions"].contains("working"));

    // The count of followed apps in this block comes from the changes' own list, which holds Beta.
    // The reading's separate set of followed store IDs is empty in this case.
    const JSON& changes = json["changes"];
    EXPECT_EQ(changes["title"], "Recent Changes");
    EXPECT_EQ(changes["detail"], "Last 30 days · 1 app followed");
    EXPECT_EQ(changes["empty"], Strings::RivalChanges::quiet(1));
    EXPECT_EQ(changes["emptyGlyph"], rawValue(Ph::checkCircle));
    EXPECT_EQ(changes["histories"][0]["name"], "Beta");
    EXPECT_EQ(changes["histories"][0]["count"], Strings::RivalChanges::count(0));
}

TEST_F(CompetitorsPresent, FollowedAndRunningRows) {
    MeasuredCompetitors read = reading();
    read.followed = {"202"};
    rig.handle().reads().competitorsRead = read;
    // These keys join the store to the store ID, unlike the bare IDs in the reading's set.
    // "ios:201" marks Alpha as followed although the reading does not know it yet.
    rig.handle().followedNow = {"ios:201", "ipad:202"};
    rig.handle().followsInFlight = {"ios:202"};
    const JSON json = view();
    EXPECT_TRUE(json["found"][0]["following"].get<bool>());  // followed since the server started
    EXPECT_FALSE(json["found"][0]["adding"].get<bool>());
    EXPECT_TRUE(json["found"][1]["adding"].get<bool>());
    // Alpha is the only close competitor and is followed by now, so both buttons give way to their
    // done texts. Beta, seen on one keyword, does not hold them back.
    EXPECT_EQ(json["actions"]["topDone"], Strings::Competitors::topFollowed(1));
    EXPECT_EQ(json["actions"]["allDone"], Strings::Competitors::allFollowed());

    // A run shows its count, never past its total, and every row waits.
    rig.handle().followRunning = quorvel::FollowRun{5, 5, 4, true, mine.id};
    const JSON running = view();
    // Comparing the block as text also shows that during a run it holds the progress and the stop
    // alone, without follow buttons or done texts.
    EXPECT_EQ(writeJSON(running["actions"]), R"({"working":")" + Strings::Work::adding(5, 5) +
                                                 R"(","stop":")" + Strings::Work::stop() + R"("})");
    EXPECT_TRUE(running["found"][0]["waiting"].get<bool>());
    // A run of another app is not shown here, but its rows still wait.
    rig.handle().followRunning = quorvel::FollowRun{5, 1, 0, true, 999};
    EXPECT_FALSE(view()["actions"].contains("working"));
}

TEST_F(CompetitorsPresent, TheActionsBlockOfAReadingIsTheViewsOwn) {
    const MeasuredCompetitors read = reading();
    rig.handle().reads().competitorsRead = read;
    rig.handle().followedNow = {"ios:201"};
    // The block can be made from a reading, an optional run and a test for followed apps, without
    // the model. The test here accepts Alpha alone, matching the followed set above, so both ways
    // must give equal blocks.
    const CompetitorsPresenter::Actions alone = CompetitorsPresenter::actions(
        read, std::nullopt, [](const FoundCount& found) { return found.app.storeID == "201"; });
    EXPECT_EQ(alone, CompetitorsPresenter::present(*rig.model)->actions);
    EXPECT_EQ(alone.topDone, Strings::Competitors::topFollowed(1));
    EXPECT_EQ(alone.allDone, Strings::Competitors::allFollowed());
}

TEST_F(CompetitorsPresent, FollowAllCountsTheCloseCompetitorsNotYetFollowed) {
    // `count` apps in the top 10 of both keywords, in this order.
    const auto close = [&](int count) {
        MeasuredCompetitors read = reading();
        // A fresh finder drops Alpha and Beta, so the close competitors are exactly the rivals
        // added below.
        read.finder = CompetitorFinder({"notes", "todo"}, {mine});
        // The user's app takes the first place and the rivals follow. With 7 of them the last
        // stands at place 8, still within the top 10.
        std::vector<std::pair<std::string, std::string>> page = {{"111", "Notes"}};
        for (int i = 0; i < count; ++i)
            page.emplace_back(std::to_string(300 + i), "Rival " + std::to_string(i));
        read.finder.add(namedPage(page), CompetitorSearch{"notes", us});
        read.finder.add(namedPage(page), CompetitorSearch{"todo", us});
        return read;
    };
    struct Case {
        std::string what;
        int close;
        std::set<std::string> followed;
        // An empty value means that the button or text must be absent, so each case also says what
        // is not shown.
        std::optional<std::string> top, topDone, all, allDone;
    };
    const std::string top5 = Strings::Competitors::followTop(5);
    // The top button covers at most five apps and keeps that number until all five are followed:
    // with two followed it still says 5. The all button counts what is left, so 7 close with 2
    // followed gives 5, and with the top five followed gives 2.
    const std::vector<Case> cases = {
        {"none followed", 7, {}, top5, std::nullopt, Strings::Competitors::followAll(7), std::nullopt},
        {"two of the top followed",
         7,
         {"300", "301"},
         top5,
         std::nullopt,
         Strings::Competitors::followAll(5),
         std::nullopt},
        {"the top followed",
         7,
         {"300", "301", "302", "303", "304"},
         std::nullopt,
         Strings::Competitors::topFollowed(5),
         Strings::Competitors::followAll(2),
         std::nullopt},
        {"all followed",
         7,
         {"300", "301", "302", "303", "304", "305", "306"},
         std::nullopt,
         Strings::Competitors::topFollowed(5),
         std::nullopt,
         Strings::Competitors::allFollowed()},
        // The top is every close competitor: both buttons are shown all the same.
        {"two close, one followed",
         2,
         {"300"},
         Strings::Competitors::followTop(2),
         std::nullopt,
         Strings::Competitors::followAll(1),
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MeasuredCompetitors read = close(c.close);
        const CompetitorsPresenter::Actions made = CompetitorsPresenter::actions(
            read, std::nullopt,
            [&](const FoundCount& found) { return c.followed.contains(found.app.storeID); });
        // The button is itself optional, so its title is lifted into an optional to compare
        // presence and text in one go.
        EXPECT_EQ(made.top ? std::optional(made.top->title) : std::nullopt, c.top);
        EXPECT_EQ(made.topDone, c.topDone);
        EXPECT_EQ(made.all ? std::optional(made.all->title) : std::nullopt, c.all);
        EXPECT_EQ(made.allDone, c.allDone);
        if (made.all) {
            // Plain subtraction works because the followed IDs in each case are all among its
            // close competitors: 7 close with 5 followed leaves 2.
            EXPECT_EQ(made.all->help,
                      Strings::Competitors::followAllHelp(c.close - static_cast<int>(c.followed.size())));
        }
    }
}

TEST_F(CompetitorsPresent, NothingMeasuredNamesToday) {
    MeasuredCompetitors unmeasured = reading();
    // The finder keeps its results; only the measured days go. With no day to name, the eyebrow
    // falls back to today.
    unmeasured.days.clear();
    rig.handle().reads().competitorsRead = unmeasured;
    const JSON json = view();
    // Which day it is depends on the calendar, so the runtime's is used when there is one and the
    // current one otherwise.
    const Day today =
        Day::of(now(), rig.handle().runtime() ? rig.handle().runtime()->calendar : Calendar::current());
    EXPECT_EQ(json["eyebrow"], "App Store · Notes · Measured on " + Strings::shortDay(today));
    EXPECT_EQ(json["empty"], Strings::Competitors::nothingMeasured());
}

TEST_F(CompetitorsPresent, EmptyStatesInTheirOrder) {
    // Each state has more in place than the one before: first no keywords, then keywords without a
    // measured day, then a measured page that lists nobody but the user's app.
    MeasuredCompetitors none = reading();
    none.finder = CompetitorFinder({}, {mine});
    rig.handle().reads().competitorsRead = none;
    JSON json = view();
    EXPECT_EQ(json["empty"], Strings::Competitors::noKeyword());
    EXPECT_EQ(json["emptyGlyph"], rawValue(Ph::listMagnifyingGlass));
    // The title is left out when nothing is found, while "found" stays as an empty array, so a
    // reader of the view can go through it without checking for the key.
    EXPECT_FALSE(json.contains("listTitle"));
    EXPECT_EQ(json["found"], JSON::array());

    MeasuredCompetitors unmeasured = reading();
    // Alpha and Beta are still in the finder, so the missing days alone are enough to bring up
    // this text.
    unmeasured.days.clear();
    rig.handle().reads().competitorsRead = unmeasured;
    EXPECT_EQ(view()["empty"], Strings::Competitors::nothingMeasured());

    MeasuredCompetitors alone = reading();
    alone.finder = CompetitorFinder({"notes"}, {mine});
    alone.finder.add(namedPage({{"111", "Notes"}}), CompetitorSearch{"notes", us});
    rig.handle().reads().competitorsRead = alone;
    json = view();
    EXPECT_EQ(json["empty"], Strings::Competitors::alone());
    // With nobody to follow, the whole block is left out, not sent with empty buttons.
    EXPECT_FALSE(json.contains("actions"));
}

TEST_F(CompetitorsPresent, TenFoundFitElevenOfferToShowAll) {
    // Each page tallies its first ten entries: two pages of others beside the user's app.
    const auto withOthers = [&](int count) {
        MeasuredCompetitors read = reading();
        read.finder = CompetitorFinder({"notes", "todo"}, {mine});
        std::vector<std::pair<std::string, std::string>> first = {{"111", "Notes"}};
        std::vector<std::pair<std::string, std::string>> second = {{"111", "Notes"}};
        // Nine others and the user's app fill the first page's ten places; a tenth other there
        // would not be tallied. The rest go on the second page, so 11 others split into 9 and 2.
        for (int i = 0; i < count; ++i)
            (i < 9 ? first : second).emplace_back(std::to_string(300 + i), "Extra " + std::to_string(i));
        read.finder.add(namedPage(first), CompetitorSearch{"notes", us});
        read.finder.add(namedPage(second), CompetitorSearch{"todo", us});
        return read;
    };
    rig.handle().reads().competitorsRead = withOthers(10);
    JSON json = view();
    EXPECT_EQ(json["found"].size(), 10u);
    // Ten is the limit itself and still fits, so neither way of showing more is offered.
    EXPECT_FALSE(json.contains("showAll"));
    EXPECT_FALSE(json.contains("showMore"));

    rig.handle().reads().competitorsRead = withOthers(11);
    json = view();
    // All 11 rows are sent. The cut is left to whoever draws the list, told by "shown", which
    // stays 10; the one row beyond it gives "Show 1 More".
    EXPECT_EQ(json["found"].size(), 11u);
    EXPECT_EQ(json["showAll"], Strings::Lists::showAll(11));
    EXPECT_EQ(json["showMore"], "Show 1 More");
    EXPECT_EQ(json["shown"], 10);
}

TEST(CompetitorsChange, CountriesPastFiveAndFieldsWithoutValues) {
    const TrackedApp app{7, Store::appStore, "700", "Rival: Sleep", false, std::nullopt};
    // The old name is empty and there are six countries, one more than a row lists.
    RivalChange name{app,
                     ListingField::name,
                     std::string(""),
                     std::string("Rival"),
                     day("2025-03-07"),
                     {"us", "fr", "de", "gb", "it", "es"}};
    const CompetitorsPresenter::Change row = CompetitorsPresenter::change(name);
    // The app is tracked as "Rival: Sleep", yet the row is expected to carry the short "Rival".
    EXPECT_EQ(row.name, "Rival");
    EXPECT_EQ(row.countries, (std::vector<std::string>{"US", "FR", "DE", "GB", "IT"}));
    EXPECT_EQ(row.countryNames.size(), 5u);
    // Six countries less the five listed gives "+1". The help text beside it is made from all six,
    // not just the one left over.
    EXPECT_EQ(row.more, "+1");
    EXPECT_EQ(row.moreHelp, Strings::RivalChanges::places(name.countries));
    EXPECT_EQ(row.before, Strings::RivalChanges::text(std::string(""), ListingField::name));
    EXPECT_EQ(row.without, std::nullopt);

    // Exactly five countries fit, so the counter disappears.
    name.countries.pop_back();
    EXPECT_EQ(CompetitorsPresenter::change(name).more, std::nullopt);

    // An icon change carries values too, but they are not for reading: the row leaves out before
    // and after and gives a sentence for the field instead.
    const RivalChange icon{app,   ListingField::icon, std::string("a"), std::string("b"), day("2025-03-07"),
                           {"us"}};
    const CompetitorsPresenter::Change iconRow = CompetitorsPresenter::change(icon);
    EXPECT_EQ(iconRow.without, Strings::RivalChanges::without(ListingField::icon));
    EXPECT_EQ(iconRow.before, std::nullopt);
    EXPECT_EQ(iconRow.after, std::nullopt);
}

TEST(CompetitorsChanges, SevenChangesOrAppsOfferToShowAll) {
    std::vector<TrackedApp> apps;
    std::vector<RivalChange> all;
    for (int i = 0; i < 7; ++i) {
        // One app and one change are added per turn, so both lists reach seven together and their
        // limits can be checked at once.
        apps.push_back(
            TrackedApp{i + 1, Store::appStore, std::to_string(i), "App " + std::to_string(i), false, {}});
        all.push_back(RivalChange{apps.back(),
                                  ListingField::subtitle,
                                  std::string("a"),
                                  std::string("b"),
                                  day("2025-03-20"),
                                  {"us"}});
    }
    RivalChanges rc{Store::appStore, day("2025-03-31"), apps, all, {}};
    CompetitorsPresenter::Changes block = CompetitorsPresenter::changes(rc);
    EXPECT_EQ(block.showAll, Strings::Lists::showAll(7));
    EXPECT_EQ(block.historiesShowAll, Strings::Lists::showAll(7));
    // As with the found apps, the rows are sent in full and the offer to show all is only an extra
    // text.
    EXPECT_EQ(block.rows.size(), 7u);
    EXPECT_EQ(block.empty, std::nullopt);

    // One fewer in each list makes six, which both limits still allow.
    rc.followed.pop_back();
    rc.all.pop_back();
    block = CompetitorsPresenter::changes(rc);
    EXPECT_EQ(block.showAll, std::nullopt);
    EXPECT_EQ(block.historiesShowAll, std::nullopt);

    // Six changes are still listed, but with no followed app the block says that none is followed
    // and drops the detail line and the histories.
    rc.followed.clear();
    block = CompetitorsPresenter::changes(rc);
    EXPECT_EQ(block.empty, Strings::RivalChanges::noneFollowed());
    EXPECT_EQ(block.emptyGlyph, Ph::binoculars);
    EXPECT_EQ(block.detail, std::nullopt);
    EXPECT_TRUE(block.histories.empty());
}

TEST_F(CompetitorsPresent, FrenchTexts) {
    rig.handle().reads().competitorsRead = reading();
    // The view has to be built inside the call, since its texts are made while presenting; one
    // built before would keep the language of that moment.
    const JSON json = in(UILanguage::fr, [&] { return view(); });
    EXPECT_EQ(json["listTitle"], "2 apps trouvées");
    EXPECT_EQ(json["changes"]["title"], "Changements récents");
    EXPECT_EQ(json["changes"]["detail"], "30 derniers jours · 1 app suivie");
    // Finding the text at position 0 means the line begins with it. The date after it is left out
    // of the comparison.
    EXPECT_EQ(json["eyebrow"].get<std::string>().find("App Store · Notes · Mesuré le "), 0u);
}

TEST_F(CompetitorsPresent, TheHistorySheetOfAFollowedCompetitor) {
    MeasuredCompetitors read = reading();
    // Refers to the changes inside the local reading, not to the model, so after each edit through
    // it the reading is stored again.
    RivalChanges& rc = *read.changes;
    // Three changes on two days: the name and the subtitle on 20 March, in different countries,
    // and the version on 2 January.
    rc.all = {
        RivalChange{beta,
                    ListingField::name,
                    std::string("Beta"),
                    std::string("Beta Pro"),
                    day("2025-03-20"),
                    {"us"}},
        RivalChange{
            beta, ListingField::subtitle, std::string("a"), std::string("b"), day("2025-03-20"), {"fr"}},
        RivalChange{
            beta, ListingField::version, std::string("1"), std::string("2"), day("2025-01-02"), {"us"}}};
    rig.handle().reads().competitorsRead = read;

    EXPECT_EQ(CompetitorsPresenter::history(*rig.model, "201"), std::nullopt);  // found, not followed
    const std::optional<CompetitorsPresenter::HistorySheet> sheet =
        CompetitorsPresenter::history(*rig.model, "202");
    ASSERT_TRUE(sheet);
    // No listing reading is recorded for Beta yet, and the sheet says so even though it has
    // changes to show.
    EXPECT_EQ(sheet->reading, Strings::RivalChanges::notReadYet());
    EXPECT_EQ(sheet->empty, std::nullopt);
    ASSERT_EQ(sheet->days.size(), 2u);  // the older change too, outside the 30 days
    EXPECT_EQ(sheet->days[0].label, Strings::longDay(day("2025-03-20")));
    // Changes of one day share a group whatever their field or country, and the newest day comes
    // first.
    EXPECT_EQ(sheet->days[0].changes.size(), 2u);
    EXPECT_EQ(sheet->days[1].changes[0].field,
              Strings::RivalChanges::label(ListingField::version, Store::appStore));

    rc.all.clear();
    // Listing readings are keyed by the app's database id, not its store ID. The id is there to
    // dereference because the fixture followed Beta through the rig.
    rc.reading[*beta.id] = ListingReading{day("2025-03-01"), {"us"}};
    rig.handle().reads().competitorsRead = read;
    const JSON quiet = JSON(*CompetitorsPresenter::history(*rig.model, "202"));
    // With no changes left, the sheet names the day of the listing reading as the start of the
    // quiet time.
    EXPECT_EQ(quiet["empty"], Strings::RivalChanges::nothingSince(day("2025-03-01")));
    EXPECT_EQ(quiet["emptyGlyph"], rawValue(Ph::clockCounterClockwise));
    EXPECT_EQ(quiet["days"], JSON::array());
    // The sheet with changes had no "empty" text; here it appears with its glyph, while "days" is
    // still sent as an empty array.
    EXPECT_EQ(keysOf(quiet), (std::vector<std::string>{"storeID", "store", "name", "eyebrow", "done",
                                                       "reading", "empty", "emptyGlyph", "days"}));
}

}  // namespace
