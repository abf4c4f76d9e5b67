#include "QuorvelModels/Alerts/AlertsRequests.h"

#include "QuorvelModels/Alerts/AlertSettingsModel.h"
#include "QuorvelModels/Alerts/AlertsPresenter.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel+TimedRefresh.h"
#include "QuorvelModels/AppModel/PreferencesProblem.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerTables.h"
#include "QuorvelModels/Server/WatchedReads.h"

namespace quorvel::AlertsRequests {

State& state(ServerSession& session) {
    return session.screens.of<State>();
}

namespace {

// The model as the page and the outside files stand. The change watch reads both, so its read makes
// the model as the page opens, before the event goes out, and then watches that one: a model made only
// at the view the event prompts would go unwatched. When the files move the model the page uses reads
// them again in place: a new one would drop what the user is typing (an address, a code) and the
// e-mail's step.
const std::shared_ptr<AlertSettingsModel>& shown(ServerSession& session) {
    State& held = state(session);
    const std::optional<Page>& page = ShownPage::get(session.model());
    const int64_t outside = outsideFilesMovesOf(session.model());
    if (!page || *page != Page::settings()) {
        held.model.reset();
    } else if (!held.model) {
        held.model = AlertSettingsModel::live(session.model());
        held.outsideRead = outside;
        held.model->refresh();
    } else if (held.outsideRead != outside) {
        held.outsideRead = outside;
        held.model->refresh();
    }
    return held.model;
}

}  // namespace

JSON block(ServerSession& session, const JSON& webhook) {
    const std::shared_ptr<AlertSettingsModel>& alerts = shown(session);
    if (!alerts)
        return JSON(nullptr);
    return AlertsPresenter::present(*alerts, webhook);
}

void add(ServerTables& tables) {
    using namespace Params;
    RequestTable table(tables.methods);
    tables.reads.set(WatchedRead::alerts, [](ServerSession& session) {
        if (const std::shared_ptr<AlertSettingsModel>& alerts = shown(session))
            AlertsPresenter::present(*alerts, JSON(nullptr));
    });
    table.on("alertsAct", maybeText("action"), maybeText("text"), maybeFlag("on"), maybeText("topic"))
        .doneWhen("which?", [](ServerSession& session, const std::optional<std::string>& action,
                               const std::optional<std::string>& text, std::optional<bool> on,
                               const std::optional<std::string>& topic) {
            if (!state(session).model || !action)
                return false;
            const bool known = AlertsPresenter::act(
                state(session).model, *action, text, on, topic,
                [&session](MainTask<void> task) { session.startAction(std::move(task)); });
            // The switches are kept in the preferences.
            if (known && (*action == "emailOn" || *action == "notifications" || *action == "topic"))
                PreferencesProblem::readAgain(session.model());
            return known;
        });
}

}  // namespace quorvel::AlertsRequests
