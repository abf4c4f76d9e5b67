// Planning an app not out yet and saving an app's brief.
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/VisibleText.h"
#include "QuorvelCore/Database/AppBriefs.h"
#include "QuorvelCore/Onboarding/AppPlanner.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notes.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Strings/Plan.h"
#include "QuorvelModels/AppModel/AppModel+Plan.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/ScreenModel.h"
#include "QuorvelModels/PlanAppForm/PlanAppForm.h"
#include "QuorvelModels/Shared/Desktop.h"

namespace quorvel {

// A new form takes the place of one that is already open; createPlan() tells the two apart by
// their ids.
void AppModel::planApp(const PlanPrefill& prefill) {
    planSheet = std::make_shared<PlanAppForm>(prefill, Desktop::localeRegion());
}

// Creates the planned app off the main thread, refreshes, then shows its launch plan. The form is
// shared, so it lives through the waits even if its sheet is closed meanwhile.
MainTask<AppModel::Outcome> AppModel::createPlan(std::shared_ptr<PlanAppForm> form) {
    if (!runtime_)
        co_return Outcome{Strings::Notice::noDatabase(), false};
    // Read before the first wait: edits made while it runs do not change what is created.
    const AppPlanRequest request = form->request();
    // Refused here before any work starts. AppPlanner::create() can still refuse later, and the
    // handler below turns that into the same kind of outcome.
    if (const std::optional<AppPlanner::Refusal> refused = AppPlanner::refusal(request))
        co_return Outcome{refused->message(), false};
    // Keeps the model alive across the waits, as the code after them uses its members. It needs a
    // model held by a shared_ptr; shared_from_this() throws otherwise.
    const std::shared_ptr<AppModel> self = shared_from_this();
    const std::shared_ptr<QuorvelDatabase> db = runtime_->db;
    const Day today = runtime_->today();
    const Instant now = runtime_->now();

    TrackedApp created;
    std::optional<std::string> failed;
    try {
        auto creating =
            offMain([db, request, today, now] { return AppPlanner::create(request, *db, today, now); });
        created = co_await creating;
    } catch (const CancellationError&) {
        // Cancellation goes on to the caller and is not reported as a failed creation.
        throw;
    } catch (const AppPlanner::Refusal& refusal) {
        failed = refusal.message();
    } catch (const std::exception& error) {
        logUnexpected("creating a planned app");
        failed = Strings::Notice::addFailed(Strings::Errors::plain(error));
    }
    if (failed)
        co_return Outcome{*failed, false};

    // The new app is looked for in `products` only after the refresh has read it in. If no product
    // holds it, the page stays as it is and the outcome still reports success.
    co_await refresh();
    for (const Product& product : products.untracked()) {
        const std::vector<TrackedApp> apps = product.apps();
        if (std::any_of(apps.begin(), apps.end(),
                        [&](const TrackedApp& app) { return app.id == created.id; })) {
            // Product and store are set before the page, so that the launch plan opens for the
            // created app.
            lastProductID = product.id;
            store = created.store;
            page = Page::launchPlan();
            break;
        }
    }
    const std::string message = Strings::Plan::created(created.displayName(), phraseCount(created));
    // Closes the sheet only if it still shows this form; one opened during the waits stays open.
    if (const std::shared_ptr<PlanAppForm>& open = planSheet.untracked(); open && open->id == form->id)
        planSheet = nullptr;
    show(message);
    co_return Outcome{message, true};
}

MainTask<AppModel::Outcome> AppModel::saveBrief(std::string text, TrackedApp app) {
    if (!runtime_ || !app.id)
        co_return Outcome{Strings::Notice::noDatabase(), false};
    // A brief is lines of what is drawn: it is shown, and sent to the listing's writer, as typed and
    // as it is kept (trimmed and cut).
    const std::string kept = AppBriefs::kept(text);
    // A blank text skips the first check and an empty kept text the second, so emptying a brief is
    // not refused as holding a hidden character.
    if ((!VisibleText::isBlank(text) && !VisibleText::isLines(text)) ||
        (!kept.empty() && !VisibleText::isLines(kept)))
        co_return Outcome{Strings::Notice::saveFailed(Strings::Notes::hiddenCharacter()), false};
    const std::shared_ptr<AppModel> self = shared_from_this();
    const std::shared_ptr<QuorvelDatabase> db = runtime_->db;
    const Instant now = runtime_->now();
    std::optional<std::string> failed;
    try {
        // The id is copied out, as `app` itself is still needed for the screens after the wait.
        auto saving = offMain([db, id = *app.id, text, now] { AppBriefs::saveBrief(*db, id, text, now); });
        co_await saving;
    } catch (const CancellationError&) {
        throw;
    } catch (const std::exception& error) {
        logUnexpected("saving a brief");
        failed = Strings::Notice::saveFailed(Strings::Errors::plain(error));
    }
    if (failed)
        co_return Outcome{*failed, false};
    // Asked after the wait, so it is the page shown now that decides. Only the launch plan is
    // loaded again here; other screens hear of the brief below.
    if (page.untracked() == Page::launchPlan())
        co_await load();
    // A copy, since each turn of the loop waits, and other work on the main thread may change the
    // list in between. The screens are told one after another.
    const std::vector<std::shared_ptr<ScreenModel>> screens = screens_->driven;
    for (const std::shared_ptr<ScreenModel>& screen : screens)
        co_await screen->briefSaved(*this, app);
    co_return Outcome{Strings::Plan::saved(), true};
}

const std::shared_ptr<PlanAppForm>& planSheetOf(const AppModel& model) {
    return model.planSheet.get();
}

const std::shared_ptr<PlanAppForm>& untrackedPlanSheetOf(const AppModel& model) {
    return model.planSheet.untracked();
}

void planAppOf(AppModel& model, const PlanPrefill& prefill) {
    model.planApp(prefill);
}

void closePlanSheetOf(AppModel& model) {
    // Drops whichever form is open, without the id check that createPlan() makes.
    model.planSheet = nullptr;
}

MainTask<ActionOutcome> createPlanOf(AppModel& model, std::shared_ptr<PlanAppForm> form) {
    // Not a coroutine itself: it hands back the model's own task, with the form moved into it.
    return model.createPlan(std::move(form));
}

MainTask<ActionOutcome> saveBriefOf(AppModel& model, std::string text, TrackedApp app) {
    return model.saveBrief(std::move(text), std::move(app));
}

}  // namespace quorvel
