#include "QuorvelModels/Server/ArchiveRequests.h"

#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::ArchiveRequests {

void add(ServerTables& tables) {
    tables.methods.add("archiveRead", [](ServerSession& session, const ServerRequest& request) {
        session.model().readArchiveNow();
        session.done(request);
    });
    tables.methods.add("archiveStop", [](ServerSession& session, const ServerRequest& request) {
        session.model().stopArchive();
        session.done(request);
    });
}

}  // namespace quorvel::ArchiveRequests
