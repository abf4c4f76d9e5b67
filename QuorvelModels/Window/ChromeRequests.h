#pragma once
// The requests every screen shares: the start handshake and the window's small services.
//
//   "hello"        the program's name, version and interface language (Hello)
//   "root"         RootPresenter; clears the session's onboardingAppeared outside the first-run flow
//   "notices"      NoticePresenter, always a record
//   "sidebar"      notes the shown product in the recent list, then SidebarPresenter
//   "switcherSearch" query (text, default empty): SidebarPresenter::search
//   "toolbar"      ToolbarPresenter
//   "exportName"   the file name proposed for the page's table, or null
//   "reportBug"    ServerSession::reportBug(); done
//   "openFigure"   target (text): ServerSession::open(target); done, or "openFigure: what?"
namespace quorvel {
struct ServerTables;
}

namespace quorvel::ChromeRequests {

void add(ServerTables& tables);
// "icon", "openLink" (http and https only), "copyText", "openFolder" and "open" (a sidebar item)
// (ChromeRequests+Desktop.cpp); add() calls it. The other moves between pages and apps are
// AppModelRequests'.
void addDesktop(ServerTables& tables);

}  // namespace quorvel::ChromeRequests
