/*
 * Connects the onboarding requests to the session's OnboardingModel. Requests that act check their
 * parameters, call the flow and answer as done; the view itself comes from "onboarding", which
 * also marks the first appearance and fills the session's cached local-word facts. Apps, keywords
 * and countries are named by key and looked up in what the model or the country list offers at
 * that moment, so a key that is no longer offered is refused. Closing the local words drops the
 * cached facts, and the next view at the measure step reads them again.
 */
#include "QuorvelModels/Server/OnboardingRequests.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/AI/AIQuota.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/LocalWords/LocalWords+Needs.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::OnboardingRequests {

namespace {

using Apps = std::function<std::vector<FoundApp>(const OnboardingModel&, Store)>;

// The code must match an entry of the onboarding list exactly; a missing code and an unlisted one
// both give nothing, so callers refuse them alike.
std::optional<std::string> storefront(const ServerRequest& request) {
    const std::optional<std::string> code = request.string("country");
    if (!code)
        return std::nullopt;
    const std::vector<std::string>& all = OnboardingCountries::all();
    if (std::find(all.begin(), all.end(), *code) == all.end())
        return std::nullopt;
    return code;
}

std::optional<Store> storeOf(const ServerRequest& request) {
    const std::optional<std::string> code = request.string("store");
    return code ? ServerSession::store(*code) : std::nullopt;
}

// The first candidate of the listing, then of the suggestions, whose key is `id`.
std::optional<KeywordCandidate> candidate(const OnboardingModel& flow, const std::string& id) {
    // The match is returned by value, so the caller can change either list afterwards without
    // holding a reference into it.
    for (const std::vector<KeywordCandidate>* list : {&flow.listing.untracked(), &flow.suggested.untracked()})
        for (const KeywordCandidate& each : *list)
            if (each.id() == id)
                return each;
    return std::nullopt;
}

// The app of the request's store and id among `apps` of that store.
std::optional<FoundApp> namedApp(const OnboardingModel& flow, const ServerRequest& request, const Apps& apps) {
    const std::optional<Store> store = storeOf(request);
    const std::optional<std::string> id = request.string("id");
    if (!store || !id)
        return std::nullopt;
    // The list is made for the requested store alone: an id that exists only in the other store's
    // list is not found.
    for (const FoundApp& app : apps(flow, *store))
        if (app.id() == *id)
            return app;
    return std::nullopt;
}

// The countries where a tracked keyword needs a local word, and the remembered AI quota; a failed
// read of the needs counts as none.
OnboardingPresenter::LocalWordsFacts localWordsFacts(const Runtime& runtime) {
    // A set, so that several needs in one country count once: two phrases for the same country add
    // one entry.
    std::set<std::string> countries;
    try {
        for (const LocalWordNeed& need : LocalWords::needs(*runtime.db))
            countries.insert(need.phrase.market.country);
    } catch (const CancellationError&) {
        // A cancellation is not a failed read: it has to reach the caller instead of being logged
        // and turned into an empty answer.
        throw;
    } catch (const Error& error) {
        Log::line(std::string("The local-word needs couldn\u2019t be read: ") + error.what());
    }
    // When the needs could not be read, the set is still empty here and the quota is read all the
    // same. That read stands outside the try, so an error it throws reaches the caller.
    return {OnboardingCountries::sorted(countries), AIQuota::remembered(*runtime.db, runtime.now())};
}

// Asking for the view can change state: it may announce the appearance and read the database
// before presenting, so that the view already shows the outcome of both.
std::optional<OnboardingPresenter::View> view(ServerSession& session) {
    AppModel& model = session.model();
    OnboardingModel& flow = model.onboarding();
    if (flow.isShown() && !session.onboardingAppeared) {
        // Set before the call, so that appeared is called at most once for a session, even if it
        // throws.
        session.onboardingAppeared = true;
        flow.appeared();
    }
    // The facts are read on the first view at the measure step and then reused, which spares later
    // views the database. Without a runtime the cache stays empty, and the next view tries again.
    if (flow.isShown() && flow.step() == OnboardingStep::measure && !session.onboardingLocalWords) {
        if (const std::optional<Runtime>& runtime = model.runtime())
            session.onboardingLocalWords = localWordsFacts(*runtime);
    }
    return OnboardingPresenter::present(model, session.onboardingLocalWords);
}

// A request that calls one operation and needs no parameter.
void addPlain(ServerMethods& methods, std::string name, void (OnboardingModel::*operation)()) {
    // Only the member pointer is captured; the flow is looked up at each request, so registering
    // needs no model.
    methods.add(std::move(name), [operation](ServerSession& session, const ServerRequest& request) {
        (session.model().onboarding().*operation)();
        session.done(request);
    });
}

// The name is captured as well because the refusal quotes it: onboardingShowMore without a valid
// store fails with "onboardingShowMore: which store?".
void addStoreMove(ServerMethods& methods, const std::string& name, void (OnboardingModel::*operation)(Store)) {
    methods.add(name, [name, operation](ServerSession& session, const ServerRequest& request) {
        const std::optional<Store> store = storeOf(request);
        if (!store)
            return session.fail(request, name + ": which store?");
        (session.model().onboarding().*operation)(*store);
        session.done(request);
    });
}

}  // namespace

