/*
 * Builds the proposer's set of outside calls from the runtime, as closures that can be kept after
 * the runtime reference is gone. Console calls share one recipe: each makes a new client from the
 * key or account it is given, a new transport and the shared sleeper. Planning and applying are
 * therefore separate calls joined only by the plan and credentials the caller carries from one to
 * the other.
 */
#include "QuorvelModels/Proposer/ProposerServices.h"

#include "QuorvelCore/AI/ProposalAI.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/DeveloperAccounts/ASCAccounts.h"
#include "QuorvelCore/Listings/FactsBuilder.h"
#include "QuorvelCore/Listings/LongDescription.h"
#include "QuorvelCore/ReadModels/FactsBuilder+Pack.h"
#include "QuorvelCore/Runtime/Connectivity.h"
#include "QuorvelCore/Runtime/ProposalAIs.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Search/LiveSearchService.h"
#include "QuorvelCore/Secrets/KeychainStore.h"
#include "QuorvelCore/Web/CurlTransport.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelCore/Web/Sleeper.h"

namespace quorvel {

namespace {

// The console clients' request time-out, in seconds.
constexpr double consoleTimeout = 60;

}  // namespace

ProposerServices ProposerServices::live(const Runtime& runtime) {
    ProposerServices services;
    // These members are copied into locals so the closures below hold their own copies; capturing
    // the runtime parameter by reference would leave them dangling once live returns.
    const std::shared_ptr<QuorvelDatabase> db = runtime.db;
    const TransportMaker transports = runtime.transports;
    const std::shared_ptr<Sleeper> sleeper = runtime.sleeper;
    // Called for each client rather than once, with both the request and the resource time-out
    // derived from the same 60 seconds.
    auto transport = [transports] {
        return transports(consoleTimeout, CurlTransport::defaultResourceTimeout(consoleTimeout));
    };
    // Shared by keepWords and the appStoreKey service, so both find the key the same way. The
    // lookup runs on each call, and the captured db keeps the raw pointer passed here valid.
    auto appStoreKey = [db, transport](const TrackedApp& app) {
        return ASCAccounts(std::make_shared<KeychainStore>()).credentials(app.storeID, db.get(), transport());
    };

    services.pack = [](const QuorvelDatabase& database, const TrackedApp& app,
                       const ProposalLanguage& language, Day today) {
        return FactsBuilder::pack(database, app, language.countries, language.locale, today);
    };
    // Copies the whole runtime, since the client is only made when the proposer asks for it.
    services.ai = [runtime](std::function<void(double)> onWait) {
        return ProposalAIs::live(runtime, std::move(onWait));
    };
    services.keepWords = [appStoreKey, transport, sleeper](const TrackedApp& app, const std::string& locale) {
        // The key lookup and the field reading are handed over as functions, so resolve decides
        // whether and when each runs. They capture this call's locals by reference and must not be
        // kept past its return.
        return KeepWords::resolve([&] { return appStoreKey(app); },
                                  [&](const ASCCredentials& key) {
                                      return AppStoreConnectClient(key, transport(), sleeper)
                                          .reading(app.storeID, locale, app.store);
                                  });
    };
    // One checker supplies both the searches and the fetcher for descriptions, so the two use the
    // same stack.
    const Runtime::Checker checker = runtime.checker();
    services.search = checker.search;
    // The pack is filled in place, so it has to be built by the pack service first.
    services.description = [db, fetcher = checker.fetcher](FactsPack& pack, const TrackedApp& app) {
        LongDescription::read(pack, app, *db, *fetcher);
    };
    services.online = [transports] { return Connectivity::online(transports); };
    services.appStoreKey = appStoreKey;
    services.appStorePlan = [transport, sleeper](const ASCCredentials& key, const Proposal& proposal,
                                                 const std::string& appID) {
        return AppStoreConnectClient(key, transport(), sleeper).plan(proposal, appID);
    };
    // Takes the finished plan and no proposal, so a proposal edited after planning doesn't alter
    // what is sent.
    services.appStoreApply = [transport, sleeper](const ASCCredentials& key,
                                                  const AppStoreConnectClient::PreparePlan& plan) {
        return AppStoreConnectClient(key, transport(), sleeper).apply(plan);
    };
    // Loaded on each call and not kept here, unlike the db and sleeper captured above.
    services.playAccount = [] { return PlayServiceAccount::load(PlayServiceAccount::account); };
    services.playPlan = [transport, sleeper](const PlayServiceAccount& account, const Proposal& proposal,
                                             const std::string& packageName) {
        return GooglePlayPublisher(account, transport(), sleeper).plan(proposal, packageName);
    };
    services.playApply = [transport, sleeper](const PlayServiceAccount& account,
                                              const GooglePlayPublisher::PlayPreparePlan& plan) {
        return GooglePlayPublisher(account, transport(), sleeper).apply(plan);
    };
    return services;
}

}  // namespace quorvel
