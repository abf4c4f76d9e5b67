/*
 * Carries out what the user does with a to-do step: putting it aside, tracking its keywords,
 * undoing either, or opening it in the proposer or the keyword view. Card presses go through
 * NextStepsModel, which gets the writes as the two functions of stepWrites(); row presses go
 * through track(), which shows its own notice. Both reach the database by way of writeTrack().
 * Coroutines that wait hold the application model by a shared pointer, while work that is only
 * queued holds it weakly.
 */
#include "QuorvelModels/NextSteps/StepActions.h"

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Strings/ToDo.h"
#include "QuorvelModels/AppModel/AppModel+Lookups.h"
#include "QuorvelModels/AppModel/AppModel+Notices.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel+Products.h"
#include "QuorvelModels/AppModel/AppModel+Runtime.h"
#include "QuorvelModels/AppModel/AppModel+ScreenModels.h"
#include "QuorvelModels/AppModel/AppModel+ShownProduct.h"
#include "QuorvelModels/AppModel/AppModel+Steps.h"
#include "QuorvelModels/AppModel/AppModel+TimedRefresh.h"
#include "QuorvelModels/AppModel/AppModel+Track.h"
#include "QuorvelModels/AppModel/Product.h"
#include "QuorvelModels/NextSteps/NextStepsModel.h"
#include "QuorvelModels/Proposer/ProposerModel.h"

