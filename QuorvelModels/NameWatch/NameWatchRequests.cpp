/*
 * Registers the name watch page's view request and its two actions, all passed on to
 * NameWatchPresenter with the session's model, and ties the page's watched read to the same
 * present call that answers the view.
 */
#include "QuorvelModels/NameWatch/NameWatchRequests.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/NameWatch/NameWatchPresenter.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::NameWatchRequests {

void add(ServerTables& tables) {
    RequestTable table(tables.methods);
    table.on("nameWatch").answersView("nameWatch").answer([](ServerSession& session) {
        return orNull(NameWatchPresenter::present(session.model()));
    });
    table.on("followNameWatch").done([](ServerSession& session) {
        NameWatchPresenter::followNameWatch(session.model());
    });
    table.on("dismissNameWatch").done([](ServerSession& session) {
        NameWatchPresenter::dismissNameWatch(session.model());
    });
    // The result is dropped, since only the model reads made by present matter here; they stay in
    // step with the answer because both use the same function.
    tables.reads.set(WatchedRead::nameWatch,
                     [](ServerSession& session) { NameWatchPresenter::present(session.model()); });
}

}  // namespace quorvel::NameWatchRequests
