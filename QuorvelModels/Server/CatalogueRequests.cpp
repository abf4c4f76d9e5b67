/*
 * Drives the catalogue held in the session's AppsState: opening it, filtering and choosing in it,
 * then adding from it or dropping it. Requests that pick apps look them up in the lists the
 * catalogue holds, and fail if none is open or nothing matches. The pointer they work with is
 * borrowed from the state, so it is fetched again for each request.
 */
#include "QuorvelModels/Server/CatalogueRequests.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelModels/Apps/AppsState.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"
#include "QuorvelModels/SharedModels/CatalogueModel.h"

namespace quorvel::CatalogueRequests {

namespace {

// The catalogue open on the apps page, or null. Read without recording: a request is no view.
CatalogueModel* openCatalogue(const ServerSession& session) {
    // The state keeps ownership, so the pointer is good only until the catalogue is replaced or
    // cleared, as catalogueCancel does.
    return session.appsState->catalogue.untracked().get();
}

}  // namespace

void add(ServerTables& tables) {
    ServerMethods& methods = tables.methods;
    methods.add("catalogueOpen", [](ServerSession& session, const ServerRequest& request) {
        session.appsState->openCatalogue(session.modelHandle());
        session.done(request);
    });
    methods.add("catalogueAdd", [](ServerSession& session, const ServerRequest& request) {
        session.appsState->addCatalogue(session.modelHandle());
        session.done(request);
    });
    methods.add("catalogueCancel", [](ServerSession& session, const ServerRequest& request) {
        session.appsState->catalogue = nullptr;
        session.done(request);
    });
    methods.add("catalogueFilter", [](ServerSession& session, const ServerRequest& request) {
        // With no catalogue open this still answers done, so filter text that arrives after a
        // cancel is ignored and not reported as a failure.
        if (CatalogueModel* catalogue = openCatalogue(session))
            catalogue->filter = request.string("text").value_or("");
        session.done(request);
    });
    methods.add("catalogueToggle", [](ServerSession& session, const ServerRequest& request) {
        CatalogueModel* catalogue = openCatalogue(session);
        const std::optional<std::string> id = request.string("id");
        if (catalogue && id)
            for (const CatalogueList& list : catalogue->lists.untracked())
                for (const CatalogueApp& app : list.apps)
                    if (app.id() == *id) {
                        catalogue->toggle(app);
                        session.done(request);
                        // Leaving at the first match keeps the request to one answer; without the
                        // return the loops would go on and end in the failure below.
                        return;
                    }
        session.fail(request, "catalogueToggle: which?");
    });
    methods.add("catalogueChoose", [](ServerSession& session, const ServerRequest& request) {
        CatalogueModel* catalogue = openCatalogue(session);
        const std::optional<int64_t> index = request.integer("index");
        // With three lists, indexes 0 to 2 pass while 3 and -1 fail, which keeps the element
        // access below in range.
        if (!catalogue || !index || *index < 0 ||
            static_cast<uint64_t>(*index) >= catalogue->lists.untracked().size()) {
            session.fail(request, "catalogueChoose: which list?");
            return;
        }
        // When the flag is missing, the request counts as choosing all of the list.
        catalogue->choose(request.flag("all").value_or(true),
                          catalogue->lists.untracked()[static_cast<size_t>(*index)]);
        session.done(request);
    });
}

}  // namespace quorvel::CatalogueRequests
