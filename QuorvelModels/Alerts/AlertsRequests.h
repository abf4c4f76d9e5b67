#pragma once
// The alert settings block of the settings page: the block the settings view carries, its change
// watch, and its one action request, "alertsAct".
#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

class ServerSession;
struct ServerTables;

namespace AlertsRequests {

void add(ServerTables& tables);

// The block for the settings view: the session's alert model, made (and refreshed) on the first call
// while the settings page is shown and dropped when the page is another; null then.
JSON block(ServerSession& session, const JSON& webhook);

}  // namespace AlertsRequests

}  // namespace quorvel
