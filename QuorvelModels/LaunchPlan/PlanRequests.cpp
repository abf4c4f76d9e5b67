/*
 * Registers the requests of the launch-plan page and of the plan sheet, along with the two reads
 * that are watched for changes. Handlers hold little logic: they check the request, pass it to a
 * presenter or the application model and answer with the result. planApp hands over a prefilled
 * sheet, and planEdit and planCreate need one open. Requests about the page go through
 * LaunchPlanPresenter, and saving a brief goes through the application model with the app on
 * screen.
 */
#include "QuorvelModels/LaunchPlan/PlanRequests.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/AppModel/AppModel+Lookups.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel+PageReads.h"
#include "QuorvelModels/AppModel/AppModel+Plan.h"
#include "QuorvelModels/AppModel/AppModel+ScreenModels.h"
#include "QuorvelModels/AppModel/AppModel+ShownProduct.h"
#include "QuorvelModels/AppModel/PageReads.h"
#include "QuorvelModels/LaunchPlan/LaunchPlanPresenter.h"
#include "QuorvelModels/PlanAppForm/PlanAppForm.h"
#include "QuorvelModels/PlanSheet/PlanSheetPresenter.h"
#include "QuorvelModels/Proposer/ProposerModel.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerAnswer.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"
#include "QuorvelModels/Shared/BriefCount.h"
#include "QuorvelModels/Shared/ViewOutcome.h"

namespace quorvel::PlanRequests {

namespace {

// The current product's app on the shown store.
std::optional<TrackedApp> shownApp(const AppModel& model) {
    // Nothing comes back when no product is current or when it has no app on the shown store.
    // saveBrief then fails with "which app?".
    const std::optional<Product> product = currentProductOf(model);
    if (!product)
        return std::nullopt;
    return product->app(ShownPage::store(model));
}

}  // namespace

void add(ServerTables& tables) {
    using namespace Params;
    RequestTable table(tables.methods);
    table.on("planSheet").answersView("planSheet").answer([](ServerSession& session) {
        return orNull(PlanSheetPresenter::present(session.model()));
    });
    // The fields are all optional, and phrases is declared both as a list and as a single text, so
    // a client may send either form.
    table.on("planApp")
        .alsoReads({ParamField::maybeText("name"), ParamField::maybeTexts("phrases"),
                    ParamField::maybeText("phrases"), ParamField::maybeText("store"),
                    ParamField::maybeText("country")})
        .answers<ServerDone>()
        .reply([](ServerSession& session, const ServerRequest& request) {
            planAppOf(session.model(), PlanSheetPresenter::prefill(request));
            session.done(request);
        });
    // One of these, the first given.
    table.on("planEdit")
        .answers<ServerDone>()
        .alsoReads({ParamField::maybeText("name"), ParamField::maybeText("brief"),
                    ParamField::maybeText("keywords"), ParamField::maybeText("store"),
                    ParamField::maybeText("toggle")})
        .reply([](ServerSession& session, const ServerRequest& request) {
            const std::shared_ptr<PlanAppForm> form = untrackedPlanSheetOf(session.model());
            // The request is not read at all without an open sheet, so a missing sheet and a
            // request with no usable change end in the same failure. The form is touched only
            // after this check.
            const std::optional<PlanSheetPresenter::Edit> change =
                form ? PlanSheetPresenter::edit(request) : std::nullopt;
            if (!change) {
                session.fail(request, "planEdit: what?");
                return;
            }
            PlanSheetPresenter::apply(*change, *form);
            session.done(request);
        });
    table
        .on("planCreate",
            checked<std::shared_ptr<PlanAppForm>>("no sheet", {},
                                                  [](ServerSession& session, const ServerRequest&) {
                                                      // A null pointer is turned into an empty optional
                                                      // here. Returned as it is, it would count as a
                                                      // value, and the start step would receive a sheet
                                                      // that does not exist.
                                                      std::optional<std::shared_ptr<PlanAppForm>> form;
                                                      if (std::shared_ptr<PlanAppForm> open =
                                                              untrackedPlanSheetOf(session.model()))
                                                          form = std::move(open);
                                                      return form;
                                                  }))
        .start([](ServerSession& session, const std::shared_ptr<PlanAppForm>& form) {
            return PlanSheetPresenter::create(form, sharedOf(session.model()));
        });
    table.on("planCancel").done([](ServerSession& session) { closePlanSheetOf(session.model()); });
    // The app is determined before the save is awaited and then passed along, so the brief goes to
    // the app that was on screen when the request was checked. A missing text and a missing app
    // give the same message.
    table
        .on("saveBrief", text("text", "which app?"),
            checked<TrackedApp>(
                "which app?", {},
                [](ServerSession& session, const ServerRequest&) { return shownApp(session.model()); }))
        .answers<ViewOutcome>()
        .awaited(
            [](ServerSession& session, const std::string& text, const TrackedApp& app) -> MainTask<JSON> {
                const ActionOutcome outcome = co_await saveBriefOf(session.model(), text, app);
                // Whatever the outcome of the save, it is sent back as the answer.
                co_return JSON(ViewOutcome::of(outcome));
            });
    table.on("launchPlan")
        .answersView("launchPlan")
        .reply([](ServerSession& session, const ServerRequest& request) {
            // Written straight to the stream instead of through a JSON tree. On any other page the
            // view is empty and the answer is an explicit null.
            session.answerWritten(request, [&](JSONStream& out) {
                if (const std::optional<LaunchPlanPresenter::View> view =
                        LaunchPlanPresenter::present(session.model()))
                    write(out, *view);
                else
                    out.value(nullptr);
            });
        });
    // A missing action and an unknown one fail with the same text. edit and linkIt succeed without
    // changing anything, because perform() accepts them.
    table.on("launchPlanStep", text("action", "which?"))
        .doneWhen("which?", [](ServerSession& session, const std::string& action) {
            return LaunchPlanPresenter::perform(action, session.model());
        });
    // Counts the text being typed against the saved brief. A request without text is treated as an
    // empty one, not refused.
    table.on("briefCount", textOr("text", ""))
        .answers<BriefCount>()
        .answer([](ServerSession& session, const std::string& text) {
            // The saved brief is the plan's on its page, the listing proposer's anywhere else.
            AppModel& model = session.model();
            // Stays empty when no plan is loaded or the plan has no brief. On the launch-plan page
            // the proposer's brief is not used as a substitute. With "A" saved and "AB" typed, the
            // count gets "AB" and "A".
            std::string saved;
            if (ShownPage::untracked(model) == Page::launchPlan()) {
                if (const std::optional<LaunchPlanModel>& plan = pageReadsOf(model).launchPlan.untracked();
                    plan && plan->brief)
                    saved = plan->brief->text;
            } else if (const std::optional<AppBrief>& brief = proposerOf(model).brief.untracked()) {
                saved = brief->text;
            }
            return JSON(briefCount(text, saved));
        });
    // The view is built and dropped, since the point of the call is the values it reads from the
    // model. Using the same present() as the request keeps what is watched in step with what is
    // shown.
    tables.reads.set(WatchedRead::launchPlan,
                     [](ServerSession& session) { LaunchPlanPresenter::present(session.model()); });
    tables.reads.set(WatchedRead::planSheet,
                     [](ServerSession& session) { PlanSheetPresenter::present(session.model()); });
}

}  // namespace quorvel::PlanRequests
