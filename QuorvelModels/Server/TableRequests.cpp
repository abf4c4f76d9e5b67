/*
 * Adds three rows to the session's method table, each handing the session's model to TableActions;
 * copying and saving the shown table run as plain calls, while saving the history is a coroutine
 * that the request awaits.
 */
#include "QuorvelModels/Server/TableRequests.h"

#include <filesystem>

#include "QuorvelModels/AppModel/TableActions.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerAnswer.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::TableRequests {

void add(ServerTables& tables) {
    using namespace Params;
    RequestTable table(tables.methods);
    table.on("copyTable").done([](ServerSession& session) { TableActions::copyTable(session.model()); });
    table.on("exportTable", text("path", "where?")).done([](ServerSession& session, const std::string& path) {
        TableActions::exportTable(session.model(), std::filesystem::path(path));
    });
    // The request loop waits for the file: the answer comes once it is written or the failure kept.
    table.on("exportHistory", text("path", "where?"))
        .answers<ServerDone>()
        .awaited([](ServerSession& session, const std::string& path) -> MainTask<JSON> {
            co_await TableActions::exportHistory(session.model(), std::filesystem::path(path));
            // Reached only when the export returns normally; if it throws anything but a
            // cancellation, ServerSession::handle writes a failure in its place.
            co_return JSON(ServerDone{});
        });
}

}  // namespace quorvel::TableRequests
