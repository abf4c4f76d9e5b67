/*
 * Registers the two archive requests on a request table; the handlers only call the model, and the
 * table's done form supplies the answer.
 */
#include "QuorvelModels/Server/ArchiveRequests.h"

#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::ArchiveRequests {

void add(ServerTables& tables) {
    RequestTable table(tables.methods);
    table.on("archiveRead").done([](ServerSession& session) { session.model().readArchiveNow(); });
    table.on("archiveStop").done([](ServerSession& session) { session.model().stopArchive(); });
}

}  // namespace quorvel::ArchiveRequests
