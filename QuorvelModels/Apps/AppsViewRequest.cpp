/*
 * Registers one presentation twice, as the answer to "apps" and as the change watch's apps slot,
 * where the result is dropped and just the reads count; the two calls must keep the same
 * arguments.
 */
#include "QuorvelModels/Apps/AppsViewRequest.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/Apps/AppsPresenter.h"
#include "QuorvelModels/Apps/AppsRequests.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::AppsViewRequest {

void add(ServerTables& tables) {
    RequestTable table(tables.methods);
    table.on("apps").answersView("apps").answer([](ServerSession& session) {
        return orNull(AppsPresenter::present(session.model(), AppsRequests::state(session)));
    });
    tables.reads.set(WatchedRead::apps, [](ServerSession& session) {
        AppsPresenter::present(session.model(), AppsRequests::state(session));
    });
}

}  // namespace quorvel::AppsViewRequest
