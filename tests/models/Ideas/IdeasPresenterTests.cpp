// The ideas page's view over the shown app's slot: when there is one, what each search state shows,
// the measure-all block, and each idea's row.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Search/Ideas.h"
#include "QuorvelCore/Strings/Competition.h"
#include "QuorvelCore/Strings/Estimate.h"
#include "QuorvelCore/Strings/Ideas.h"
#include "QuorvelCore/Strings/Keywords.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/TheirKeywords.h"
#include "QuorvelCore/Strings/Work.h"
#include "QuorvelModels/AppModel/IdeasSlot.h"
#include "QuorvelModels/Ideas/IdeasPresenter.h"
#include "support/AppModelRig.h"
#include "support/ModelHandle.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// Puts one own app on the ideas page and lets each test write the slot's state directly, so no
// search or measurement has to run. The view is then presented afresh from the model.
class IdeasView : public ::testing::Test {
  protected:
    AppModelRig rig;
    // Must stay below rig, since members are initialised in the order they are declared and this
    // one calls it.
    TrackedApp app = rig.follow(Store::appStore, "42", "Notes", true);

    void SetUp() override { show(app); }

    // The product must be in the list under the same name that lastProductID gives after the bar,
    // and the store must be the app's own, for the app to be the one on screen. Settling comes
    // last, once all of it is set.
    void show(const TrackedApp& shown) {
        rig.handle().products = {product("Notes", true, {shown})};
        rig.handle().lastProductID = "mine|Notes";
        rig.handle().store = shown.store;
        rig.handle().page = Page::ideas();
        rig.settle();
    }
    // Goes by the app member as it is at the time of the call, so a test that assigns another app
    // edits that app's slot from then on.
    void edit(const std::function<void(IdeasSlot&)>& change) { rig.handle().editIdeas(*app.id, change); }
    // A finished search of these ideas.
    void found(const std::vector<std::string>& texts) {
        // Only the search's own fields are replaced. Estimates, popularity, checks and progress
        // stay as they were, so a test sets those after this call.
        edit([&](IdeasSlot& slot) {
            slot.app = app;
            slot.market = Market::on(Store::appStore, "us", "us");
            slot.foundSeed = "no";
            slot.ideas.clear();
            for (const std::string& text : texts)
                slot.ideas.push_back(WordIdea{text, false});
            slot.state = IdeasState::found;
        });
    }
    // Dereferences without asking, so it is only for when the page has a view; a test of its
    // absence calls present itself. Each call reads the model again, and a View kept from before
    // an edit doesn't change.
    IdeasPresenter::View view() const { return *IdeasPresenter::present(*rig.model); }
};

}  // namespace

// The app and its slot are still there; changing the page alone takes the view away.
TEST_F(IdeasView, OnlyOnTheIdeasPage) {
    rig.handle().page = Page::keywordTable();
    rig.settle();
    EXPECT_FALSE(IdeasPresenter::present(*rig.model));
}

TEST_F(IdeasView, BeforeAnySearchOnlyTheSearchBarShows) {
    const IdeasPresenter::View shown = view();
    EXPECT_EQ(shown.state, "idle");
    EXPECT_FALSE(shown.answering || shown.noAnswer || shown.tryAgain || shown.found || shown.hint);
    // No chosen country and none tracked: the country the search runs in is shown, and offered.
    EXPECT_EQ(shown.country, "us");
    ASSERT_EQ(shown.countries.size(), 1u);
    EXPECT_EQ(shown.countries[0].code, "us");
    EXPECT_EQ(shown.countries[0].name, Strings::countryName("us"));
    EXPECT_EQ(shown.eyebrow, "App Store · Notes");
    const JSON json = shown;
    // An empty optional is left out of the JSON altogether, not written as null.
    EXPECT_FALSE(json.contains("found"));
    EXPECT_EQ(json["glyphs"]["magnifyingGlass"], 0xE30C);
    EXPECT_EQ(json["glyphs"]["wifiX"], 0xE4F4);
}

TEST_F(IdeasView, EachSearchStateShowsItsOwnLines) {
    edit([](IdeasSlot& slot) { slot.state = IdeasState::searching; });
    EXPECT_EQ(view().answering, Strings::Ideas::storeAnswering());
    EXPECT_FALSE(view().found);
    // Edits add up within a test: the slot goes from searching to unavailable, and the offline
    // flag below is set on top of that.
    edit([](IdeasSlot& slot) { slot.state = IdeasState::unavailable; });
    EXPECT_EQ(view().noAnswer, Strings::Ideas::noAnswer());
    EXPECT_EQ(view().tryAgain, Strings::Ideas::tryAgain());
    EXPECT_FALSE(view().answering);
    // Offline, the page says so as the other pages do.
    edit([](IdeasSlot& slot) { slot.offline = true; });
    EXPECT_EQ(view().noAnswer, "No connection");
    EXPECT_EQ(view().tryAgain, "Try again once the PC is back online.");
}

