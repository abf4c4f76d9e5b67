/*
 * Fills the table's gaps: each listed view method without a handler gets one that answers null,
 * while a method already in the table keeps the handler it has.
 */
#include "QuorvelModels/Server/ViewRequests.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::ViewRequests {

void addUnbuilt(ServerTables& tables) {
    for (std::string_view method : viewMethods)
        if (!tables.methods.find(std::string(method)))
            tables.methods.add(std::string(method), [](ServerSession& session, const ServerRequest& request) {
                session.answer(request, JSON(nullptr));
            });
}

}  // namespace quorvel::ViewRequests
