#pragma once
// The overview page's requests: "overview", "overviewChoose" and "openSegment", and the overview's
// slot of the change watch. The window state lives in the session and is made on first use.
namespace quorvel {
class OverviewWindowState;
class ServerSession;
struct ServerTables;
}  // namespace quorvel

namespace quorvel::OverviewRequests {

void add(ServerTables& tables);

// The session's window state, made with the preferences of the application's domain.
OverviewWindowState& state(ServerSession& session);

// Called once the root view is built, before it is sent: records the product and page drawn.
void noteDrawn(ServerSession& session);

}  // namespace quorvel::OverviewRequests
