#include "QuorvelModels/Apps/AppsViewRequest.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Apps/AppsPresenter.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::AppsViewRequest {

void add(ServerTables& tables) {
    RequestTable table(tables.methods);
    table.on("apps").answer([](ServerSession& session) {
        return orNull(AppsPresenter::present(session.model(), *session.appsState));
    });
    tables.reads.set(WatchedRead::apps, [](ServerSession& session) {
        AppsPresenter::present(session.model(), *session.appsState);
    });
}

}  // namespace quorvel::AppsViewRequest