// Differs from the idle state: the found block is there, with a line in place of rows and no
// measure-all, as there is nothing to measure.
TEST_F(IdeasView, ASearchThatFoundNothing) {
    found({});
    const IdeasPresenter::Found results = *view().found;
    EXPECT_EQ(results.nothing, Strings::Ideas::nothingSuggested());
    EXPECT_TRUE(results.rows.empty());
    EXPECT_FALSE(results.measureAll);
    EXPECT_FALSE(view().hint);  // no idea, no hint
}

// The hint follows the best figure at hand. With none it offers to connect Apple Ads, with an
// estimate, even one still under way, it speaks of estimates, and with a popularity figure it
// goes, although the estimate is still in the slot.
TEST_F(IdeasView, TheHintAboutApplesFiguresOnlyOnApplesStores) {
    found({"notes"});
    EXPECT_EQ(view().hint, (KeywordsPresenter::Hint{Strings::Keywords::popularityHint(),
                                                    Strings::Keywords::connectAppleAds()}));
    edit([](IdeasSlot& slot) { slot.estimates.insert_or_assign("notes", IdeaEstimate::estimating()); });
    EXPECT_EQ(view().hint->text, Strings::Estimate::hint());
    edit([](IdeasSlot& slot) { slot.popularity["notes"] = 40; });
    EXPECT_FALSE(view().hint);

    // The app is assigned before show and found, so both work on the new one. Its slot has no
    // popularity figure, so it is the store that keeps the hint away.
    app = rig.follow(Store::googlePlay, "com.notes", "Notes", true);
    show(app);
    found({"notes"});
    EXPECT_FALSE(view().hint);
}

TEST_F(IdeasView, MeasuringAllCountsTheIdeaUnderWayAndHoldsTheRows) {
    std::vector<std::string> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back("idea " + std::to_string(i));
    found(ten);
    // Progress holds the ideas done, while the line names the one under way: 3 of 10 done shows as
    // measuring 4 of 10.
    edit([](IdeasSlot& slot) { slot.measuringAll = IdeasProgress{3, 10}; });
    IdeasPresenter::Found results = *view().found;
    EXPECT_EQ(results.measureAll->working, Strings::Work::measuring(4, 10));
    EXPECT_EQ(results.measureAll->stop, Strings::Work::stop());
    EXPECT_TRUE(results.measureAll->enabled);
    for (const IdeasPresenter::Row& row : results.rows)
        EXPECT_FALSE(row.measureEnabled);
    // With all 10 done there is no next idea, so the count stops at 10 and doesn't read 11 of 10.
    edit([](IdeasSlot& slot) { slot.measuringAll = IdeasProgress{10, 10}; });
    EXPECT_EQ(view().found->measureAll->working, Strings::Work::measuring(10, 10));
}

// The measure-all block stays but can't be pressed, and it has neither a working line nor a stop,
// which belong to a full run. The rows stay enabled, even the one being measured; its check state
// tells them apart.
TEST_F(IdeasView, OneIdeaMeasuredOnItsOwnHoldsOnlyTheMeasureAll) {
    found({"notes", "nova"});
    edit([](IdeasSlot& slot) { slot.checking.insert("notes"); });
    const IdeasPresenter::Found results = *view().found;
    EXPECT_FALSE(results.measureAll->enabled);
    EXPECT_FALSE(results.measureAll->working);
    EXPECT_FALSE(results.measureAll->stop);
    EXPECT_EQ(results.rows[0].check, "measuring");
    EXPECT_EQ(results.rows[0].measuring, Strings::Work::measuring());
    EXPECT_EQ(results.rows[1].check, "open");
    EXPECT_TRUE(results.rows[0].measureEnabled && results.rows[1].measureEnabled);
}

TEST_F(IdeasView, EveryIdeaMeasuredLeavesNoMeasureAll) {
    found({"notes"});
    // An attempt that got no answer counts as measured too, so this single idea is enough to
    // remove the measure-all block. The row then has words in place of a rank.
    edit([](IdeasSlot& slot) { slot.checks["notes"] = Ideas::Checked::unavailable(); });
    const IdeasPresenter::Found results = *view().found;
    EXPECT_FALSE(results.measureAll);
    EXPECT_EQ(results.rows[0].check, "unavailable");
    EXPECT_EQ(results.rows[0].words, Strings::Ideas::noAnswerShort());
    EXPECT_FALSE(results.rows[0].rank);
}

TEST_F(IdeasView, IdeasDifferingInCaseOrCompositionShareTheirState) {
    // The first has the accented letter as one code point, the second is in capitals with a
    // combining accent. Both come down to the lower-case composed form, which is the key for
    // checks and tracking. The two rows remain, so a row's id need not be unique in the list.
    found({"Caf\u00e9", "CAFE\u0301"});
    edit([](IdeasSlot& slot) {
        slot.checks["caf\u00e9"] = Ideas::Checked::of(ObservationStatus::measured(3), std::nullopt);
        slot.tracking.insert("caf\u00e9");
    });
    const std::vector<IdeasPresenter::Row> rows = view().found->rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, "caf\u00e9");
    EXPECT_EQ(rows[1].id, rows[0].id);
    for (const IdeasPresenter::Row& row : rows) {
        EXPECT_EQ(row.check, "checked");
        EXPECT_TRUE(row.adding);
    }
}

