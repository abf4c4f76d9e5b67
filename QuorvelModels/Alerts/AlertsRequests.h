#pragma once
// The alert settings block of the settings page: the block the settings view carries, its change
// watch, and its one action request, "alertsAct".
#include <cstdint>
#include <memory>

#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

class AlertSettingsModel;
class ServerSession;
struct ServerTables;

namespace AlertsRequests {

void add(ServerTables& tables);

// The block for the settings view: the session's alert model, made (and refreshed) on the first ask
// of it while the settings page is shown (the change watch's or this one), made anew after another
// program changed the files outside the database, and dropped when the page is another; null then.
JSON block(ServerSession& session, const JSON& webhook);

// The block's window state in the session.
struct State {
    // The alert settings block's model, kept while the settings page is shown.
    std::shared_ptr<AlertSettingsModel> model;
    // AppModel::outsideFilesMoves as the model was made.
    int64_t outsideRead = 0;
};
State& state(ServerSession& session);

}  // namespace AlertsRequests

}  // namespace quorvel
