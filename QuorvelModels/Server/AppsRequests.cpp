/*
 * Registers the apps page's requests, which act mostly through the session's AppsState and pass it
 * the shared model handle. Ids in a request are turned into apps the session already knows, so one
 * that names no followed or found app fails before the state is touched. Many texts may be missing
 * and are then read as empty, and flags fall back to a default. Removal takes two requests:
 * appsRemove only stores the app, then appsRemoveConfirm calls the state's remove or
 * appsRemoveCancel clears it.
 */
#include "QuorvelModels/Server/AppsRequests.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Catalogue/AppReference.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Apps/AppsState.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::AppsRequests {

namespace {

// Makes an absent parameter and an empty one the same; handlers that must tell them apart call
// request.string themselves.
std::string text(const ServerRequest& request, std::string_view name) {
    return request.string(name).value_or("");
}

// Empty both when the parameter is absent and when ServerSession::store doesn't recognise the
// code, so callers need one test.
std::optional<Store> storeOf(const ServerRequest& request) {
    const std::optional<std::string> code = request.string("store");
    return code ? ServerSession::store(*code) : std::nullopt;
}

// The followed app whose id is the request's "id".
std::optional<TrackedApp> followed(const ServerSession& session, const ServerRequest& request) {
    const std::optional<int64_t> id = request.integer("id");
    if (!id)
        return std::nullopt;
    // The match is moved out of the list, which relies on allApps returning a fresh list and not a
    // reference to the model's own.
    for (TrackedApp& app : session.model().allApps())
        if (app.id == *id)
            return std::move(app);
    return std::nullopt;
}

// The found app of that id among every store's answer held by the state.
std::optional<FoundApp> found(const AppsState& state, const std::string& id) {
    // Read untracked, because a request is no view and shouldn't be recorded as depending on the
    // answers. A store whose answer isn't a Found one is skipped, and the first match is copied
    // out.
    for (const auto& [store, answer] : state.answers.untracked())
        if (const StoreAnswer::Found* apps = answer.get<StoreAnswer::Found>())
            for (const FoundApp& app : apps->apps)
                if (app.id() == id)
                    return app;
    return std::nullopt;
}

// The comparison is exact, so a code in another letter case than the list's doesn't match.
bool isStorefront(const std::string& code) {
    const std::vector<std::string>& all = OnboardingCountries::all();
    return std::find(all.begin(), all.end(), code) != all.end();
}

// A request without parameters that calls one action and answers done.
void addPlain(ServerMethods& methods, std::string name,
              void (AppsState::*action)(const std::shared_ptr<AppModel>&)) {
    // Only the member pointer is captured; the state is taken from the session at each call, so
    // one registration serves whichever session sends the request.
    methods.add(std::move(name), [action](ServerSession& session, const ServerRequest& request) {
        (*session.appsState.*action)(session.modelHandle());
        session.done(request);
    });
}

}  // namespace

