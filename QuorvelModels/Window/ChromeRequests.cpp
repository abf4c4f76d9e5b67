#include "QuorvelModels/Window/ChromeRequests.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/FileStamps.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Records/Runtime/AppIdentity.h"
#include "QuorvelModels/AppModel/AppModel+Lookups.h"
#include "QuorvelModels/AppModel/AppModel+ShownProduct.h"
#include "QuorvelModels/AppModel/AppModel+TimedRefresh.h"
#include "QuorvelModels/AppModel/PreferencesProblem.h"
#include "QuorvelModels/Chrome/NoticePresenter.h"
#include "QuorvelModels/Chrome/SidebarPresenter.h"
#include "QuorvelModels/Chrome/ToolbarPresenter.h"
#include "QuorvelModels/Onboarding/OnboardingRequests.h"
#include "QuorvelModels/Onboarding/RootPresenter.h"
#include "QuorvelModels/Overview/OverviewRequests.h"
#include "QuorvelModels/Server/Hello.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::ChromeRequests {

namespace {

// The recent list the preferences are to hold. Each write takes the latest one, one write at a time,
// so writes that run out of order still leave the last list.
struct RecentToKeep {
    std::mutex writing;
    std::mutex latestLock;
    std::string latest;
};

// Writes the list off the main queue (a write waits for the disk), as the program's own write of the
// preferences, which the timed refresh must not read as another program's change; then shows the
// file's problem as it reads after the write (which may have started a damaged file anew).
MainTask<void> keepRecent(std::shared_ptr<AppModel> model, std::string stored) {
    std::shared_ptr<FileStamps> stamps = outsideStampsOf(*model);
    static const auto toKeep = std::make_shared<RecentToKeep>();
    {
        const std::lock_guard guard(toKeep->latestLock);
        toKeep->latest = std::move(stored);
    }
    auto writing = offMain([stamps = std::move(stamps), toKeep = toKeep] {
        const std::lock_guard guard(toKeep->writing);
        std::string latest;
        {
            const std::lock_guard taking(toKeep->latestLock);
            latest = toKeep->latest;
        }
        try {
            stamps->ownWrite([&] {
                Linux::set(ServerSession::recentKey, latest, AppIdentity::current().preferencesDomain);
            });
        } catch (const Error& error) {
            // The list still holds for this run; it is written again at the next change.
            Log::line(std::string("The recent apps couldn\u2019t be kept: ") + error.what());
        }
        return PreferencesProblem::read();
    });
    std::optional<std::string> problem = co_await writing;
    PreferencesProblem::show(*model, std::move(problem));
}

// Puts the shown product first in the session's recent list, and keeps the list in the preferences
// whenever it changes.
void noteShown(ServerSession& session) {
    const std::optional<Product> shown = shownProductOf(session.model());
    if (!shown || (!session.recent.empty() && session.recent.front() == shown->id))
        return;
    session.recent = SwitcherList::noting(shown->id, session.recent);
    std::string stored;
    for (const std::string& id : session.recent)
        stored.append(stored.empty() ? "" : "\n").append(id);
    startOnMain(mainOf(session.model()), keepRecent(session.modelHandle(), std::move(stored)));
}

void addViews(ServerTables& tables) {
    using namespace Params;
    RequestTable table(tables.methods);
    table.on("root").answersView("root").answer([](ServerSession& session) {
        const RootPresenter::Root root = RootPresenter::present(session.model());
        // The next showing of the first-run flow notes its appearance again.
        if (root.mode != "onboarding")
            OnboardingRequests::state(session).appeared = false;
        OverviewRequests::noteDrawn(session);
        return JSON(root);
    });
    table.on("notices").answersView("notices").answer(
        [](ServerSession& session) { return JSON(NoticePresenter::present(session.model())); });
    table.on("sidebar").answersView("sidebar").answer([](ServerSession& session) {
        noteShown(session);
        return JSON(SidebarPresenter::present(session.model(), session.recent));
    });
    table.on("switcherSearch", textOr("query", ""))
        .answers<SidebarPresenter::Found>()
        .answer([](ServerSession& session, const std::string& query) {
            return JSON(SidebarPresenter::search(session.model(), query));
        });
    table.on("toolbar").answersView("toolbar").answer(
        [](ServerSession& session) { return JSON(ToolbarPresenter::present(session.model())); });
    table.on("exportName").answers<std::optional<std::string>>().answer([](ServerSession& session) {
        return orNull(ToolbarPresenter::exportName(session.model()));
    });
    tables.reads.set(WatchedRead::toolbar,
                     [](ServerSession& session) { ToolbarPresenter::present(session.model()); });
    tables.reads.set(WatchedRead::sidebar,
                     [](ServerSession& session) { SidebarPresenter::present(session.model(), {}); });
    tables.reads.set(WatchedRead::root,
                     [](ServerSession& session) { RootPresenter::present(session.model()); });
    tables.reads.set(WatchedRead::notices,
                     [](ServerSession& session) { NoticePresenter::present(session.model()); });
}

}  // namespace

void add(ServerTables& tables) {
    addViews(tables);
    addDesktop(tables);
    using namespace Params;
    RequestTable table(tables.methods);
    table.on("hello").answers<Hello>().answer(
        [](ServerSession& session) { return JSON(Hello(session.model())); });
    table.on("reportBug").done([](ServerSession& session) { reportBug(session); });
    table.on("openFigure", text("target", "what?"))
        .doneWhen("what?",
                  [](ServerSession& session, const std::string& target) { return open(session, target); });
}

}  // namespace quorvel::ChromeRequests
