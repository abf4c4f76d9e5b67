/*
 * Connects the proposer page's requests to the session's proposer model and reads its view back
 * through ProposerPresenter. A view request first brings the model in line with the product on
 * screen, then builds the JSON, so opening an app is a side effect of asking for the view. The
 * remaining requests check their parameters and pass them to the model, either starting an action
 * or finishing at once. The session's State remembers which app was opened last, so repeated view
 * requests don't open it again.
 */
#include "QuorvelModels/Proposer/ProposerRequests.h"

#include "QuorvelCore/AI/PlanChecks.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/Plan.h"
#include "QuorvelModels/AppModel/AppModel+Chrome.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel+ScreenModels.h"
#include "QuorvelModels/AppModel/AppModel+ShownProduct.h"
#include "QuorvelModels/Proposer/AppModel+CopyListing.h"
#include "QuorvelModels/Proposer/ProposerModel.h"
#include "QuorvelModels/Proposer/ProposerPresenter.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerTables.h"
#include "QuorvelModels/Shared/Desktop.h"

namespace quorvel::ProposerRequests {

namespace {

// Opens the current product's app when the pair (app, not out) differs from the one opened last.
void openShown(ServerSession& session) {
    AppModel& model = session.model();
    // Held by reference, so each assignment below changes the session's state and is seen by the
    // next request.
    std::optional<std::pair<TrackedApp, bool>>& shown = state(session).shown;
    const std::optional<Page>& page = ShownPage::untracked(model);
    if (!page || !(*page == Page::proposer())) {
        // Forgetting the pair on leaving the page makes the next visit call show again, even for
        // the same app.
        shown.reset();
        return;
    }
    const std::optional<Product> product = currentProductOf(model);
    const std::optional<TrackedApp> app =
        product ? product->app(ShownPage::untrackedStore(model)) : std::nullopt;
    // Part of the compared pair because the same app can change sides: (app, true) turning into
    // (app, false) differs and opens it anew.
    const bool notOut = product && isNotOutOf(model, *product);
    if (!app) {
        shown.reset();
        // With no app in the shown store, the model is told so at once and no action is started.
        proposerOf(model).enter(std::nullopt);
        return;
    }
    if (shown && shown->first == *app && shown->second == notOut)
        return;
    // Recorded before the action starts, so a view request that comes while it is still running
    // finds an equal pair and doesn't start a second one.
    shown = std::pair(*app, notOut);
    session.startAction(proposerOf(model).show(app, notOut));
}

}  // namespace

State& state(ServerSession& session) {
    return session.screens.of<State>();
}

void add(ServerTables& tables) {
    using namespace Params;
    RequestTable table(tables.methods);
    table.on("proposer").answersView("proposer").answer([](ServerSession& session) {
        // Must come before present, so that the view is built after the model has been pointed at
        // the current app.
        openShown(session);
        return orNull(ProposerPresenter::present(session.model()));
    });
    table
        .on("proposerLanguage",
            checked<ProposalLanguage>("which?", {ParamField::integer("index")},
                                      [](ServerSession& session, const ServerRequest& request) {
                                          const std::optional<int64_t> index = request.integer("index");
                                          const std::vector<ProposalLanguage>& languages =
                                              proposerOf(session.model()).languages.untracked();
                                          // The sign is tested before the cast to size_t, where -1
                                          // would become a huge index. With three languages, 0 to
                                          // 2 pass; 3, -1 or a missing index give no language.
                                          if (!index || *index < 0 ||
                                              *index >= static_cast<int64_t>(languages.size()))
                                              return std::optional<ProposalLanguage>();
                                          return std::optional(languages[static_cast<size_t>(*index)]);
                                      }))
        .start([](ServerSession& session, ProposalLanguage& language) {
            return proposerOf(session.model()).select(language);
        });
    table.on("proposerPropose", maybeFlag("again"))
        .start([](ServerSession& session, std::optional<bool>& again) {
            // An absent flag compares unequal to true, so it counts the same as false.
            return proposerOf(session.model()).propose(again == true);
        });
    table
        .on("proposerFreeze",
            checked<ListingSlot>("which?", {ParamField::text("slot")},
                                 [](ServerSession&, const ServerRequest& request) {
                                     const std::optional<std::string> slot = request.string("slot");
                                     return slot ? parseListingSlot(*slot) : std::nullopt;
                                 }),
            checked<bool>("which?", {ParamField::flag("on")},
                          [](ServerSession&, const ServerRequest& request) { return request.flag("on"); }))
        .done([](ServerSession& session, ListingSlot slot, bool on) {
            proposerOf(session.model()).freeze(slot, on);
        });
    table.on("proposerPrepare").start([](ServerSession& session) {
        return proposerOf(session.model()).askPrepare();
    });
    // Takes no parameters: what gets written comes from the model's own state, not from the
    // request.
    table.on("proposerConfirm").start([](ServerSession& session) {
        return proposerOf(session.model()).confirmPrepare();
    });
    table.on("proposerCancel").done([](ServerSession& session) {
        proposerOf(session.model()).cancelPrepare();
    });
    table.on("copyListing").done([](ServerSession& session) { copyListingOf(session.model()); });
    // The view is built only for the reads it makes and then dropped. openShown is left out, so
    // watching the page never opens an app.
    tables.reads.set(WatchedRead::proposer,
                     [](ServerSession& session) { ProposerPresenter::present(session.model()); });
}

}  // namespace quorvel::ProposerRequests
