/*
 * Turns the apps page's requests into calls on the session's AppsState. Each table entry names a
 * request, the readers that turn its parameters into typed values, and a handler that gets those
 * values. The two local readers go further than parsing: they resolve an id to a followed app or
 * to a found app, so a handler works with a whole record and never sees an unknown id. Handlers
 * that start work pass on the model handle and return, while those that only set or clear a field
 * finish on the spot.
 */
#include "QuorvelModels/Apps/AppsRequests.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/AppStore/AppReference.h"
#include "QuorvelModels/AppModel/AppModel+Astro.h"
#include "QuorvelModels/AppModel/AppModel+Lookups.h"
#include "QuorvelModels/Apps/AppsState.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::AppsRequests {

namespace {

// The followed app whose id is the request's "id".
RequestParam<TrackedApp> followed() {
    return Params::checked<TrackedApp>(
        "which app?", {ParamField::integer("id")},
        [](ServerSession& session, const ServerRequest& request) -> std::optional<TrackedApp> {
            const std::optional<int64_t> id = request.integer("id");
            if (!id)
                return std::nullopt;
            // The match is moved out, so this relies on allAppsOf handing out a list of its own; a
            // reference to the model's list would leave a hollow record behind. An app without an
            // id never equals the wanted one and is passed over.
            for (TrackedApp& app : allAppsOf(session.model()))
                if (app.id == *id)
                    return std::move(app);
            return std::nullopt;
        });
}

// The found app of the request's "id" among every store's answer held by the state.
RequestParam<FoundApp> found() {
    return Params::checked<FoundApp>(
        "which?", {ParamField::text("id")},
        [](ServerSession& session, const ServerRequest& request) -> std::optional<FoundApp> {
            const std::optional<std::string> id = request.string("id");
            if (!id)
                return std::nullopt;
            // A store whose answer is not a Found list gives a null pointer and is skipped. The
            // match is copied, not moved, so the held results stay whole while the app is being
            // added. Once a new search has replaced the answers, an id that is no longer among
            // them fails.
            for (const auto& [store, answer] : state(session).answers.untracked())
                if (const StoreAnswer::Found* apps = answer.get<StoreAnswer::Found>())
                    for (const FoundApp& app : apps->apps)
                        if (app.id() == *id)
                            return app;
            return std::nullopt;
        });
}

}  // namespace

// The actions call shared_from_this(), so the object handed out here must be owned by a
// shared_ptr.
AppsState& state(ServerSession& session) {
    return session.screens.of<AppsState>();
}

void add(ServerTables& tables) {
    using namespace Params;
    RequestTable table(tables.methods);
    // Uses the same parse as AppsState::addOrSearch, so what the page is told about a text agrees
    // with what the add will do with it.
    table.on("appsText", textOr("text", "")).done([](ServerSession& session, const std::string& text) {
        state(session).reference = AppReference::parse(text).has_value();
    });
    table.on("appsAdd", textOr("text", ""), flagOr("isMine", false), textOr("label", ""))
        .done([](ServerSession& session, const std::string& text, bool isMine, const std::string& label) {
            state(session).addOrSearch(session.modelHandle(), text, isMine, label);
        });
    table.on("appsSearchCountry", storefront("which?"), textOr("text", ""))
        .done([](ServerSession& session, const std::string& country, const std::string& text) {
            // The country is set first because search reads it as it starts; the other way round
            // the lookup would use the former one. The choice stays even if search returns early
            // on a blank text.
            AppsState& apps = state(session);
            apps.searchCountry = country;
            apps.search(session.modelHandle(), text);
        });
    table.on("appsAddFound", found(), flagOr("isMine", false), textOr("label", ""))
        .done([](ServerSession& session, FoundApp& app, bool isMine, const std::string& label) {
            state(session).addFound(session.modelHandle(), std::move(app), isMine, label);
        });
    // The whole record is kept, so the confirmation needs no id; asking for another app replaces
    // the one waiting.
    table.on("appsRemove", followed()).done([](ServerSession& session, TrackedApp& app) {
        state(session).removing = std::move(app);
    });
    table.on("appsRemoveConfirm").done([](ServerSession& session) {
        state(session).remove(session.modelHandle());
    });
    table.on("appsRemoveCancel").done([](ServerSession& session) { state(session).removing = std::nullopt; });
    table.on("appsTwin", followed(), store("which store?"))
        .done([](ServerSession& session, TrackedApp& app, Store store) {
            state(session).alsoMeasure(session.modelHandle(), std::move(app), store);
        });
    table.on("appsLink", followed(), textOr("text", ""))
        .done([](ServerSession& session, TrackedApp& app, const std::string& text) {
            state(session).link(session.modelHandle(), std::move(app), text);
        });
    // Takes a bare number instead of followed(): track looks the app up itself and logs an unknown
    // one, so the request does not fail for it.
    table
        .on("appsTrack", integer("appID", "which app?"), textOr("concept", ""), textOr("country", ""),
            textOr("language", ""), textOr("phrase", ""))
        .done([](ServerSession& session, int64_t appID, const std::string& concept_,
                 const std::string& country, const std::string& language, const std::string& phrase) {
            state(session).track(session.modelHandle(), appID, concept_, country, language, phrase);
        });
    table
        .on("appsDraft", store("which store?"), textOr("name", ""), textOr("storeID", ""),
            flagOr("isMine", true))
        .done([](ServerSession& session, Store store, const std::string& name, const std::string& storeID,
                 bool isMine) {
            state(session).addDraft(session.modelHandle(), name, store, storeID, isMine);
        });
    table.on("astroRead", text("text", "which file?"), textOr("name", ""))
        .done([](ServerSession& session, std::string& content, const std::string& name) {
            state(session).readAstro(session.modelHandle(), name, std::move(content));
        });
    table.on("astroImport").done([](ServerSession& session) {
        state(session).importAstro(session.modelHandle());
    });
    // Acts on the model and leaves astroBusy alone; a read still under way is stopped through its
    // token and clears the mark itself.
    table.on("astroCancel").done([](ServerSession& session) { cancelAstroImportOf(session.model()); });
}

}  // namespace quorvel::AppsRequests
