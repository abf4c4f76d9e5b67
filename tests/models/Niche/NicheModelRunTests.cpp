// A niche run started from the page, through a scripted finder run over the real database: what the
// start shows at once, the map filling in with each report, the picks ignored meanwhile, and how the
// run ends (finished, stopped, failed).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Database/NicheStore.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelModels/Niche/NicheModel.h"
#include "models/Niche/NicheRig.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using End = NicheFinder::Run::End;
using Phase = NicheFinder::Phase;
using testing::NicheRig;
using testing::planner;

// A finder run for the tests: today's run of the niche with the planner phrases, stored one phrase per
// search report; `afterFirst` runs once the first phrase is stored and reported, and the first call
// tells firstReported then.
struct ScriptedRun {
    explicit ScriptedRun(NicheRig& on) : rig(on) {}
    NicheRig& rig;
    // Decides how the run goes on after the first phrase: finished lets the remaining phrases
    // follow, another ending stops there, and an exception leaves the run without a stored end.
    std::function<NicheFinder::Ending()> afterFirst = [] { return NicheFinder::Ending::finished; };
    // A promise can be fulfilled only once, so a continued run, which calls the script again, must
    // not set it a second time.
    std::promise<void> firstReported;
    // Atomic because the run counts on its own thread while the test reads the number.
    std::atomic<int> calls{0};
    std::optional<NicheFinder::Niche> asked;

    NicheFinder::Ending operator()(const NicheFinder::Niche& niche, Day today,
                                   const NicheFinder::ProgressReport& report) {
        ++calls;
        asked = niche;
        EXPECT_EQ(today, rig.today);
        const std::shared_ptr<QuorvelDatabase>& db = rig.db;
        report({Phase::readingCharts, 1, 2});
        const std::optional<NicheFinder::Run> last = NicheStore::lastNicheRun(*db, niche);
        // Like a continued reading, a second call on the same day goes on with the stored run and
        // keeps its id. A run of an earlier day is left alone and a new one is started.
        const int64_t runID = last && last->day == today
                                  ? last->id
                                  : NicheStore::startNicheRun(*db, niche, today, rig.clock).id;
        std::vector<NicheFinder::Candidate> candidates;
        for (const testing::PhraseSeed& seed : planner())
            candidates.push_back({seed.term, NicheFinder::Source::names, 2});
        // All candidates are stored before the first search, which is why the model can already
        // list five phrases while only one has been searched.
        NicheStore::saveNicheCandidates(*db, candidates, runID, 150);
        const std::vector<testing::PhraseSeed> seeds = planner();
        // Starts at ordinal 0 on each call, so a continued run goes over its earlier phrase again
        // as well.
        for (size_t i = 0; i < seeds.size(); ++i) {
            const NicheFinder::Phrase phrase = testing::phraseOf(static_cast<int64_t>(i), seeds[i]);
            // The search and the popularity are both written before the report goes out, so
            // whoever reads the database because of the report finds the phrase complete with its
            // score.
            NicheStore::saveNicheSearch(*db, runID, phrase.ordinal, std::nullopt, {}, phrase.facts,
                                        rig.clock);
            NicheStore::saveNichePopularity(*db, runID, phrase.ordinal, phrase.popularity, false,
                                            phrase.score);
            report({Phase::searching, static_cast<int64_t>(i) + 1, static_cast<int64_t>(seeds.size())});
            if (i == 0) {
                // Told before afterFirst is called. A test can thus wait for the first phrase
                // while afterFirst is still holding the run open.
                if (calls == 1)
                    firstReported.set_value();
                const NicheFinder::Ending ending = afterFirst();
                if (ending != NicheFinder::Ending::finished) {
                    // The stored end is the record's counterpart of the ending returned, so the
                    // stored run and the model's ending tell the same story.
                    NicheStore::endNicheRun(*db, runID, NicheFinder::end(ending), rig.clock);
                    return ending;
                }
            }
        }
        NicheStore::endNicheRun(*db, runID, End::finished, rig.clock);
        return NicheFinder::Ending::finished;
    }
};

