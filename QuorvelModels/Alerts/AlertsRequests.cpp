#include "QuorvelModels/Alerts/AlertsRequests.h"

#include "QuorvelModels/Alerts/AlertSettingsModel.h"
#include "QuorvelModels/Alerts/AlertsPresenter.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerTables.h"
#include "QuorvelModels/Server/WatchedReads.h"

namespace quorvel::AlertsRequests {

JSON block(ServerSession& session, const JSON& webhook) {
    const std::optional<Page>& page = session.model().page.get();
    if (!page || *page != Page::settings()) {
        session.alertSettings.reset();
        return JSON(nullptr);
    }
    if (!session.alertSettings) {
        session.alertSettings = AlertSettingsModel::live(session.model());
        session.alertSettings->refresh();
    }
    return AlertsPresenter::present(*session.alertSettings, webhook);
}

void add(ServerTables& tables) {
    using namespace Params;
    RequestTable table(tables.methods);
    tables.reads.set(WatchedRead::alerts, [](ServerSession& session) {
        if (session.alertSettings)
            AlertsPresenter::present(*session.alertSettings, JSON(nullptr));
    });
    table.on("alertsAct", maybeText("action"), maybeText("text"), maybeFlag("on"), maybeText("topic"))
        .doneWhen("which?", [](ServerSession& session, const std::optional<std::string>& action,
                               const std::optional<std::string>& text, std::optional<bool> on,
                               const std::optional<std::string>& topic) {
            if (!session.alertSettings || !action)
                return false;
            return AlertsPresenter::act(
                session.alertSettings, *action, text, on, topic,
                [&session](MainTask<void> task) { session.startAction(std::move(task)); });
        });
}

}  // namespace quorvel::AlertsRequests