void add(ServerTables& tables) {
    ServerMethods& methods = tables.methods;
    methods.add("appsText", [](ServerSession& session, const ServerRequest& request) {
        // Only whether the text parses as an app reference is kept, not the reference itself;
        // appsAdd gets the text again as its own parameter.
        session.appsState->reference = AppReference::parse(text(request, "text")).has_value();
        session.done(request);
    });
    methods.add("appsAdd", [](ServerSession& session, const ServerRequest& request) {
        session.appsState->addOrSearch(session.modelHandle(), text(request, "text"),
                                       request.flag("isMine").value_or(false), text(request, "label"));
        session.done(request);
    });
    methods.add("appsSearchCountry", [](ServerSession& session, const ServerRequest& request) {
        const std::optional<std::string> country = request.string("country");
        // Checked before the state changes, so an unknown code neither becomes the search country
        // nor starts a search.
        if (!country || !isStorefront(*country))
            return session.fail(request, "appsSearchCountry: which?");
        AppsState& state = *session.appsState;
        // The call to search isn't given the country, so it has to be in the state beforehand.
        state.searchCountry = *country;
        state.search(session.modelHandle(), text(request, "text"));
        session.done(request);
    });
    methods.add("appsAddFound", [](ServerSession& session, const ServerRequest& request) {
        const std::optional<std::string> id = request.string("id");
        // The page sends only the id and the app's details come from the held answers, so an id
        // from results that are no longer held fails.
        std::optional<FoundApp> app = id ? found(*session.appsState, *id) : std::nullopt;
        if (!app)
            return session.fail(request, "appsAddFound: which?");
        session.appsState->addFound(session.modelHandle(), std::move(*app),
                                    request.flag("isMine").value_or(false), text(request, "label"));
        session.done(request);
    });
    methods.add("appsRemove", [](ServerSession& session, const ServerRequest& request) {
        std::optional<TrackedApp> app = followed(session, request);
        if (!app)
            return session.fail(request, "appsRemove: which app?");
        // Nothing is removed yet: the app waits here for the confirming or cancelling request, and
        // another appsRemove replaces it.
        session.appsState->removing = std::move(app);
        session.done(request);
    });
    addPlain(methods, "appsRemoveConfirm", &AppsState::remove);
    methods.add("appsRemoveCancel", [](ServerSession& session, const ServerRequest& request) {
        session.appsState->removing = std::nullopt;
        session.done(request);
    });
    methods.add("appsTwin", [](ServerSession& session, const ServerRequest& request) {
        // The app is looked up before the store is read, so when both are wrong the failure names
        // the app.
        std::optional<TrackedApp> app = followed(session, request);
        if (!app)
            return session.fail(request, "appsTwin: which app?");
        const std::optional<Store> store = storeOf(request);
        if (!store)
            return session.fail(request, "appsTwin: which store?");
        session.appsState->alsoMeasure(session.modelHandle(), std::move(*app), *store);
        session.done(request);
    });
    methods.add("appsLink", [](ServerSession& session, const ServerRequest& request) {
        std::optional<TrackedApp> app = followed(session, request);
        if (!app)
            return session.fail(request, "appsLink: which app?");
        session.appsState->link(session.modelHandle(), std::move(*app), text(request, "text"));
        session.done(request);
    });
    methods.add("appsTrack", [](ServerSession& session, const ServerRequest& request) {
        // Only appID is required here; the concept, country, language and phrase reach track as
        // empty texts when absent.
        const std::optional<int64_t> appID = request.integer("appID");
        if (!appID)
            return session.fail(request, "appsTrack: which app?");
        session.appsState->track(session.modelHandle(), *appID, text(request, "concept"),
                                 text(request, "country"), text(request, "language"),
                                 text(request, "phrase"));
        session.done(request);
    });
    methods.add("appsDraft", [](ServerSession& session, const ServerRequest& request) {
        const std::optional<Store> store = storeOf(request);
        if (!store)
            return session.fail(request, "appsDraft: which store?");
        // A draft counts as the user's own app unless the request says otherwise, the opposite of
        // the default in appsAdd and appsAddFound.
        session.appsState->addDraft(session.modelHandle(), text(request, "name"), *store,
                                    text(request, "storeID"), request.flag("isMine").value_or(true));
        session.done(request);
    });
    methods.add("astroRead", [](ServerSession& session, const ServerRequest& request) {
        // A missing text fails but an empty one passes; a missing name is passed on as empty.
        std::optional<std::string> content = request.string("text");
        if (!content)
            return session.fail(request, "astroRead: which file?");
        session.appsState->readAstro(session.modelHandle(), text(request, "name"), std::move(*content));
        session.done(request);
    });
    addPlain(methods, "astroImport", &AppsState::importAstro);
    methods.add("astroCancel", [](ServerSession& session, const ServerRequest& request) {
        // The cancel goes straight to the model, while reading and importing go through AppsState.
        session.model().cancelAstroImport();
        session.done(request);
    });
}

}  // namespace quorvel::AppsRequests