struct RunRig : NicheRig {
    // Shared with the model's run service, whose lambda keeps its own pointer to the script.
    std::shared_ptr<ScriptedRun> script = std::make_shared<ScriptedRun>(*this);
    // Declared after the script it is taken from. The future of a promise can be fetched only
    // once, so it is kept here for all later checks.
    std::future<void> first = script->firstReported.get_future();

    RunRig() {
        remake("us", [this](NicheModel::Services& services) {
            services.run = [script = script](const NicheFinder::Niche& niche, Day today,
                                             const NicheFinder::ProgressReport& report) {
                return (*script)(niche, today, report);
            };
        });
        // Picked directly rather than with choose, which leaves the model with a complete niche
        // but no reading shown.
        model->genre = 6014;
    }
    // A wait of zero only looks, so this can be polled within `until` without holding up the main
    // queue.
    bool firstDone() { return first.wait_for(0s) == std::future_status::ready; }
    // The run task has ended: its reading refreshed and the runs read again as stored.
    bool ended() {
        // Before the first run ends the list is empty, as these tests do not load the model.
        // Comparing it with the stored runs then tells an up-to-date list from one read before the
        // run's end was stored.
        const std::vector<NicheFinder::Run>& listed = model->runs.untracked();
        return !model->running.untracked() && !listed.empty() && listed == NicheStore::nicheRuns(*db, 20);
    }
};

TEST(NicheModelRun, AStartShowsTheRunAtOnceAndTheMapFillsInWithEachReport) {
    RunRig rig;
    std::promise<void> gate;
    // Shared, because the lambda below is kept in a std::function, which needs a copyable
    // callable, and a plain future can't be copied.
    std::shared_future<void> open = gate.get_future().share();
    rig.script->afterFirst = [open] {
        open.wait();
        return NicheFinder::Ending::finished;
    };
    rig.onMain([&] { rig.model->start(); });
    EXPECT_EQ(rig.model->running.untracked(), NicheRig::niche("us", 6014));
    // The 0 of 2 comes from the start itself; the script's first report already says 1 of 2.
    EXPECT_EQ(rig.model->progress.untracked(), (NicheFinder::Progress{Phase::readingCharts, 0, 2}));
    EXPECT_EQ(rig.model->progressText(), "Reading the category’s charts…");
    EXPECT_FALSE(rig.model->canStart());

    // The first phrase is stored and reported: the model shows it, without choosing anything yet.
    ASSERT_TRUE(rig.until([&] {
        // All four conditions are needed, since the stored phrase and its report reach the model
        // separately. Five phrases are listed, one is searched, and the progress says 1 of 5.
        const auto& shown = rig.model->result.untracked();
        return rig.firstDone() && shown && shown->phrases.size() == 5 && shown->run.searched == 1 &&
               rig.model->progress.untracked() == NicheFinder::Progress{Phase::searching, 1, 5};
    }));
    EXPECT_FALSE(rig.model->selected.untracked());
    EXPECT_TRUE(rig.model->chosen.untracked().empty());

    // Picks, opening a run and a second start are ignored while it runs.
    const NicheFinder::Run other = rig.seed("fr", 6015, rig.today.adding(-1), End::finished, planner());
    // Unchanged after the picks, this shows that none of them put another reading on screen.
    const int64_t generation = rig.model->generation();
    rig.await(rig.model->choose(std::string("fr")));
    rig.await(rig.model->choose(int64_t{6015}));
    rig.await(rig.model->open(other.id));
    rig.onMain([&] { rig.model->start(); });
    EXPECT_EQ(rig.model->country.untracked(), "us");
    EXPECT_EQ(rig.model->genre.untracked(), 6014);
    EXPECT_EQ(rig.model->generation(), generation);
    EXPECT_EQ(rig.script->calls, 1);

    gate.set_value();
    ASSERT_TRUE(rig.until([&] { return rig.ended(); }));
    NicheModel& model = *rig.model;
    EXPECT_EQ(model.ending.untracked(), NicheFinder::Ending::finished);
    EXPECT_FALSE(model.endingText());
    EXPECT_FALSE(model.failure.untracked());
    EXPECT_FALSE(model.progress.untracked());
    EXPECT_TRUE(model.result.untracked()->run.finished());
    EXPECT_EQ(model.result.untracked()->run.searched, 5);
    EXPECT_EQ(model.runs.untracked().size(), 2u);
    // Once it has ended the defaults are chosen.
    EXPECT_EQ(model.selected.untracked(), 1);
    // Ordinal 0 ranks fourth and is left out of the choice, and ordinal 3 is not an opening at
    // all.
    EXPECT_EQ(model.chosen.untracked(), (std::set<int64_t>{1, 2, 4}));
    EXPECT_TRUE(model.isDoneToday());
    EXPECT_FALSE(model.canRead());
}

