/*
 * Registers a view request, two actions and a watched read for the name watch. The view is
 * presented afresh from the session's model at each request. The actions call the model and answer
 * as done, without a view, so the page has to ask for it separately. The read presents in the same
 * way and drops the result.
 */
#include "QuorvelModels/Server/NameWatchRequests.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/NameWatch/NameWatchPresenter.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::NameWatchRequests {

void add(ServerTables& tables) {
    ServerMethods& methods = tables.methods;
    methods.add("nameWatch", [](ServerSession& session, const ServerRequest& request) {
        const std::optional<NameWatchPresenter::View> view = NameWatchPresenter::present(session.model());
        session.answer(request, orNull(view));
    });
    methods.add("followNameWatch", [](ServerSession& session, const ServerRequest& request) {
        session.model().followNameWatch();
        session.done(request);
    });
    methods.add("dismissNameWatch", [](ServerSession& session, const ServerRequest& request) {
        session.model().dismissNameWatch();
        session.done(request);
    });
    tables.reads.set(WatchedRead::nameWatch,
                     [](ServerSession& session) { NameWatchPresenter::present(session.model()); });
}

}  // namespace quorvel::NameWatchRequests
