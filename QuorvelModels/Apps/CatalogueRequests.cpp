/*
 * Turns the catalogue requests into calls on the session's AppsState and on the chooser it holds.
 * Opening and adding go through the state; filtering, toggling and choosing act directly on the
 * open chooser. The toggle and choose parameters are checked against that chooser before their
 * handlers run, and the handlers rely on this instead of testing again.
 */
#include "QuorvelModels/Apps/CatalogueRequests.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelModels/Apps/AppsState.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerTables.h"
#include "QuorvelModels/Shared/CatalogueModel.h"

namespace quorvel::CatalogueRequests {

namespace {

// The catalogue open on the apps page, or null. Read without recording: a request is no view.
CatalogueModel* openCatalogue(const ServerSession& session) {
    return session.appsState->catalogue.untracked().get();
}

// The first app of the open catalogue whose id is the request's "id", the lists taken in order.
RequestParam<CatalogueApp> catalogueApp() {
    // Copies the match out, so the handler's app does not point into the lists. If an id stands in
    // both the first and the third list, the first list's app is returned.
    return Params::checked<CatalogueApp>(
        "which?", {ParamField::text("id")},
        [](ServerSession& session, const ServerRequest& request) -> std::optional<CatalogueApp> {
            CatalogueModel* catalogue = openCatalogue(session);
            const std::optional<std::string> id = request.string("id");
            if (catalogue && id)
                for (const CatalogueList& list : catalogue->lists.untracked())
                    for (const CatalogueApp& app : list.apps)
                        if (app.id() == *id)
                            return app;
            return std::nullopt;
        });
}

// The index of one of the open catalogue's lists.
RequestParam<size_t> listIndex() {
    return Params::checked<size_t>(
        "which list?", {ParamField::integer("index")},
        [](ServerSession& session, const ServerRequest& request) -> std::optional<size_t> {
            CatalogueModel* catalogue = openCatalogue(session);
            const std::optional<int64_t> index = request.integer("index");
            // With three lists, indexes 0 to 2 pass, while 3 and -1 give none. The sign is tested
            // before the cast, which would turn a negative number into a huge one.
            if (!catalogue || !index || *index < 0 ||
                static_cast<uint64_t>(*index) >= catalogue->lists.untracked().size())
                return std::nullopt;
            return static_cast<size_t>(*index);
        });
}

}  // namespace

void add(ServerTables& tables) {
    using namespace Params;
    RequestTable table(tables.methods);
    table.on("catalogueOpen").done([](ServerSession& session) {
        session.appsState->openCatalogue(session.modelHandle());
    });
    table.on("catalogueAdd").done([](ServerSession& session) {
        session.appsState->addCatalogue(session.modelHandle());
    });
    // Drops the state's share of the chooser; toggle and choose requests that follow are refused
    // until another is opened.
    table.on("catalogueCancel").done([](ServerSession& session) { session.appsState->catalogue = nullptr; });
    table.on("catalogueFilter", textOr("text", "")).done([](ServerSession& session, const std::string& text) {
        if (CatalogueModel* catalogue = openCatalogue(session))
            catalogue->filter = text;
    });
    table.on("catalogueToggle", catalogueApp()).done([](ServerSession& session, const CatalogueApp& app) {
        // The pointer needs no null test here: catalogueApp() yields an app just when a catalogue
        // is open.
        openCatalogue(session)->toggle(app);
    });
    table.on("catalogueChoose", listIndex(), flagOr("all", true))
        .done([](ServerSession& session, size_t index, bool all) {
            CatalogueModel* catalogue = openCatalogue(session);
            // The subscript is in range because listIndex() measured the index against this same
            // list vector.
            catalogue->choose(all, catalogue->lists.untracked()[index]);
        });
}

}  // namespace quorvel::CatalogueRequests
