#include "QuorvelModels/Server/ChromeRequests.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Chrome/NoticePresenter.h"
#include "QuorvelModels/Chrome/RootPresenter.h"
#include "QuorvelModels/Server/Hello.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::ChromeRequests {

namespace {

void addViews(ServerTables& tables) {
    ServerMethods& methods = tables.methods;
    methods.add("root", [](ServerSession& session, const ServerRequest& request) {
        const RootPresenter::Root root = RootPresenter::present(session.model());
        // The next showing of the first-run flow notes its appearance again.
        if (root.mode != "onboarding")
            session.onboardingAppeared = false;
        session.answer(request, JSON(root));
    });
    methods.add("notices", [](ServerSession& session, const ServerRequest& request) {
        session.answer(request, JSON(NoticePresenter::present(session.model())));
    });
    tables.reads.set(WatchedRead::root, [](ServerSession& session) { RootPresenter::present(session.model()); });
    tables.reads.set(WatchedRead::notices,
                     [](ServerSession& session) { NoticePresenter::present(session.model()); });
}

}  // namespace

void add(ServerTables& tables) {
    addViews(tables);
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
        if (!target || !session.open(*target)) {
            session.fail(request, "openFigure: what?");
            return;
        }
        session.done(request);
    });
}

}  // namespace quorvel::ChromeRequests