TEST(NicheModelRun, StopEndsTheRunAsStoppedAndItCanGoOnToday) {
    RunRig rig;
    rig.script->afterFirst = [] {
        // Looks at the cancellation flag itself and then returns an ordinary ending, unlike a run
        // that is cut short by a cancellation exception.
        while (!Task::isCancelled())
            std::this_thread::sleep_for(1ms);
        return NicheFinder::Ending::stopped;
    };
    rig.onMain([&] { rig.model->stop(); });  // nothing to stop yet
    rig.onMain([&] { rig.model->start(); });
    // Stopping before the first phrase is stored would give another count than the "1 search"
    // expected in the text.
    ASSERT_TRUE(rig.until([&] { return rig.firstDone(); }));
    rig.onMain([&] { rig.model->stop(); });
    ASSERT_TRUE(rig.until([&] { return rig.ended(); }));
    EXPECT_EQ(rig.model->ending.untracked(), NicheFinder::Ending::stopped);
    EXPECT_EQ(rig.model->endingText(), "Stopped after 1 search: “Continue” goes on from there today.");
    EXPECT_TRUE(rig.model->canContinue());
    EXPECT_TRUE(rig.model->canRead());
    EXPECT_EQ(rig.model->result.untracked()->run.end, End::stopped);

    // Going on keeps today's reading of the niche on screen and continues it.
    const int64_t runID = rig.model->result.untracked()->run.id;
    // Swapped only once the first run has ended, since the run reads this function from its own
    // thread.
    rig.script->afterFirst = [] { return NicheFinder::Ending::finished; };
    rig.onMain([&] { rig.model->start(); });
    EXPECT_EQ(rig.model->result.untracked()->run.id, runID);
    EXPECT_FALSE(rig.model->ending.untracked());
    // The second start cleared the ending, so waiting for it as well makes sure it is the second
    // run that has ended.
    ASSERT_TRUE(rig.until([&] { return rig.ended() && rig.model->ending.untracked(); }));
    EXPECT_EQ(rig.model->result.untracked()->run.id, runID);
    EXPECT_TRUE(rig.model->result.untracked()->run.finished());
}

TEST(NicheModelRun, AStartClearsAReadingOfAnotherDayOrNiche) {
    struct Case {
        std::string what;
        std::string country;
        int64_t daysAgo;
    };
    // Each case differs from today's us reading in just one respect: the first has the right niche
    // on the wrong day, the second the right day in the wrong country.
    for (const Case& c : std::vector<Case>{{"an earlier day", "us", 1}, {"another niche", "gb", 0}}) {
        RunRig rig;
        const NicheFinder::Run shown =
            rig.seed(c.country, 6014, rig.today.adding(-c.daysAgo), End::finished, planner());
        // Put on screen directly, because opening the run would also move the pick to its country,
        // and the second case needs the two to differ.
        rig.model->result = NicheFinder::Result{shown, NicheStore::nichePhrases(*rig.db, shown.id)};
        rig.model->failure = "an earlier failure";
        rig.onMain([&] { rig.model->start(); });
        EXPECT_FALSE(rig.model->result.untracked()) << c.what;
        EXPECT_FALSE(rig.model->failure.untracked()) << c.what;
        EXPECT_EQ(rig.script->asked, std::nullopt) << c.what;  // the run has not begun yet
        ASSERT_TRUE(rig.until([&] { return rig.ended(); })) << c.what;
        EXPECT_EQ(rig.script->asked, NicheRig::niche("us", 6014)) << c.what;
        // The script found no run of today for the picked niche and started a new one, so the run
        // shown before was not reused.
        EXPECT_NE(rig.model->result.untracked()->run.id, shown.id) << c.what;
    }
}

