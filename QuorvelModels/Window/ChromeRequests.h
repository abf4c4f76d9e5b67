#pragma once
// The requests every screen shares: the start handshake and the window's small services.
//
// "hello"          the program's name, version and interface language (Hello)
// "root"           RootPresenter; outside the first-run flow, clears its appearance
//                  (OnboardingRequests::State)
// "notices"        NoticePresenter, always a record
// "sidebar"        notes the shown product in the recent list, then SidebarPresenter
// "switcherSearch" query (text, default empty): SidebarPresenter::search
// "toolbar"        ToolbarPresenter
// "exportName"     the file name proposed for the page's table, or null
// "reportBug"      reportBug(); done
// "openFigure"     target (text): open(target); done, or "openFigure: what?"
#include <string_view>

namespace quorvel {
class ServerSession;
struct ServerTables;
}  // namespace quorvel

namespace quorvel::ChromeRequests {

void add(ServerTables& tables);
// "icon", "openLink" (http and https only), "copyText", "openFolder" and "open" (a sidebar item)
// (ChromeRequests+Desktop.cpp); add() calls it. The other moves between pages and apps are
// AppModelRequests'.
void addDesktop(ServerTables& tables);

// Writes a bug report into the user's mail program, or copies it when none starts, and says which
// through the window's notice (ChromeRequests+Figures.cpp).
void reportBug(ServerSession& session);
// Shows the page that explains one of the overview's figures; false, changing nothing, for a target
// that names none.
bool open(ServerSession& session, std::string_view target);

}  // namespace quorvel::ChromeRequests