TEST_F(IdeasView, TheDifficultyOfAMeasuredIdea) {
    found({"notes", "nova"});
    // The two are independent: an idea with a rank may lack a competition figure and then says
    // why, while one not ranked can still have a difficulty. The level gives the label and hue,
    // and the value shown is worked out from the competition's numbers.
    edit([](IdeasSlot& slot) {
        slot.checks["notes"] = Ideas::Checked::of(ObservationStatus::measured(2), std::nullopt);
        slot.checks["nova"] = Ideas::Checked::of(ObservationStatus::notRanked(250),
                                                 Competition{500, 8, Competition::Level::medium});
    });
    const std::vector<IdeasPresenter::Row> rows = view().found->rows;
    EXPECT_EQ(rows[0].noDifficulty, Strings::Ideas::notEnoughReviews());
    EXPECT_FALSE(rows[0].difficulty);
    EXPECT_EQ(rows[0].rank->kind, "rank");
    ASSERT_TRUE(rows[1].difficulty);
    EXPECT_EQ(rows[1].difficulty->label, Strings::Competition::medium());
    EXPECT_EQ(rows[1].difficulty->hue, Hue::ink);
    EXPECT_EQ(rows[1].difficulty->value, "53");
    EXPECT_FALSE(rows[1].noDifficulty);
}

TEST_F(IdeasView, ATrackedIdeaSaysSo) {
    found({"notes", "nova"});
    // The flag sits on the idea itself, unlike the tracking set, which marks an idea as being
    // added.
    edit([](IdeasSlot& slot) { slot.ideas[0].tracked = true; });
    const std::vector<IdeasPresenter::Row> rows = view().found->rows;
    EXPECT_EQ(rows[0].tracked, Strings::Ideas::alreadyTracked());
    EXPECT_EQ(rows[0].trackedTitle, Strings::Ideas::tracked());
    EXPECT_EQ(rows[0].help, Strings::Ideas::alreadyInDaily());
    EXPECT_FALSE(rows[1].tracked);
    EXPECT_EQ(rows[1].help, Strings::Ideas::addsToDaily("nova"));
    const JSON json = rows[1];
    EXPECT_FALSE(json.contains("tracked"));
    EXPECT_FALSE(json.contains("trackedTitle"));
}

TEST_F(IdeasView, TheMenuOfFollowedCompetitorsOnScreen) {
    EXPECT_FALSE(view().theirKeywords) << "no competitor followed";
    EXPECT_FALSE(JSON(view()).contains("theirKeywords"));

    TrackedApp labelled = rig.follow(Store::appStore, "301", "Zebra Notes", false);
    labelled.label = "Aardvark";
    const TrackedApp longName = rig.follow(Store::appStore, "302", "Memo: Quick Notes & Lists", false);
    const TrackedApp plain = rig.follow(Store::appStore, "303", "Jotter", false);
    const TrackedApp elsewhere = rig.follow(Store::appStore, "304", "Other", false);
    // The label was set on a copy, so the products must be built after it. The fourth competitor
    // is a product as well but is missing from byApp below, and so must not turn up in the menu.
    rig.handle().products = {product("Notes", true, {app}), product("Aardvark", false, {labelled}),
                             product("Memo", false, {longName}), product("Jotter", false, {plain}),
                             product("Other", false, {elsewhere})};
    rig.settle();
    AppCompetitors competitors;
    competitors.byApp = {{*app.id, {*labelled.id, *longName.id, *plain.id}}};
    rig.handle().appCompetitors = competitors;

    const std::optional<TheirKeywordsPresenter::Menu> menu = view().theirKeywords;
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title, Strings::TheirKeywords::title());
    EXPECT_EQ(menu->help, Strings::TheirKeywords::menuHelp());
    using Item = TheirKeywordsPresenter::Menu::Item;
    // Sorted by the name shown, not in byApp's order of 301, 302, 303. The label Aardvark takes
    // the place of Zebra Notes, which would have come last, and the long name is cut to Memo.
    EXPECT_EQ(menu->items, (std::vector<Item>{{"301", "Aardvark"}, {"303", "Jotter"}, {"302", "Memo"}}));
    const JSON json = JSON(view())["theirKeywords"];
    EXPECT_EQ(json["items"][0], (JSON{{"storeID", "301"}, {"name", "Aardvark"}}));
    EXPECT_EQ(json["binoculars"], rawValue(Ph::binoculars));
    EXPECT_EQ(json["caretDown"], rawValue(Ph::caretDown));

    // The competitors are still recorded around the own app; only the product on screen changes.
    rig.handle().lastProductID = "watched|Other";  // no own app on screen, nothing followed around it
    EXPECT_FALSE(view().theirKeywords);
}
