/*
 * Serves the window's frame: its root, notices, sidebar and toolbar, along with the greeting, the
 * bug report and the opening of figures. A view is presented from the model at each request and
 * sent as JSON, and four of them also register a watched read that runs the same presenter and
 * drops the result. Two requests touch the session on the way: root may clear the onboarding mark,
 * and sidebar brings the recent list up to date before presenting it. The entry point, add, also
 * registers the desktop requests.
 */
#include "QuorvelModels/Server/ChromeRequests.h"

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Records/AppIdentity.h"
#include "QuorvelCore/Runtime/Linux.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Chrome/NoticePresenter.h"
#include "QuorvelModels/Chrome/RootPresenter.h"
#include "QuorvelModels/Chrome/SidebarPresenter.h"
#include "QuorvelModels/Chrome/ToolbarPresenter.h"
#include "QuorvelModels/Server/Hello.h"
#include "QuorvelModels/Server/OverviewRequests.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::ChromeRequests {

namespace {

// Puts the shown product first in the session's recent list, and keeps the list in the preferences
// whenever it changes.
void noteShown(ServerSession& session) {
    const std::optional<Product> shown = session.model().shownProduct();
    // With no product shown, or with the shown one already in front, the list stands and the
    // preferences aren't written, so repeated sidebar requests cost no write.
    if (!shown || (!session.recent.empty() && session.recent.front() == shown->id))
        return;
    session.recent = SwitcherList::noting(shown->id, session.recent);
    std::string stored;
    // Puts a line break between ids and none at the end: the ids a and b are stored as a, a line
    // break, then b.
    for (const std::string& id : session.recent)
        stored.append(stored.empty() ? "" : "\n").append(id);
    // A failed write is logged and not passed on, so the sidebar request that led here can still
    // be answered.
    try {
        Linux::set(ServerSession::recentKey, stored, AppIdentity::current().preferencesDomain);
    } catch (const Error& error) {
        // The list still holds for this run; it is written again at the next change.
        Log::line(std::string("The recent apps couldn\u2019t be kept: ") + error.what());
    }
}

void addViews(ServerTables& tables) {
    ServerMethods& methods = tables.methods;
    methods.add("root", [](ServerSession& session, const ServerRequest& request) {
        const RootPresenter::Root root = RootPresenter::present(session.model());
        // The next showing of the first-run flow notes its appearance again.
        if (root.mode != "onboarding")
            session.onboardingAppeared = false;
        OverviewRequests::noteDrawn(session);
        session.answer(request, JSON(root));
    });
    methods.add("notices", [](ServerSession& session, const ServerRequest& request) {
        session.answer(request, JSON(NoticePresenter::present(session.model())));
    });
    methods.add("sidebar", [](ServerSession& session, const ServerRequest& request) {
        // This comes before presenting, so the sidebar sent already counts the shown product in
        // the recent list.
        noteShown(session);
        session.answer(request, JSON(SidebarPresenter::present(session.model(), session.recent)));
    });
    methods.add("switcherSearch", [](ServerSession& session, const ServerRequest& request) {
        // A missing query searches with an empty text and doesn't fail.
        const std::string query = request.string("query").value_or("");
        session.answer(request, JSON(SidebarPresenter::search(session.model(), query)));
    });
    methods.add("toolbar", [](ServerSession& session, const ServerRequest& request) {
        session.answer(request, JSON(ToolbarPresenter::present(session.model())));
    });
    methods.add("exportName", [](ServerSession& session, const ServerRequest& request) {
        // There may be no name to give; the page then gets null as a normal answer.
        const std::optional<std::string> name = ToolbarPresenter::exportName(session.model());
        session.answer(request, orNull(name));
    });
    // These reads present only so that the values behind each view are read. They answer nothing
    // and leave out the session changes that the requests make, such as noteShown.
    tables.reads.set(WatchedRead::toolbar, [](ServerSession& session) { ToolbarPresenter::present(session.model()); });
    // The recent list is kept in the session and not in the model, so the read passes an empty
    // one.
    tables.reads.set(WatchedRead::sidebar, [](ServerSession& session) {
        SidebarPresenter::present(session.model(), {});
    });
    tables.reads.set(WatchedRead::root, [](ServerSession& session) { RootPresenter::present(session.model()); });
    tables.reads.set(WatchedRead::notices,
                     [](ServerSession& session) { NoticePresenter::present(session.model()); });
}

}  // namespace

void add(ServerTables& tables) {
    addViews(tables);
    addDesktop(tables);
    ServerMethods& methods = tables.methods;
    methods.add("hello", [](ServerSession& session, const ServerRequest& request) {
        session.answer(request, JSON(Hello(session.model())));
    });
    methods.add("reportBug", [](ServerSession& session, const ServerRequest& request) {
        session.reportBug();
        session.done(request);
    });
    methods.add("openFigure", [](ServerSession& session, const ServerRequest& request) {
        std::optional<std::string> target = request.string("target");
        // The missing target is tested first, so session.open runs only with a text; a false
        // result from it becomes the same failure.
        if (!target || !session.open(*target)) {
            session.fail(request, "openFigure: what?");
            return;
        }
        session.done(request);
    });
}

}  // namespace quorvel::ChromeRequests
