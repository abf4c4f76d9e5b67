/*
 * Registers the store history page's requests, each a thin handler that passes the session's model
 * to StoreHistoryPresenter. The view is answered with data, or null when there is nothing to
 * present; the two archive commands return no data.
 */
#include "QuorvelModels/StoreHistory/ArchiveRequests.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerTables.h"
#include "QuorvelModels/StoreHistory/StoreHistoryPresenter.h"

namespace quorvel::ArchiveRequests {

void add(ServerTables& tables) {
    RequestTable table(tables.methods);
    table.on("storeHistory").answersView("storeHistory").answer([](ServerSession& session) {
        return orNull(StoreHistoryPresenter::present(session.model()));
    });
    // Runs the same present() as the answer above and drops the view.
    tables.reads.set(WatchedRead::storeHistory,
                     [](ServerSession& session) { StoreHistoryPresenter::present(session.model()); });
    table.on("archiveRead").done([](ServerSession& session) {
        StoreHistoryPresenter::readArchiveNow(session.model());
    });
    table.on("archiveStop").done([](ServerSession& session) {
        StoreHistoryPresenter::stopArchive(session.model());
    });
}

}  // namespace quorvel::ArchiveRequests
