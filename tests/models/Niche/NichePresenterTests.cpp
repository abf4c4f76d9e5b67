// The niche page's view over a niche model with stored readings: the whole view of a finished
// reading, the controls during a run, the picker lists, the listed order, and when the page's change
// events are held back.
#include <gtest/gtest.h>

#include <chrono>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Catalogue/NicheFinder.h"
#include "QuorvelCore/Strings/Niche.h"
#include "QuorvelCore/Strings/NicheScreen.h"
#include "QuorvelModels/Niche/NicheModel.h"
#include "QuorvelModels/Niche/NichePageState.h"
#include "QuorvelModels/Niche/NichePresenter.h"
#include "models/Niche/NicheRig.h"
#include "support/AppModelRig.h"
#include "support/ModelHandle.h"
#include "support/ScopedVariable.h"
#include "support/TextCases.h"

namespace quorvel {
namespace {

using End = NicheFinder::Run::End;
using testing::NicheRig;
using testing::planner;
using textcases::in;

// Yesterday's finished reading of games in the United States, shown with nothing selected.
struct ShownRig : NicheRig {
    NicheFinder::Run run;
    // The reading has to be stored before the load, which picks it up. Clearing the selection
    // comes last, so that it acts on the loaded phrases and leaves each row with "selected" false.
    ShownRig() {
        run = seed("us", 6014, today.adding(-1), End::finished, planner());
        await(model->load());
        model->select(std::nullopt);
    }
    // Presents the model as it is at the call. Text is chosen while the view is built, so a test
    // that needs a fixed language makes this call inside in().
    NichePresenter::View view(const NichePageState& state = {}) const {
        return NichePresenter::present(*model, state, today);
    }
};

// The view without its map, whose geometry NichePresenterMapTests and NicheMapTests check.
std::string writtenWithoutMap(const NichePresenter::View& view) {
    // Only the top-level "map" entry is removed; the rest is written out in full, so a new or
    // renamed field anywhere else shows up as a difference.
    JSON json = view;
    json.erase("map");
    return writeJSON(json);
}

TEST(NichePresenter, AFinishedReadingGivesTheWholeViewInEnglish) {
    // The reading's time is told in the user's zone.
    testing::ScopedVariable zone{"TZ", "Europe/Paris"};
    ShownRig rig;
    // The expected text is parsed and written again, so its layout doesn't matter and only content
    // is compared. The rows show how the parts agree: the first three are chosen, which gives "3
    // chosen", a count of 3 and a prefill with the same three phrases in row order. Five searches
    // were measured but four are listed: phrase 3 is not among the openings. This rig supplies no
    // agent, so the ask button is disabled and carries a note.
    EXPECT_EQ(writtenWithoutMap(in(UILanguage::en, [&] { return rig.view(); })), writeJSON(parseJSON(R"json(
    {
        "title": "Find a Niche",
        "lead": "Pick a category. Keldra reads its top free and top paid apps, measures the searches their names share, and shows where a new app has room. None of your apps changes what it finds.",
        "controls": {
            "label": "Category to read", "store": "Store", "appStore": "App Store", "googlePlay": "Google Play",
            "googlePlayReason": "Google Play publishes no category charts, so a niche is read on the App Store. On Google Play, Find Keywords starts from a word you type.",
            "googlePlayUnavailable": "Not available", "findKeywords": "Find Keywords", "countryTitle": "Country",
            "country": {"code": "us", "text": "🇺🇸  United States"}, "countryHelp": "Country",
            "searchCountry": "Search a country", "noCountry": "No country by that name.", "categoryTitle": "Category",
            "category": "Games", "genre": 6014, "categoryHelp": "Category",
            "noCategory": "The charts gave no search to try in this category.", "picking": true,
            "read": {"title": "Read the Category", "enabled": true,
                     "help": "Reads the category’s charts, then searches each phrase once at the store’s pace: a few minutes."},
            "lastReading": "Read yesterday at 08:03: 120 apps, 5 searches measured in about 3 minutes."
        },
        "openings": {
            "title": "Best Openings", "note": "Popularity, difficulty, small apps in its top 10",
            "rows": [
                {"id": 1, "term": "habit tracker", "popularity": "60", "difficulty": "33", "withinReach": "0 of 10",
                 "estimated": false, "openGround": true, "chosen": true, "selected": false,
                 "label": "habit tracker: popularity 60, difficulty 33, 0 of 10 places within reach", "choose": "Choose “habit tracker”"},
                {"id": 2, "term": "mood diary", "popularity": "55", "difficulty": "26", "withinReach": "0 of 10",
                 "estimated": false, "openGround": true, "chosen": true, "selected": false,
                 "label": "mood diary: popularity 55, difficulty 26, 0 of 10 places within reach", "choose": "Choose “mood diary”"},
                {"id": 4, "term": "focus timer", "popularity": "50", "difficulty": "59", "withinReach": "0 of 10",
                 "estimated": false, "openGround": false, "chosen": true, "selected": false,
                 "label": "focus timer: popularity 50, difficulty 59, 0 of 10 places within reach", "choose": "Choose “focus timer”"},
                {"id": 0, "term": "daily planner", "popularity": "40", "difficulty": "49", "withinReach": "0 of 10",
                 "estimated": false, "openGround": false, "chosen": false, "selected": false,
                 "label": "daily planner: popularity 40, difficulty 49, 0 of 10 places within reach", "choose": "Choose “daily planner”"}
            ],
            "chosen": "3 chosen", "chosenCount": 3,
            "plan": {"title": "Plan an App With These", "enabled": true,
                     "help": "Opens Plan an App with the searches ticked, in this country."},
            "prefill": {"name": "", "phrases": ["habit tracker", "mood diary", "focus timer"], "store": "ios", "country": "us"}
        },
        "ideas": {
            "title": "App Ideas From This Map", "asking": false, "skeletons": 3, "rows": [],
            "lead": "The agent reads the openings measured above, and only those, and proposes three apps that could take them.",
            "arrival": 0,
            "ask": {"title": "Suggest App Ideas", "primary": true, "enabled": false, "note": "The agent isn’t available here."},
            "planThisApp": "Plan This App"
        },
        "glyphs": {"info": 58062, "caretDown": 57654, "check": 57730, "warningCircle": 58594,
                   "listMagnifyingGlass": 60384, "lightbulb": 58076, "appStore": 59764, "googlePlay": 58004}
    }
    )json")));
}

TEST(NichePresenter, TheTitleLeadAndCategoryFollowTheInterfaceLanguage) {
    ShownRig rig;
    // The same stored reading is presented in French. Names of categories and countries are looked
    // up at that moment, so they follow the language and not the stored data.
    const NichePresenter::View view = in(UILanguage::fr, [&] { return rig.view(); });
    EXPECT_EQ(view.title, "Trouver une niche");
    EXPECT_EQ(view.controls.category, "Jeux");
    EXPECT_EQ(view.controls.country.text, "🇺🇸  États-Unis");
}

TEST(NichePresenter, DuringARunThePickersWaitAndTheProgressShowsWithItsStop) {
    ShownRig rig;
    rig.model->running = NicheRig::niche("us", 6014);
    // The total is 0, as when it is not known yet. The fraction must then be 0 and not the result
    // of dividing 12 by 0.
    rig.model->progress = NicheFinder::Progress{NicheFinder::Phase::searching, 12, 0};
    // A failure is set alongside the run to check which of the two the controls show.
    rig.model->failure = std::string("no network");
    // The language is fixed because "Stop" is compared as plain text. The expected help has to be
    // asked for in the same language.
    const NichePresenter::Controls controls = in(UILanguage::en, [&] { return rig.view().controls; });
    EXPECT_FALSE(controls.picking);
    EXPECT_FALSE(controls.read.enabled);
    EXPECT_EQ(controls.countryHelp, in(UILanguage::en, [] { return Strings::NicheScreen::whileRunning(); }));
    // The pickers and the read button are all blocked for one reason, so they share one help text.
    EXPECT_EQ(controls.categoryHelp, controls.countryHelp);
    EXPECT_EQ(controls.read.help, controls.countryHelp);
    // The finished reading from the rig is still loaded, but its line gives way to the progress
    // while a run is on.
    EXPECT_FALSE(controls.lastReading);
    ASSERT_TRUE(controls.progress);
    EXPECT_EQ(controls.progress->base.fraction, 0);  // no total
    EXPECT_EQ(controls.progress->stop, "Stop");
    EXPECT_FALSE(controls.ending);  // the failure waits for the run's end
}

TEST(NichePresenter, WithoutAReadingTheListWaitsAndNothingCanBePlanned) {
    // The plain rig stores no reading, so nothing here can come from an earlier run.
    NicheRig rig;
    const NichePresenter::View view = NichePresenter::present(*rig.model, {}, rig.today);
    EXPECT_TRUE(view.openings.rows.empty());
    EXPECT_EQ(view.openings.empty, Strings::NicheScreen::listWaiting());
    // With no phrase chosen there is nothing to hand over: the button is disabled with a help text
    // that says what to do, and the prefill is absent, not empty.
    EXPECT_FALSE(view.openings.plan.enabled);
    EXPECT_EQ(view.openings.plan.help, Strings::NicheScreen::chooseSome());
    EXPECT_FALSE(view.openings.prefill);
    // With no category picked, the field shows a prompt in place of a name and the read button
    // explains what has to come first.
    EXPECT_EQ(view.controls.category, Strings::NicheScreen::chooseCategory());
    EXPECT_FALSE(view.controls.genre);
    EXPECT_EQ(view.controls.read.help, Strings::NicheScreen::pickFirst());
    // The missing genre is left out of the JSON, so it can't be mistaken for a category with id 0
    // or null.
    EXPECT_FALSE(JSON(view)["controls"].contains("genre"));
}

TEST(NichePresenter, AFinishedReadingWithoutAnOpeningSaysSo) {
    NicheRig rig;
    // The phrase is measured and popular, at 80, yet does not count as an opening. An empty list
    // after a finished reading needs its own wording, different from the one shown while no
    // reading exists.
    rig.seed("us", 6014, rig.today.adding(-1), End::finished, {{"crowded", 80, 90000, 0}});
    rig.await(rig.model->load());
    EXPECT_EQ(NichePresenter::present(*rig.model, {}, rig.today).openings.empty,
              Strings::NicheScreen::noOpening());
}

TEST(NichePresenter, TheListedOrderKeepsAFrozenOrderAndTheSelection) {
    ShownRig rig;
    NichePageState state;
    // The numbers are phrase ids, and this is the order the presenter gives when nothing is
    // frozen.
    EXPECT_EQ(NichePresenter::order(*rig.model, state), (std::vector<int64_t>{1, 2, 4, 0}));
    // Only two ids are frozen. They lead in their frozen order, and the rest follow in their usual
    // one: 4, 1, then 2, 0. Phrases that are not in the frozen list therefore stay listed.
    state.frozen = std::vector<int64_t>{4, 1};
    EXPECT_EQ(NichePresenter::order(*rig.model, state), (std::vector<int64_t>{4, 1, 2, 0}));
    std::vector<int64_t> shown;
    for (const NichePresenter::Row& row : rig.view(state).openings.rows)
        shown.push_back(row.base.id);
    // The rows must use the same order as the separate call, so that code relying on one agrees
    // with what the other shows.
    EXPECT_EQ(shown, NichePresenter::order(*rig.model, state));
}

TEST(NichePresenter, ThePickersGiveTheirItemsAndNoneForAnotherName) {
    const auto countries = NichePresenter::items("country", "fra");
    ASSERT_TRUE(countries && !countries->empty());
    // Only the first item is compared, so further matches for "fra" would not matter. The text
    // carries the flag, and countries are not indented.
    EXPECT_EQ(countries->front(), (NichePresenter::Item{"fr", "🇫🇷  France", false}));
    const auto categories = NichePresenter::items("category", "");
    ASSERT_TRUE(categories);
    // A blank query gives the full category list, as many items as the finder has.
    ASSERT_EQ(categories->size(), NicheFinder::categories().size());
    for (const NichePresenter::Item& item : *categories)
        EXPECT_EQ(item.indented, item.id.starts_with("7")) << item.id;  // the game kinds, under Games
    // Picker names are matched with their case. An unknown name gives no value, while a known
    // picker without a match gives an empty list, so a caller can tell a wrong name from a search
    // that found nothing.
    EXPECT_FALSE(NichePresenter::items("Country", ""));
    EXPECT_EQ(NichePresenter::items("category", "no such category"), std::vector<NichePresenter::Item>{});
}

TEST(NichePageState, ChangeEventsWaitOnlyDuringARunTheUserDidNotJustAct) {
    using std::chrono::milliseconds;
    testing::AppModelRig rig;
    // A reference to the model's own niche part, so setting a run on it changes what pushDelay
    // reads through the app model.
    NicheModel& niche = *NicheModel::of(*rig.model);
    NichePageState state;
    // Events are held back only while the niche page is the one shown, so the page is set before
    // the first checks.
    rig.handle().page = Page::niche();
    EXPECT_EQ(state.pushDelay(*rig.model), milliseconds(0));  // no run
    niche.running = NicheRig::niche("us", 6014);
    // During a run, changes wait 60 ms, which lets several of them be sent together.
    EXPECT_EQ(state.pushDelay(*rig.model), milliseconds(60));
    // The flag covers a single push: the next call returns 0 and clears it, and the one after
    // waits 60 ms again. Asking for the delay therefore changes the state, and an extra call would
    // use up the flag.
    state.asked = true;
    EXPECT_EQ(state.pushDelay(*rig.model), milliseconds(0));
    EXPECT_FALSE(state.asked);
    EXPECT_EQ(state.pushDelay(*rig.model), milliseconds(60));
    // The run is still on, but another page is shown, so nothing is held back. The flag is cleared
    // here too, so it can't carry over to a later push.
    rig.handle().page = Page::apps();
    state.asked = true;
    EXPECT_EQ(state.pushDelay(*rig.model), milliseconds(0));
    EXPECT_FALSE(state.asked);
}

}  // namespace
}  // namespace quorvel