void closeLocalWords(ServerSession& session) {
    AppModel& model = session.model();
    // With nothing to close, a repeated call ends here and does not prepare the measure step
    // again.
    if (!model.localWords.untracked())
        return;
    model.localWords = nullptr;
    OnboardingModel& flow = model.onboarding();
    if (!flow.isShown())
        return;
    // Without this reset, view would go on presenting the countries and quota read before the
    // local words were closed.
    session.onboardingLocalWords.reset();
    flow.prepareMeasure();
}

void add(ServerTables& tables) {
    ServerMethods& methods = tables.methods;
    methods.add("onboarding", [](ServerSession& session, const ServerRequest& request) {
        session.answer(request, orNull(view(session)));
    });

    addPlain(methods, "onboardingPrimary", &OnboardingModel::primary);
    addPlain(methods, "onboardingBack", &OnboardingModel::back);
    addPlain(methods, "onboardingLater", &OnboardingModel::setUpLater);
    addPlain(methods, "onboardingAddSuggested", &OnboardingModel::addSuggested);
    addPlain(methods, "onboardingKeepSuggested", &OnboardingModel::keepSuggested);
    addPlain(methods, "onboardingAddAllCountries", &OnboardingModel::addAllCountries);
    addPlain(methods, "onboardingChooseForMe", &OnboardingModel::chooseForMe);
    addPlain(methods, "showIntroduction", &OnboardingModel::showAgain);

    methods.add("onboardingSearch", [](ServerSession& session, const ServerRequest& request) {
        const std::optional<std::string> query = request.string("query");
        if (!query)
            return session.fail(request, "onboardingSearch: what?");
        OnboardingModel& flow = session.model().onboarding();
        // search takes no argument, so the query has to be in the flow before the call. An empty
        // query is accepted; only a missing one is refused.
        flow.query = *query;
        flow.search();
        session.done(request);
    });
    methods.add("onboardingSearchCountry", [](ServerSession& session, const ServerRequest& request) {
        const std::optional<std::string> country = storefront(request);
        if (!country)
            return session.fail(request, "onboardingSearchCountry: which?");
        // Only stored: unlike onboardingSearch, this handler does not call search.
        session.model().onboarding().searchCountry = *country;
        session.done(request);
    });
    methods.add("onboardingCountry", [](ServerSession& session, const ServerRequest& request) {
        const std::optional<std::string> country = storefront(request);
        if (!country)
            return session.fail(request, "onboardingCountry: which?");
        OnboardingModel& flow = session.model().onboarding();
        // Any way but "remove" adds the country, a missing one included.
        if (request.string("way") == "remove")
            flow.removeCountry(*country);
        else
            flow.addCountry(*country);
        session.done(request);
    });
    methods.add("onboardingKeyword", [](ServerSession& session, const ServerRequest& request) {
        OnboardingModel& flow = session.model().onboarding();
        const std::optional<std::string> id = request.string("id");
        // Without an id the lookup is skipped, so a missing id and an unknown one end in the same
        // refusal.
        const std::optional<KeywordCandidate> named = id ? candidate(flow, *id) : std::nullopt;
        if (!named)
            return session.fail(request, "onboardingKeyword: which?");
        flow.toggle(*named);
        session.done(request);
    });
    methods.add("onboardingRivalSearch", [](ServerSession& session, const ServerRequest& request) {
        const std::optional<std::string> query = request.string("query");
        if (!query)
            return session.fail(request, "onboardingRivalSearch: what?");
        OnboardingModel& flow = session.model().onboarding();
        flow.rivalQuery = *query;
        flow.searchRival();
        session.done(request);
    });
    methods.add("onboardingFollow", [](ServerSession& session, const ServerRequest& request) {
        OnboardingModel& flow = session.model().onboarding();
        const std::optional<FoundApp> app =
            namedApp(flow, request, [](const OnboardingModel& model, Store store) {
                // An app can be followed from the competitor rows or from the rival search. The
                // rows come first, and namedApp takes the first match, so an app in both is taken
                // from its row.
                std::vector<FoundApp> apps;
                for (const OnboardingModel::CompetitorRow& row : model.competitorRows(store))
                    apps.push_back(row.app);
                const std::vector<FoundApp> rivals = model.rivalResults(store);
                apps.insert(apps.end(), rivals.begin(), rivals.end());
                return apps;
            });
        if (!app)
            return session.fail(request, "onboardingFollow: which?");
        flow.toggleCompetitor(*app);
        session.done(request);
    });
    methods.add("onboardingMine", [](ServerSession& session, const ServerRequest& request) {
        OnboardingModel& flow = session.model().onboarding();
        // Only the search results for the store count here; an app known just as a competitor is
        // refused.
        const std::optional<FoundApp> app = namedApp(
            flow, request, [](const OnboardingModel& model, Store store) { return model.results(store); });
        if (!app)
            return session.fail(request, "onboardingMine: which?");
        flow.toggleMine(*app);
        session.done(request);
    });
    addStoreMove(methods, "onboardingShowMore", &OnboardingModel::showMore);
    addStoreMove(methods, "onboardingShowLess", &OnboardingModel::showLess);

    // Answered as done even when there was nothing to close.
    methods.add("localWordsClose", [](ServerSession& session, const ServerRequest& request) {
        closeLocalWords(session);
        session.done(request);
    });

    // This calls the presenter directly and not view: a watch that went through view could
    // announce the appearance and query the database by itself.
    tables.reads.set(WatchedRead::onboarding, [](ServerSession& session) {
        OnboardingPresenter::present(session.model(), std::nullopt);
    });
}

}  // namespace quorvel::OnboardingRequests
