#pragma once
// What the listing proposer reaches outside itself: the facts pack, the AI, the live keyword field of
// App Store Connect and the two store consoles. The live set builds each from the runtime; tests hand
// scripted ones. Every function may block and is called off the main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "QuorvelCore/AI/ProposalLanguage.h"
#include "QuorvelCore/DeveloperAccounts/ASCCredentials.h"
#include "QuorvelCore/DeveloperAccounts/AppStoreConnectClient.h"
#include "QuorvelCore/GooglePlay/GooglePlayPublisher.h"
#include "QuorvelCore/GooglePlay/PlayServiceAccount.h"
#include "QuorvelCore/Listings/KeepWords.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Listings/FactsPack.h"

namespace quorvel {

class ProposalAI;
class SearchService;
class QuorvelDatabase;
struct Runtime;

struct ProposerServices {
    // The app's facts in one listing language. Throws the database's error.
    std::function<FactsPack(const QuorvelDatabase&, const TrackedApp&, const ProposalLanguage&, Day)> pack;
    // The AI client; onWait is told each warm-up wait. Throws AIError or AINotConnected.
    std::function<std::shared_ptr<ProposalAI>(std::function<void(double)> onWait)> ai;
    // The App Store Connect keyword field of the app in that locale (never throws a failure).
    std::function<KeepWords(const TrackedApp&, const std::string& locale)> keepWords;
    // The store searches of the user's own fetch stack, which the proposer asks for the suggestions
    // and popularity estimates of the app's words; none asks nothing and uses only what is kept.
    std::shared_ptr<const SearchService> search;
    // The description facts of the app's store page put into the pack; never fails.
    std::function<void(FactsPack&, const TrackedApp&)> description;
    // Whether the machine is online, asked before anything of an ask goes out; none: not asked.
    std::function<bool()> online;

    // App Store Connect: the key that reads the app (none when no account sees it), a plan, a write.
    std::function<std::optional<ASCCredentials>(const TrackedApp&)> appStoreKey;
    std::function<AppStoreConnectClient::PreparePlan(const ASCCredentials&, const Proposal&,
                                                     const std::string& appID)>
        appStorePlan;
    std::function<PrepareReport(const ASCCredentials&, const AppStoreConnectClient::PreparePlan&)>
        appStoreApply;

    // The Play Console: the stored service account (none when none is stored), a plan, a write.
    std::function<std::optional<PlayServiceAccount>()> playAccount;
    std::function<GooglePlayPublisher::PlayPreparePlan(const PlayServiceAccount&, const Proposal&,
                                                       const std::string& packageName)>
        playPlan;
    std::function<PlayPrepareReport(const PlayServiceAccount&, const GooglePlayPublisher::PlayPreparePlan&)>
        playApply;

    // Each over the runtime's database, transports, sleeper and clock, the secret store and the
    // separate fetch stack of the user's own searches.
    static ProposerServices live(const Runtime& runtime);
};

}  // namespace quorvel
