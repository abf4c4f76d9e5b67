#include "QuorvelModels/Server/TableRequests.h"

#include <filesystem>

#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/TableActions.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::TableRequests {

void add(ServerTables& tables) {
    using namespace Params;
    RequestTable table(tables.methods);
    table.on("copyTable").done([](ServerSession& session) { TableActions::copyTable(session.model()); });
    table.on("exportTable", text("path", "where?")).done([](ServerSession& session, const std::string& path) {
        TableActions::exportTable(session.model(), std::filesystem::path(path));
    });
    table.on("exportHistory", text("path", "where?"))
        .start([](ServerSession& session, const std::string& path) {
            return TableActions::exportHistory(session.model(), std::filesystem::path(path));
        });
}

}  // namespace quorvel::TableRequests