namespace quorvel::StepActions {

namespace {

using Outcome = ActionOutcome;

// No outcome is not a failure: the step had nothing to write, or a second press came while the
// card was leaving. Success stays silent here too.
void failUnlessSucceeded(const std::weak_ptr<AppModel>& owner, const std::optional<Outcome>& outcome) {
    if (!outcome || outcome->succeeded)
        return;
    if (const std::shared_ptr<AppModel> model = owner.lock())
        ShownNotices::fail(*model, outcome->message);
}

MainTask<void> trackingCard(std::weak_ptr<AppModel> owner, NextStep step) {
    const std::shared_ptr<AppModel> model = owner.lock();
    if (!model)
        co_return;
    StepWrites writes = stepWrites(*model);
    MainTask<std::optional<Outcome>> tracking =
        nextStepsOf(*model).track(std::move(step), std::move(writes), NextStepsModel::foldDelay);
    const std::optional<Outcome> outcome = co_await std::move(tracking);
    failUnlessSucceeded(owner, outcome);
}

MainTask<void> undoing(std::weak_ptr<AppModel> owner) {
    const std::shared_ptr<AppModel> model = owner.lock();
    if (!model)
        co_return;
    StepWrites writes = stepWrites(*model);
    MainTask<std::optional<Outcome>> reverting = nextStepsOf(*model).undo(std::move(writes));
    const std::optional<Outcome> outcome = co_await std::move(reverting);
    failUnlessSucceeded(owner, outcome);
}

MainTask<void> showingProposer(std::weak_ptr<AppModel> owner, TrackedApp app) {
    const std::shared_ptr<AppModel> model = owner.lock();
    if (!model)
        co_return;
    co_await proposerOf(*model).show(std::move(app), false);
}

}  // namespace

std::optional<Product> productOf(const AppModel& model, const TrackedApp& app) {
    for (const Product& product : ProductFigures::products(model))
        for (const TrackedApp& one : product.apps())
            if (one.id == app.id)
                return product;
    return std::nullopt;
}

// Does nothing unless the step has a draft and its app belongs to a product, so the page then
// stays where it was.
void prepare(AppModel& model, const NextStep& step) {
    if (step.drafts.empty())
        return;
    const std::optional<Product> product = productOf(model, step.app);
    if (!product)
        return;
    // Kept before the switches below: leaving the app on screen forgets the proposer's state, not
    // the draft it carries over.
    proposerOf(model).prepare(step, step.drafts.front().language);
    chooseProductOf(model, product->id);
    if (ShownPage::store(model) != step.app.store)
        ShownPage::setStore(model, step.app.store);
    ShownPage::set(model, Page::proposer());
    startOnMain(mainOf(model), showingProposer(weakOf(model), step.app));
}

// The page names the product itself, so none is chosen first as in prepare(). Store and page are
// set before the keyword is opened on them.
void openKeyword(AppModel& model, int64_t phraseID, const TrackedApp& app) {
    const std::optional<Product> product = productOf(model, app);
    if (!product)
        return;
    if (ShownPage::store(model) != app.store)
        ShownPage::setStore(model, app.store);
    ShownPage::set(model, Page::today(product->id));
    ShownPage::openKeyword(model, phraseID);
}

MainTask<std::optional<std::string>> notNow(AppModel& model, NextStep step) {
    // The model holds the to-do model across the wait.
    const std::shared_ptr<AppModel> self = sharedOf(model);
    MainTask<std::optional<std::string>> storing = nextStepsOf(*self).notNowStored(std::move(step));
    co_return co_await std::move(storing);
}

void trackCard(AppModel& model, const NextStep& step) {
    startOnMain(mainOf(model), trackingCard(weakOf(model), step));
}

void undoToDo(AppModel& model) {
    startOnMain(mainOf(model), undoing(weakOf(model)));
}

// Tracks from a row. The step's id is marked while the write runs, and a second press that finds
// the mark returns at once. The mark is set before the first wait, so on the main thread no press
// can come between the test and the mark.
MainTask<void> track(AppModel& model, NextStep step) {
    if (untrackedTrackingStepsOf(model).contains(step.id))
        co_return;
    const std::shared_ptr<AppModel> self = sharedOf(model);
    const std::string id = step.id;
    markTrackingStepOf(*self, id, true);
    std::optional<Outcome> outcome;
    try {
        MainTask<std::optional<Outcome>> writing = writeTrack(*self, step);
        outcome = co_await std::move(writing);
    } catch (...) {
        // Cleared on a throw as well, or later presses on the step would be turned away as if it
        // were still being tracked.
        markTrackingStepOf(*self, id, false);
        throw;
    }
    markTrackingStepOf(*self, id, false);
    if (!outcome)
        co_return;
    if (outcome->succeeded) {
        nextStepsOf(*self).markTracked(step);
        ShownNotices::show(*self, outcome->message);
    } else {
        ShownNotices::fail(*self, outcome->message);
    }
}

// Writes the targets one after another and stops at the first that fails. With three targets and a
// failure at the second, the first stays written, the third is not tried and the second's outcome
// is returned; when all succeed, the last one's outcome speaks for the step. The step comes by
// value because target refers into it across the waits.
MainTask<std::optional<Outcome>> writeTrack(AppModel& model, NextStep step) {
    if (step.track.empty())
        co_return std::nullopt;
    const std::shared_ptr<AppModel> self = sharedOf(model);
    std::optional<Outcome> last;
    for (const TrackTarget& target : step.track) {
        // AppModel::track cleans the target, checks it, writes off the main thread and refreshes.
        MainTask<Outcome> writing = trackOf(*self, step.app, target.concept_, target.market.country,
                                            target.market.language, target.text);
        last = co_await std::move(writing);
        if (!last->succeeded)
            break;
    }
    co_return last;
}

// Both functions hold the model weakly, so keeping them does not keep the model. Each turns owner
// into self before its first wait: a capture lives in the closure, while self lives in the
// coroutine's frame.
StepWrites stepWrites(AppModel& model) {
    std::weak_ptr<AppModel> owner = weakOf(model);
    return {[owner](NextStep step) -> MainTask<std::optional<Outcome>> {
                const std::shared_ptr<AppModel> self = owner.lock();
                if (!self)
                    co_return std::nullopt;
                MainTask<std::optional<Outcome>> writing = writeTrack(*self, std::move(step));
                co_return co_await std::move(writing);
            },
            [owner](NextStep step) -> MainTask<Outcome> {
                const std::shared_ptr<AppModel> self = owner.lock();
                if (!self)
                    co_return Outcome{Strings::Notice::noDatabase(), false};
                MainTask<Outcome> removing = untrack(*self, std::move(step));
                co_return co_await std::move(removing);
            }};
}

MainTask<Outcome> untrack(AppModel& model, NextStep step) {
    const std::optional<Runtime>& runtime = runtimeOf(model);
    if (!runtime || !step.app.id)
        co_return Outcome{Strings::Notice::noDatabase(), false};
    const std::shared_ptr<AppModel> self = sharedOf(model);
    const std::shared_ptr<QuorvelDatabase> db = runtime->db;
    const int64_t appID = *step.app.id;
    // With today the 10th, trackings since the 9th or the 10th can go and one since the 8th stays.
    // Reaching back a day lets a press made just before midnight be undone just after it.
    const Day yesterday = runtime->today().adding(-1, runtime->calendar);
    const std::vector<TrackTarget> targets = step.track;
    // Only the trackings made since yesterday go: an older one was the user's before the step.
    auto removing = offMain([db, appID, yesterday, targets] {
        std::vector<TrackingRow> recent;
        for (TrackingRow& row : db->trackings())
            if (row.app.id == appID && row.since >= yesterday)
                recent.push_back(std::move(row));
        for (const TrackTarget& target : targets) {
            // Cleaned as the tracking was written, so that what was written is found again.
            const std::string country = lowercased(trimmedHorizontally(target.market.country));
            // An empty language falls back to the cleaned country: country US with no language is
            // looked up as country us, language us.
            const std::string language =
                target.market.language.empty() ? country : lowercased(target.market.language);
            // Store, country, language and text must all agree, the text regardless of case. A row
            // without a phrase id is passed over, since the removal goes by that id.
            for (const TrackingRow& row : recent) {
                const Market& market = row.phrase.market;
                if (market.store == target.market.store && market.country == country &&
                    market.language == language &&
                    lowercased(row.phrase.text) == lowercased(trimmedHorizontally(target.text)) &&
                    row.phrase.id)
                    db->untrack(appID, *row.phrase.id);
            }
        }
    });
    std::optional<std::string> failed;
    try {
        co_await removing;
    } catch (const CancellationError&) {
        // A cancellation is passed on instead of being told to the user as a failed undo; other
        // exceptions become the outcome's text.
        throw;
    } catch (const std::exception& error) {
        logUnexpected("undoing a tracking");
        failed = Strings::Errors::plain(error);
    }
    if (failed)
        co_return Outcome{Strings::ToDo::undoFailed(*failed), false};
    // Awaited before answering, so the caller hears of success only after the refresh. Success
    // means that nothing threw, so a step whose trackings were already gone also counts as undone.
    co_await refreshOf(*self);
    co_return Outcome{Strings::ToDo::untracked(step.word.value_or("")), true};
}

}  // namespace quorvel::StepActions
