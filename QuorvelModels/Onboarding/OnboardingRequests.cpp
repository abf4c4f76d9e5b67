/*
 * Registers the first-run flow's requests and connects them to the session's OnboardingModel.
 * Parameters are resolved before a handler runs: candidates and apps are looked up by key in what
 * the model holds at that moment, so the handler gets a whole record rather than an id from the
 * page. The view request may first wait for the flow's preparation and for facts read off the main
 * thread, and is then built from the model and those facts. The facts are kept in the session's
 * State, which appearThenView fills and closeLocalWords empties to force a new reading.
 */
#include "QuorvelModels/Onboarding/OnboardingRequests.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Database/AIQuotaStore.h"
#include "QuorvelCore/LocalWords/LocalWords+Needs.h"
#include "QuorvelCore/Records/AI/AIQuota.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelModels/AppModel/AppModel+LocalWords.h"
#include "QuorvelModels/AppModel/AppModel+Runtime.h"
#include "QuorvelModels/Onboarding/AppModel+Onboarding.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::OnboardingRequests {

namespace {

using Apps = std::function<std::vector<FoundApp>(const OnboardingModel&, Store)>;

// The first candidate of the listing, then of the suggestions, whose key is the request's "id".
RequestParam<KeywordCandidate> candidate() {
    // An empty result from the lookup fails the request with "which?", so the handler runs with a
    // candidate that was found.
    return Params::checked<KeywordCandidate>(
        "which?", {ParamField::text("id")},
        [](ServerSession& session, const ServerRequest& request) -> std::optional<KeywordCandidate> {
            const std::optional<std::string> id = request.string("id");
            if (!id)
                return std::nullopt;
            // The lists are read untracked, so looking up a key does not make anything follow them
            // as observed fields.
            const OnboardingModel& flow = onboardingOf(session.model());
            // The order settles duplicates: a key present in both lists yields the listing's
            // candidate.
            for (const std::vector<KeywordCandidate>* list :
                 {&flow.listing.untracked(), &flow.suggested.untracked()})
                for (const KeywordCandidate& each : *list)
                    if (each.id() == *id)
                        return each;
            return std::nullopt;
        });
}

// The app of the request's store and id among `apps` of that store.
RequestParam<FoundApp> namedApp(Apps apps) {
    // The list is asked for when the request arrives, not when the table is built, so an id is
    // matched against what the model offers then. An app that has since left that list is refused.
    return Params::checked<FoundApp>(
        "which?", {ParamField::text("store"), ParamField::text("id")},
        [apps = std::move(apps)](ServerSession& session,
                                 const ServerRequest& request) -> std::optional<FoundApp> {
            const std::optional<std::string> code = request.string("store");
            // A missing code and a code that names no store both leave this empty, and the request
            // fails before any list is built.
            const std::optional<Store> store = code ? ServerSession::store(*code) : std::nullopt;
            const std::optional<std::string> id = request.string("id");
            if (!store || !id)
                return std::nullopt;
            for (const FoundApp& app : apps(onboardingOf(session.model()), *store))
                if (app.id() == *id)
                    return app;
            return std::nullopt;
        });
}

// The countries where a tracked keyword needs a local word, and the remembered AI quota; a failed
// read of the needs counts as none.
OnboardingPresenter::LocalWordsFacts localWordsFacts(const Runtime& runtime) {
    // A set, so several keywords needing a word in one country count that country once.
    std::set<std::string> countries;
    try {
        for (const LocalWordNeed& need : LocalWords::needs(*runtime.db))
            countries.insert(need.phrase.market.country);
    } catch (const CancellationError&) {
        // Cancellation is passed on ahead of the general handler, so an abandoned reading ends
        // instead of being logged and answered as "no needs".
        throw;
    } catch (const Error& error) {
        Log::line(std::string("The local-word needs couldn\u2019t be read: ") + error.what());
    }
    // After a failed read the set is still empty, because needs() threw before the loop inserted
    // anything; the quota is read either way.
    return {OnboardingCountries::sorted(countries), AIQuotaStore::remembered(*runtime.db, runtime.now())};
}

// The request loop waits for this answer: the first view of a showing waits for the flow to read
// what is set up, and the measure step for the local-word facts, both off the main thread.
MainTask<JSON> appearThenView(ServerSession& session) {
    AppModel& model = session.model();
    OnboardingModel& flow = onboardingOf(model);
    State& window = state(session);
    // The flag is set before the wait, not after it: another view request arriving while
    // appeared() is suspended sees it and does not start the preparation a second time.
    if (flow.isShown() && !window.appeared) {
        window.appeared = true;
        co_await flow.appeared();
    }
    // Checked after appeared() has finished, since the step may be a different one by then. Facts
    // already held are reused, so later views of the measure step do not go back to the database.
    if (flow.isShown() && flow.step() == OnboardingStep::measure && !window.localWords) {
        if (const std::optional<Runtime>& runtime = runtimeOf(model)) {
            // The runtime is captured by copy, so the work off the main thread does not refer to
            // the model's own optional while the main thread goes on.
            auto reading = offMain([runtime = *runtime] { return localWordsFacts(runtime); });
            OnboardingPresenter::LocalWordsFacts facts = co_await reading;
            // Stored back on the main actor once the reading is done. Without a runtime nothing is
            // stored, and the next view request of this step tries again.
            window.localWords = std::move(facts);
        }
    }
    // present() gives nothing while the flow is not shown, and orNull turns that into a JSON null.
    co_return orNull(OnboardingPresenter::present(model, window.localWords));
}

// A request that calls one operation and needs no parameter.
void addPlain(RequestTable& table, std::string name, void (OnboardingModel::*operation)()) {
    table.on(std::move(name)).done([operation](ServerSession& session) {
        (onboardingOf(session.model()).*operation)();
    });
}

// The same for an operation on one store. The store is parsed by the parameter, so the operation
// is not called when the request names none.
void addStoreMove(RequestTable& table, std::string name, void (OnboardingModel::*operation)(Store)) {
    table.on(std::move(name), Params::store("which store?"))
        .done([operation](ServerSession& session, Store store) {
            (onboardingOf(session.model()).*operation)(store);
        });
}

}  // namespace

