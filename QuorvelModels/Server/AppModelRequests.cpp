/*
 * Registers the requests that act on the application model, keyed by name in the server's method
 * table. A handler with parameters reads them first and fails the request, leaving the model
 * untouched, if one is missing or refused; otherwise it changes the model and answers done. The
 * answer carries no data, only word that the call was made. Requests without parameters mostly go
 * through one helper that wraps a plain function.
 */
#include "QuorvelModels/Server/AppModelRequests.h"

#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Keywords/KeywordPresenter.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::AppModelRequests {

namespace {

using Change = void (*)(AppModel&);

// A request without parameters that changes the model and answers done.
void addChange(ServerMethods& methods, std::string name, Change change) {
    // The function pointer and the name are kept by the registered handler itself, so nothing in
    // it refers back to this call's parameters.
    methods.add(std::move(name), [change](ServerSession& session, const ServerRequest& request) {
        change(session.model());
        session.done(request);
    });
}

}  // namespace

void add(ServerTables& tables) {
    ServerMethods& methods = tables.methods;
    methods.add("setStore", [](ServerSession& session, const ServerRequest& request) {
        const std::optional<std::string> text = request.string("store");
        // An absent parameter and a text that ServerSession::store doesn't recognise both leave
        // this empty, so one test covers them.
        const std::optional<Store> store = text ? ServerSession::store(*text) : std::nullopt;
        if (!store)
            return session.fail(request, "setStore: which store?");
        session.model().store = *store;
        session.done(request);
    });
    methods.add("selectProduct", [](ServerSession& session, const ServerRequest& request) {
        const std::optional<std::string> id = request.string("id");
        if (!id)
            return session.fail(request, "selectProduct: which product?");
        session.model().selectProduct(*id);
        session.done(request);
    });
    methods.add("showApp", [](ServerSession& session, const ServerRequest& request) {
        const std::optional<int64_t> offset = request.integer("offset");
        // Zero is refused because it gives no direction; 1 or -1 is passed on as it is.
        if (!offset || *offset == 0)
            return session.fail(request, "showApp: which way?");
        session.model().showApp(*offset);
        session.done(request);
    });
    methods.add("openKeyword", [](ServerSession& session, const ServerRequest& request) {
        const std::optional<int64_t> id = request.integer("id");
        if (!id)
            return session.fail(request, "openKeyword: which?");
        session.model().openKeyword(*id);
        session.done(request);
    });
    methods.add("openCountry", [](ServerSession& session, const ServerRequest& request) {
        const std::optional<std::string> country = request.string("country");
        if (!country)
            return session.fail(request, "openCountry: which?");
        session.model().openCountry(*country);
        session.done(request);
    });
    methods.add("openNameWatch", [](ServerSession& session, const ServerRequest& request) {
        const std::optional<std::string> storeID = request.string("storeID");
        if (!storeID)
            return session.fail(request, "openNameWatch: which app?");
        session.model().openNameWatch(*storeID);
        session.done(request);
    });
    methods.add("keywordDays", [](ServerSession& session, const ServerRequest& request) {
        // The upper bound is KeywordPresenter's own constant, so the longest span accepted here
        // follows the presenter and isn't a number repeated in two places.
        const std::optional<int64_t> days = request.integerIn("days", 1, KeywordPresenter::allDays);
        if (!days)
            return session.fail(request, "keywordDays: how many?");
        session.model().keywordDays = *days;
        session.done(request);
    });
    // These lambdas capture nothing, which is what lets them convert to the function pointer that
    // addChange takes. A change that needs the request or the session has to be registered with
    // methods.add, as retryProblems is.
    addChange(methods, "back", [](AppModel& model) { model.backToToday(); });
    addChange(methods, "openSteps", [](AppModel& model) { model.page = Page::nextSteps(); });
    // The filter and the country are reset along with the page, so the table opens on all keywords
    // and not on a narrowing left from an earlier visit.
    addChange(methods, "openKeywords", [](AppModel& model) {
        model.keywordFilter = KeywordFilter::all();
        model.keywordCountry = std::nullopt;
        model.page = Page::keywordTable();
    });
    addChange(methods, "openApps", [](AppModel& model) { model.page = Page::apps(); });
    // Shows the same page as openApps; the request carries no link.
    addChange(methods, "addByLink", [](AppModel& model) { model.page = Page::apps(); });
    addChange(methods, "dismissFailure", [](AppModel& model) { model.dismissFailure(); });
    addChange(methods, "measureNow", [](AppModel& model) { model.measureNow(); });
    addChange(methods, "download", [](AppModel& model) { model.downloadAgain(); });
    addChange(methods, "update", [](AppModel& model) { model.update(); });
    // A long action: answered done at once, the retry runs as a main-actor task of its own.
    methods.add("retryProblems", [](ServerSession& session, const ServerRequest& request) {
        session.startAction(session.model().retryProblems());
        session.done(request);
    });
}

}  // namespace quorvel::AppModelRequests
