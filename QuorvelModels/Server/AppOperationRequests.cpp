#include "QuorvelModels/Server/AppOperationRequests.h"

#include <optional>
#include <string>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"
#include "QuorvelModels/Shared/ViewOutcome.h"

namespace quorvel::AppOperationRequests {

namespace {

// The plan's app, when it is the app of the current product on the current store.
std::optional<TrackedApp> planApp(const AppModel& model) {
    const std::optional<LaunchPlanModel>& plan = model.launchPlan.get();
    if (!plan || !plan->app.id)
        return std::nullopt;
    const std::optional<Product> product = model.currentProduct();
    if (!product)
        return std::nullopt;
    for (const TrackedApp& app : product->apps())
        if (app.store == model.store.get() && app.id == plan->app.id)
            return plan->app;
    return std::nullopt;
}

MainTask<void> linkDraft(ServerSession& session, const ServerRequest& request) {
    const std::optional<std::string> text = request.string("text");
    const std::optional<TrackedApp> draft = planApp(session.model());
    if (!text || !draft) {
        session.fail(request, "linkDraft: which app?");
        co_return;
    }
    const AppModel::Outcome outcome = co_await session.model().linkDraft(*draft, *text);
    session.answer(request, JSON(ViewOutcome::of(outcome)));
}

}  // namespace

void add(ServerTables& tables) {
    tables.methods.addAwaited("linkDraft", linkDraft);
}

}  // namespace quorvel::AppOperationRequests
