#include "QuorvelModels/Alerts/AlertsRequests.h"

#include "QuorvelModels/Alerts/AlertSettingsModel.h"
#include "QuorvelModels/Alerts/AlertsPresenter.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerTables.h"
#include "QuorvelModels/Server/WatchedReads.h"

namespace quorvel::AlertsRequests {

State& state(ServerSession& session) {
    return session.screens.of<State>();
}

JSON block(ServerSession& session, const JSON& webhook) {
    std::shared_ptr<AlertSettingsModel>& alerts = state(session).model;
    const std::optional<Page>& page = session.model().page.get();
    if (!page || *page != Page::settings()) {
        alerts.reset();
        return JSON(nullptr);
    }
    if (!alerts) {
        alerts = AlertSettingsModel::live(session.model());
        alerts->refresh();
    }
    return AlertsPresenter::present(*alerts, webhook);
}

void add(ServerTables& tables) {
    using namespace Params;
    RequestTable table(tables.methods);
    tables.reads.set(WatchedRead::alerts, [](ServerSession& session) {
        if (state(session).model)
            AlertsPresenter::present(*state(session).model, JSON(nullptr));
    });
    table.on("alertsAct", maybeText("action"), maybeText("text"), maybeFlag("on"), maybeText("topic"))
        .doneWhen("which?", [](ServerSession& session, const std::optional<std::string>& action,
                               const std::optional<std::string>& text, std::optional<bool> on,
                               const std::optional<std::string>& topic) {
            if (!state(session).model || !action)
                return false;
            return AlertsPresenter::act(
                state(session).model, *action, text, on, topic,
                [&session](MainTask<void> task) { session.startAction(std::move(task)); });
        });
}

}  // namespace quorvel::AlertsRequests
