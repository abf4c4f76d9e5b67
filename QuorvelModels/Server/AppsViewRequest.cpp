/*
 * Answers with the apps page's view and registers the same presentation as a watched read. The
 * read drops its result, because what counts there is that the presenter runs and reads the values
 * the page depends on.
 */
#include "QuorvelModels/Server/AppsViewRequest.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Apps/AppsPresenter.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::AppsViewRequest {

void add(ServerTables& tables) {
    tables.methods.add("apps", [](ServerSession& session, const ServerRequest& request) {
        session.answer(request, orNull(AppsPresenter::present(session.model(), *session.appsState)));
    });
    // This has to present from the same model and state as the request above, or the values
    // watched would differ from those the page shows.
    tables.reads.set(WatchedRead::apps, [](ServerSession& session) {
        AppsPresenter::present(session.model(), *session.appsState);
    });
}

}  // namespace quorvel::AppsViewRequest
