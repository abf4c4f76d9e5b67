// The niche model over a real database: the pick and its niche, the default country, loading and
// showing stored readings with their default selection and choice, what today's reading allows, the
// selection and choice, and the plan request.
#include <gtest/gtest.h>

#include <unicode/locid.h>

#include "QuorvelCore/Database/NicheStore.h"
#include "QuorvelModels/Niche/NicheList.h"
#include "QuorvelModels/Niche/NicheModel.h"
#include "models/Niche/NicheRig.h"

namespace quorvel {
namespace {

using End = NicheFinder::Run::End;
using testing::NicheRig;
using testing::planner;

TEST(NicheModel, WithoutAGenreOrAMarketThereIsNoNiche) {
    NicheRig rig;
    NicheModel& model = *rig.model;
    EXPECT_FALSE(model.niche());
    EXPECT_FALSE(model.canStart());
    EXPECT_FALSE(model.canRead());

    // The country has been "us" since the rig was made, so the genre alone completes the niche.
    model.genre = 6014;
    EXPECT_EQ(model.niche(), NicheRig::niche("us", 6014));
    EXPECT_TRUE(model.canStart());
    EXPECT_TRUE(model.canRead());

    model.country = "xx";  // no App Store market
    EXPECT_FALSE(model.niche());
    EXPECT_FALSE(model.canStart());
    EXPECT_FALSE(model.canRead());
}

TEST(NicheModel, APickWithoutAGenreClearsTheReading) {
    NicheRig rig;
    const NicheFinder::Run run = rig.seed("us", 6014, rig.today, End::finished, planner());
    // Set directly, so the model shows a reading while its genre is still empty. Opening the run
    // would have filled the genre in.
    rig.model->result = NicheFinder::Result{run, NicheStore::nichePhrases(*rig.db, run.id)};
    rig.model->ending = NicheFinder::Ending::stopped;
    // Changes the country only. With no genre there is no niche to look up, so the reading, the
    // ending and the run of the choice must all go.
    rig.await(rig.model->choose(std::string("fr")));
    EXPECT_EQ(rig.model->country.untracked(), "fr");
    EXPECT_FALSE(rig.model->result.untracked());
    EXPECT_FALSE(rig.model->ending.untracked());
    EXPECT_FALSE(rig.model->choiceRun());
}

TEST(NicheModel, TheDefaultCountryIsTheRegionsStorefrontElseUs) {
    struct Case {
        std::optional<std::string> region;
        std::string country;
    };
    // Upper and lower case give the same country, and a region without a storefront falls back to
    // "us" just like no region.
    for (const Case& c :
         std::vector<Case>{{std::nullopt, "us"}, {"FR", "fr"}, {"fr", "fr"}, {"US", "us"}, {"ZZ", "us"}})
        EXPECT_EQ(NicheModel::defaultCountry(c.region), c.country) << c.region.value_or("none");

    // Without a country the model takes the computer's region.
    const icu::Locale before = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    // A given country wins over the computer's region.
    NicheRig rig("de");
    EXPECT_EQ(rig.model->country.untracked(), "de");
    icu::Locale::setDefault(icu::Locale("fr_FR"), status);
    rig.remake(std::nullopt);
    EXPECT_EQ(rig.model->country.untracked(), "fr");
    // A locale with a language but no region, which must lead to the fallback.
    icu::Locale::setDefault(icu::Locale("en"), status);
    rig.remake(std::nullopt);
    EXPECT_EQ(rig.model->country.untracked(), "us");
    icu::Locale::setDefault(icu::Locale("en_AQ"), status);  // a region without a storefront
    rig.remake(std::nullopt);
    EXPECT_EQ(rig.model->country.untracked(), "us");
    icu::Locale::setDefault(before, status);
}

TEST(NicheModel, LoadingAnEmptyDatabaseShowsNothingAndKeepsThePick) {
    NicheRig rig("de");
    EXPECT_FALSE(rig.model->loaded.untracked());
    // `loaded` says that the load is over, not that it found something, so it turns true here as
    // well.
    rig.await(rig.model->load());
    EXPECT_TRUE(rig.model->loaded.untracked());
    EXPECT_TRUE(rig.model->runs.untracked().empty());
    EXPECT_FALSE(rig.model->result.untracked());
    EXPECT_EQ(rig.model->country.untracked(), "de");
    EXPECT_FALSE(rig.model->genre.untracked());
}

TEST(NicheModel, AFreshPageFollowsTheNewestReadingWithItsDefaults) {
    NicheRig rig("de");
    rig.seed("us", 6013, rig.today.adding(-2), End::finished, {{"old", 50, 100, 10}});
    // The newest run was stopped and the older one finished, so it is the day that decides which
    // one is shown, not how the run ended.
    const NicheFinder::Run newest = rig.seed("gb", 6014, rig.today.adding(-1), End::stopped, planner());
    NicheStore::saveNicheIdeas(*rig.db,
                               {NicheIdeas::Idea{"Calm Habits", {"habit tracker", "mood diary"}, "Open."}},
                               newest.id, rig.clock);
    rig.await(rig.model->load());

    NicheModel& model = *rig.model;
    ASSERT_EQ(model.runs.untracked().size(), 2u);
    EXPECT_EQ(model.runs.untracked()[0].id, newest.id);
    ASSERT_TRUE(model.result.untracked());
    EXPECT_EQ(model.result.untracked()->run, newest);
    EXPECT_EQ(model.result.untracked()->phrases.size(), 5u);
    // The pick follows the reading, replacing the "de" the rig began with.
    EXPECT_EQ(model.country.untracked(), "gb");
    EXPECT_EQ(model.genre.untracked(), 6014);
    // The selection and the choice are remembered together with the run they were made for. That
    // is how the model tells whether a run shown later needs new defaults.
    EXPECT_EQ(model.choiceRun(), newest.id);
    // Ranked: habit tracker (1), mood diary (2), focus timer (4), daily planner (0).
    EXPECT_EQ(model.selected.untracked(), 1);
    EXPECT_EQ(model.chosen.untracked(), (std::set<int64_t>{1, 2, 4}));
    EXPECT_EQ(model.chosenPhrases(),
              (std::vector<std::string>{"habit tracker", "mood diary", "focus timer"}));
    ASSERT_TRUE(model.ideas.untracked());
    EXPECT_EQ(model.ideas.untracked()->ideas.size(), 1u);
    // One load showing one reading raises the generation once.
    EXPECT_EQ(model.generation(), 1);
}

TEST(NicheModel, LoadingAgainKeepsTheShownReadingAndRenewsTheRuns) {
    NicheRig rig;
    const NicheFinder::Run shown = rig.seed("us", 6014, rig.today.adding(-3), End::finished, planner());
    rig.await(rig.model->open(shown.id));
    // Stored after the older run was opened. The load must list it first and still leave the
    // opened reading and its genre alone.
    const NicheFinder::Run newer = rig.seed("us", 6015, rig.today, End::finished, {{"new", 50, 100, 10}});
    rig.await(rig.model->load());
    ASSERT_EQ(rig.model->runs.untracked().size(), 2u);
    EXPECT_EQ(rig.model->runs.untracked()[0].id, newer.id);
    EXPECT_EQ(rig.model->result.untracked()->run.id, shown.id);
    EXPECT_EQ(rig.model->genre.untracked(), 6014);
}

TEST(NicheModel, AFailedLoadListsNothingAndStillEnds) {
    NicheRig rig;
    rig.seed("us", 6014, rig.today, End::finished, planner());
    // The runs themselves are still stored, but their phrases can't be read. The load then lists
    // nothing at all rather than runs without a reading.
    rig.db->write([](SQLiteConnection& connection) { connection.executeScript("DROP TABLE niche_phrase"); });
    rig.await(rig.model->load());
    EXPECT_TRUE(rig.model->loaded.untracked());
    EXPECT_TRUE(rig.model->runs.untracked().empty());
    EXPECT_FALSE(rig.model->result.untracked());
}

TEST(NicheModel, TodaysReadingDecidesWhetherTheNicheCanBeReadOrContinued) {
    struct Case {
        std::string what;
        int64_t daysAgo;
        // None stands for a run that never got a stored end, such as one cut off halfway.
        std::optional<End> end;
        // How the run ended in this session, as opposed to `end`, which is what was stored with
        // it.
        std::optional<NicheFinder::Ending> ending;
        std::string country;  // the picked country; the run's is "us"
        bool doneToday, blockedToday, canRead, canContinue;
    };
    // Only a run of today for the picked niche counts. Finished or blocked today rules out another
    // reading; stopped or cut off today can also be continued; an earlier run just allows a new
    // reading. Where the session was blocked but the stored end says stopped, the session's ending
    // wins.
    const std::vector<Case> cases{
        {"finished today", 0, End::finished, std::nullopt, "us", true, false, false, false},
        {"finished earlier", 1, End::finished, std::nullopt, "us", false, false, true, false},
        {"stopped today", 0, End::stopped, NicheFinder::Ending::stopped, "us", false, false, true, true},
        {"cut off today", 0, std::nullopt, std::nullopt, "us", false, false, true, true},
        {"stopped earlier", 2, End::stopped, std::nullopt, "us", false, false, true, false},
        {"blocked today", 0, End::blocked, std::nullopt, "us", false, true, false, false},
        {"the session was blocked", 0, End::stopped, NicheFinder::Ending::blocked, "us", false, true, false,
         false},
        {"blocked earlier", 1, End::blocked, std::nullopt, "us", false, false, true, false},
        {"another niche's finished run", 0, End::finished, std::nullopt, "gb", false, false, true, false},
    };
    for (const Case& c : cases) {
        NicheRig rig;
        const NicheFinder::Run run = rig.seed("us", 6014, rig.today.adding(-c.daysAgo), c.end, planner());
        // The fields are set directly, so a case can combine a "us" run with the pick "gb", which
        // opening the run would not allow.
        rig.model->result = NicheFinder::Result{run, NicheStore::nichePhrases(*rig.db, run.id)};
        rig.model->genre = 6014;
        rig.model->country = c.country;
        rig.model->ending = c.ending;
        EXPECT_EQ(rig.model->isDoneToday(), c.doneToday) << c.what;
        EXPECT_EQ(rig.model->isBlockedToday(), c.blockedToday) << c.what;
        EXPECT_EQ(rig.model->canRead(), c.canRead) << c.what;
        EXPECT_EQ(rig.model->canContinue(), c.canContinue) << c.what;
        // A run under way allows neither.
        rig.model->running = rig.model->niche();
        EXPECT_FALSE(rig.model->canRead() || rig.model->canContinue() || rig.model->canStart()) << c.what;
    }
}

TEST(NicheModel, ChoosingShowsThePickedNichesLatestReading) {
    NicheRig rig;
    // An older reading of the same niche, there to show that the latest one is taken, not just
    // some stored run.
    rig.seed("fr", 6014, rig.today.adding(-5), End::finished, {{"old", 50, 100, 10}});
    const NicheFinder::Run latest = rig.seed("fr", 6014, rig.today.adding(-1), End::finished, planner());
    rig.model->ending = NicheFinder::Ending::offline;
    rig.model->failure = "gone";
    // With the country still "us", this niche has no reading. Only the next pick, of the country,
    // reaches the stored ones.
    rig.await(rig.model->choose(int64_t{6014}));
    EXPECT_FALSE(rig.model->result.untracked());  // nothing stored for us
    rig.await(rig.model->choose(std::string("fr")));
    ASSERT_TRUE(rig.model->result.untracked());
    EXPECT_EQ(rig.model->result.untracked()->run.id, latest.id);
    EXPECT_EQ(rig.model->genre.untracked(), 6014);
    EXPECT_FALSE(rig.model->ending.untracked());
    EXPECT_FALSE(rig.model->failure.untracked());
    EXPECT_EQ(rig.model->selected.untracked(), 1);
}

TEST(NicheModel, OnlyTheLastOfTwoPicksInFlightIsShown) {
    NicheRig rig;
    rig.seed("us", 6014, rig.today, End::finished, planner());
    const NicheFinder::Run books =
        rig.seed("us", 6018, rig.today, End::finished, {{"reading log", 50, 100, 10}});
    bool first = false, second = false;
    // Captures nothing and takes the model and the flag as references, which must outlive the
    // coroutine. The wait for both flags below sees to that.
    auto pick = [](NicheModel& model, int64_t genre, bool& done) -> MainTask<void> {
        co_await model.choose(genre);
        done = true;
    };
    // Both picks are started without waiting for the first to end. The first result may come in
    // late and must then be discarded.
    startOnMain(rig.queue, pick(*rig.model, 6014, first));
    startOnMain(rig.queue, pick(*rig.model, 6018, second));
    // Waiting for both matters, as a late first pick could otherwise still replace the reading
    // after the checks.
    ASSERT_TRUE(rig.until([&] { return first && second; }));
    EXPECT_EQ(rig.model->genre.untracked(), 6018);
    ASSERT_TRUE(rig.model->result.untracked());
    EXPECT_EQ(rig.model->result.untracked()->run.id, books.id);
}

TEST(NicheModel, OpeningAStoredRunShowsItAndAMissingOneChangesNothing) {
    NicheRig rig;
    const NicheFinder::Run run = rig.seed("jp", 6013, rig.today.adding(-4), End::finished, planner());
    rig.model->ending = NicheFinder::Ending::stopped;
    rig.await(rig.model->open(run.id));
    EXPECT_EQ(rig.model->country.untracked(), "jp");
    EXPECT_EQ(rig.model->genre.untracked(), 6013);
    EXPECT_EQ(rig.model->result.untracked()->run.id, run.id);
    EXPECT_EQ(rig.model->ending.untracked(), NicheFinder::Ending::stopped);  // left as it was
    const int64_t generation = rig.model->generation();
    // An id that belongs to no stored run. The shown reading stays and the generation does not
    // move, so nothing was shown anew.
    rig.await(rig.model->open(run.id + 100));
    EXPECT_EQ(rig.model->result.untracked()->run.id, run.id);
    EXPECT_EQ(rig.model->generation(), generation);
}

TEST(NicheModel, TheSelectionMovesThroughTheShownOrder) {
    NicheRig rig;
    const NicheFinder::Run run = rig.seed("us", 6014, rig.today, End::finished, planner());
    rig.await(rig.model->open(run.id));
    // Ordinals in ranked order, so a step of 1 from ordinal 1 leads to ordinal 2.
    const std::vector<int64_t> order{1, 2, 4, 0};
    rig.model->moveSelection(1, order);
    EXPECT_EQ(rig.model->selected.untracked(), 2);
    // Five steps on would pass the end of the four entries, so the selection stops at the last,
    // ordinal 0.
    rig.model->moveSelection(5, order);
    EXPECT_EQ(rig.model->selected.untracked(), 0);
    rig.model->select(std::nullopt);
    EXPECT_FALSE(rig.model->selected.untracked());
    // With nothing selected there is no place to step from, so even a step backwards selects the
    // first entry.
    rig.model->moveSelection(-1, order);
    EXPECT_EQ(rig.model->selected.untracked(), 1);
    // A cleared selection stays cleared when the same run is shown again.
    rig.model->select(std::nullopt);
    rig.await(rig.model->open(run.id));
    EXPECT_FALSE(rig.model->selected.untracked());
}

TEST(NicheModel, AnEmptiedChoiceStaysEmptyAndAnotherRunBringsTheDefaultsBack) {
    NicheRig rig;
    const NicheFinder::Run first = rig.seed("us", 6014, rig.today, End::finished, planner());
    const NicheFinder::Run second = rig.seed("us", 6015, rig.today, End::finished, planner());
    rig.await(rig.model->open(first.id));
    // Each toggle removes one of the default choices, which leaves the choice empty.
    for (int64_t ordinal : {1, 2, 4})
        rig.model->toggleChosen(ordinal);
    EXPECT_TRUE(rig.model->chosen.untracked().empty());
    // The choice belongs to this run, so showing the run again keeps it empty instead of bringing
    // the defaults back.
    rig.await(rig.model->open(first.id));
    EXPECT_TRUE(rig.model->chosen.untracked().empty());
    EXPECT_TRUE(rig.model->chosenPhrases().empty());
    // Ordinal 3 is not among the openings, and it can still be chosen.
    rig.model->toggleChosen(3);  // no limit, openings or not
    EXPECT_EQ(rig.model->chosenPhrases(), (std::vector<std::string>{"to do list"}));

    // Moves the selection off the default, so that the 1 expected for the second run can only come
    // from new defaults.
    rig.model->select(0);
    rig.await(rig.model->open(second.id));
    EXPECT_EQ(rig.model->choiceRun(), second.id);
    EXPECT_EQ(rig.model->selected.untracked(), 1);
    EXPECT_EQ(rig.model->chosen.untracked(), (std::set<int64_t>{1, 2, 4}));
}

TEST(NicheModel, TogglingAChosenOpeningAlwaysNotifies) {
    NicheRig rig;
    int changes = 0;
    // A watch tells of one change and is then used up, so it has to be set again after each change
    // to be counted.
    auto watch = [&] { Observation::track([&] { rig.model->chosen.get(); }, [&] { ++changes; }); };
    watch();
    rig.model->toggleChosen(4);
    watch();
    // The set already is {4}, so this assignment changes nothing and leaves the second watch armed
    // for the toggle below.
    rig.model->chosen = std::set<int64_t>{4};  // equal: nobody is told
    EXPECT_EQ(changes, 1);
    rig.model->toggleChosen(4);
    EXPECT_EQ(changes, 2);
}

TEST(NicheModel, APlanRequestNeedsAReadingAndPhrases) {
    NicheRig rig;
    // Phrases alone are not enough: the country and the genre of a plan are taken from the shown
    // reading.
    EXPECT_FALSE(rig.model->planRequest({"habit tracker"}, std::nullopt));
    const NicheFinder::Run run = rig.seed("gb", 6013, rig.today, End::finished, planner());
    rig.await(rig.model->open(run.id));
    // The reverse: a reading is shown and a title given, but there are no phrases.
    EXPECT_FALSE(rig.model->planRequest({}, "Calm Habits"));
    // The phrases keep their ranked order, and the title stays empty when none is given.
    EXPECT_EQ(
        rig.model->planRequest(rig.model->chosenPhrases(), std::nullopt),
        (NichePlanRequest{
            {"habit tracker", "mood diary", "focus timer"}, "gb", Store::appStore, std::nullopt, 6013}));
    EXPECT_EQ(rig.model->planRequest({"mood diary"}, "Calm Habits")->title, "Calm Habits");
}

}  // namespace
}  // namespace quorvel