TEST(NicheModelRun, AFailedRunSaysWhyAndShowsWhatWasStored) {
    RunRig rig;
    // Thrown after the first phrase has been stored and before the run's end is, so one search is
    // there to show and the run has no end.
    rig.script->afterFirst = []() -> NicheFinder::Ending { throw StorageError::corrupt("niche_phrase 3"); };
    rig.onMain([&] { rig.model->start(); });
    ASSERT_TRUE(rig.until([&] { return rig.ended(); }));
    ASSERT_TRUE(rig.model->failure.untracked());
    // Only the beginning is compared, as the rest comes from the storage error itself.
    EXPECT_TRUE(rig.model->failure.untracked()->starts_with("The searches couldn’t be kept: "))
        << *rig.model->failure.untracked();
    // Without an ending, the text for the end of the run is the failure itself.
    EXPECT_EQ(rig.model->endingText(), rig.model->failure.untracked());
    EXPECT_FALSE(rig.model->ending.untracked());
    ASSERT_TRUE(rig.model->result.untracked());
    EXPECT_EQ(rig.model->result.untracked()->run.searched, 1);
    EXPECT_FALSE(rig.model->progress.untracked());
}

TEST(NicheModelRun, ACancellationIsNoFailure) {
    RunRig rig;
    rig.script->afterFirst = []() -> NicheFinder::Ending {
        // The only way out is the exception from checkCancellation. It must be taken as the user's
        // stop, leaving neither a failure nor an ending behind.
        for (;;) {
            Task::checkCancellation();
            std::this_thread::sleep_for(1ms);
        }
    };
    rig.onMain([&] { rig.model->start(); });
    ASSERT_TRUE(rig.until([&] { return rig.firstDone(); }));
    rig.onMain([&] { rig.model->stop(); });
    ASSERT_TRUE(rig.until([&] { return rig.ended(); }));
    EXPECT_FALSE(rig.model->failure.untracked());
    EXPECT_FALSE(rig.model->ending.untracked());
    EXPECT_FALSE(rig.model->isRunning());
}

TEST(NicheModelRun, StartingAgainAfterTodaysFinishedReadingShowsItAgain) {
    NicheRig rig;
    std::atomic<int> calls{0};
    rig.remake("us", [&calls](NicheModel::Services& services) {
        // Finishes without a report or a write, so whatever the model shows afterwards comes from
        // the reading that was already stored.
        services.run = [&calls](const NicheFinder::Niche&, Day, const NicheFinder::ProgressReport&) {
            ++calls;
            return NicheFinder::Ending::finished;  // the day's reading is done: nothing is asked
        };
    });
    const NicheFinder::Run done = rig.seed("us", 6014, rig.today, End::finished, planner());
    rig.await(rig.model->open(done.id));
    // Adds the one opening the defaults leave out, turning {1, 2, 4} into {0, 1, 2, 4}, so that a
    // reset to the defaults would be noticed.
    rig.model->toggleChosen(0);
    EXPECT_FALSE(rig.model->canRead());
    // There is nothing left to read today, yet a start still goes through to the finder, which is
    // what the single call counted below shows.
    rig.onMain([&] { rig.model->start(); });
    EXPECT_EQ(rig.model->result.untracked()->run.id, done.id);  // kept for the run to extend
    // The runs are read again once the run's end steps are over.
    ASSERT_TRUE(
        rig.until([&] { return !rig.model->running.untracked() && !rig.model->runs.untracked().empty(); }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(rig.model->ending.untracked(), NicheFinder::Ending::finished);
    EXPECT_FALSE(rig.model->endingText());
    // The whole run is compared, not just its id, so a changed end or search count would be
    // noticed too.
    EXPECT_EQ(rig.model->result.untracked()->run, done);
    EXPECT_EQ(rig.model->chosen.untracked(), (std::set<int64_t>{1, 2, 4, 0}));  // the user's choice stays
}

}  // namespace
}  // namespace quorvel
