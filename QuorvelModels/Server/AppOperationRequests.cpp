/*
 * Serves the request that links a drafted app to its published one. The draft is not taken from
 * the request: it is looked up in the shown launch plan and checked against the current product
 * and store, and only then does the awaited operation run with the text sent.
 */
#include "QuorvelModels/Server/AppOperationRequests.h"

#include <optional>
#include <string>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/AppModel/AppModel+Apps.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel+PageReads.h"
#include "QuorvelModels/AppModel/AppModel+ShownProduct.h"
#include "QuorvelModels/AppModel/PageReads.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerTables.h"
#include "QuorvelModels/Shared/ViewOutcome.h"

namespace quorvel::AppOperationRequests {

namespace {

// The plan's app, when it is the app of the current product on the current store.
std::optional<TrackedApp> planApp(const AppModel& model) {
    const std::optional<LaunchPlanModel>& plan = pageReadsOf(model).launchPlan.get();
    // An app without an id is refused here, since the comparison below could otherwise match two
    // apps that both lack one.
    if (!plan || !plan->app.id)
        return std::nullopt;
    const std::optional<Product> product = currentProductOf(model);
    if (!product)
        return std::nullopt;
    // Store and id must both match, so a plan read for another product or store yields nothing and
    // the request fails.
    for (const TrackedApp& app : product->apps())
        if (app.store == ShownPage::store(model) && app.id == plan->app.id)
            return plan->app;
    return std::nullopt;
}

}  // namespace

void add(ServerTables& tables) {
    using namespace Params;
    RequestTable table(tables.methods);
    table
        .on("linkDraft", text("text", "which app?"),
            checked<TrackedApp>(
                "which app?", {},
                [](ServerSession& session, const ServerRequest&) { return planApp(session.model()); }))
        .answers<ViewOutcome>()
        .awaited(
            [](ServerSession& session, const std::string& text, const TrackedApp& draft) -> MainTask<JSON> {
                const ActionOutcome outcome = co_await FollowedApps::linkDraft(session.model(), draft, text);
                co_return JSON(ViewOutcome::of(outcome));
            });
}

}  // namespace quorvel::AppOperationRequests