// Returned by reference: what one request notes here, such as the appeared flag and the local-word
// facts, is still there for the session's next request.
State& state(ServerSession& session) {
    return session.screens.of<State>();
}

void closeLocalWords(ServerSession& session) {
    AppModel& model = session.model();
    // Holding the shared pointer keeps the sheet's model alive past close(), because followUp()
    // still needs it.
    const std::shared_ptr<LocalWordsModel> closed = LocalWordsSheet::untracked(model);
    if (!closed)
        return;
    LocalWordsSheet::close(model);
    LocalWordsSheet::followUp(model, closed);
    OnboardingModel& flow = onboardingOf(model);
    // The sheet can also be closed while the flow is not shown; then there is no step to refresh.
    if (!flow.isShown())
        return;
    // Emptying the facts is what makes appearThenView read them again, as it does so only while
    // none are held.
    state(session).localWords.reset();
    flow.prepare(OnboardingStep::measure);
}

void add(ServerTables& tables) {
    // The flow decides from the launch-time state whether it is shown, so that state is read before
    // the first request.
    tables.beforeLaunch = [](AppModel& model) {
        // Without a runtime the flow is told so with a null database. The result is returned, not
        // dropped, so that the launch can wait for it.
        return onboardingOf(model).noteData(runtimeOf(model) ? runtimeOf(model)->db : nullptr);
    };
    using namespace Params;
    RequestTable table(tables.methods);
    // Awaited, unlike the requests below, because the answer may depend on work that suspends.
    table.on("onboarding").answersView("onboarding").awaited([](ServerSession& session) {
        return appearThenView(session);
    });

    addPlain(table, "onboardingPrimary", &OnboardingModel::primary);
    addPlain(table, "onboardingBack", &OnboardingModel::back);
    addPlain(table, "onboardingLater", &OnboardingModel::setUpLater);
    addPlain(table, "onboardingAddSuggested", &OnboardingModel::addSuggested);
    addPlain(table, "onboardingKeepSuggested", &OnboardingModel::keepSuggested);
    addPlain(table, "onboardingAddAllCountries", &OnboardingModel::addAllCountries);
    addPlain(table, "onboardingChooseForMe", &OnboardingModel::chooseForMe);
    addPlain(table, "showIntroduction", &OnboardingModel::showAgain);

    table.on("onboardingSearch", text("query", "what?"))
        .done([](ServerSession& session, const std::string& query) {
            OnboardingModel& flow = onboardingOf(session.model());
            // search() takes no argument and works from the model's field, so the text has to be
            // set first.
            flow.query = query;
            flow.search();
        });
    table.on("onboardingSearchCountry", storefront("which?"))
        .done([](ServerSession& session, const std::string& country) {
            onboardingOf(session.model()).searchCountry = country;
        });
    table.on("onboardingCountry", storefront("which?"), maybeText("way"))
        .done([](ServerSession& session, const std::string& country, const std::optional<std::string>& way) {
            OnboardingModel& flow = onboardingOf(session.model());
            // Any other value of "way", or none, adds the country; a misspelt "remove" would
            // therefore add it.
            if (way == "remove")
                flow.removeCountry(country);
            else
                flow.addCountry(country);
        });
    table.on("onboardingKeyword", candidate())
        .done([](ServerSession& session, const KeywordCandidate& named) {
            onboardingOf(session.model()).toggle(named);
        });
    table.on("onboardingRivalSearch", text("query", "what?"))
        .done([](ServerSession& session, const std::string& query) {
            OnboardingModel& flow = onboardingOf(session.model());
            flow.rivalQuery = query;
            flow.searchRival();
        });
    table
        .on("onboardingFollow", namedApp([](const OnboardingModel& model, Store store) {
                // The rows come before the rival results, so an app in both is taken from its
                // competitor row.
                std::vector<FoundApp> apps;
                for (const OnboardingModel::CompetitorRow& row : model.competitorRows(store))
                    apps.push_back(row.app);
                const std::vector<FoundApp> rivals = model.rivalResults(store);
                apps.insert(apps.end(), rivals.begin(), rivals.end());
                return apps;
            }))
        .done([](ServerSession& session, const FoundApp& app) {
            onboardingOf(session.model()).toggleCompetitor(app);
        });
    table
        .on("onboardingMine",
            namedApp([](const OnboardingModel& model, Store store) { return model.results(store); }))
        .done([](ServerSession& session, const FoundApp& app) {
            onboardingOf(session.model()).toggleMine(app);
        });
    addStoreMove(table, "onboardingShowMore", &OnboardingModel::showMore);
    addStoreMove(table, "onboardingShowLess", &OnboardingModel::showLess);

    // The view built here is thrown away. Building it reads the observed fields the page depends
    // on, which is how the change watch learns what to follow; the session's facts are not part of
    // the model, so none are passed.
    tables.reads.set(WatchedRead::onboarding, [](ServerSession& session) {
        OnboardingPresenter::present(session.model(), std::nullopt);
    });
}

}  // namespace quorvel::OnboardingRequests
