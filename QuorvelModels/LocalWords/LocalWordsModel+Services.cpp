/*
 * Builds the services the model runs on: the database, the current day, the AI client and, outside
 * a staged or measured run, the store search. The two functions hold their own copies of the
 * runtime, so they can still be called when the caller's is gone.
 */
#include "QuorvelCore/AI/ProposalAI.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Runtime/ProposalAIs.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Search/LiveSearchService.h"
#include "QuorvelModels/LocalWords/LocalWordsModel.h"

namespace quorvel {

LocalWordsModel::Services LocalWordsModel::Services::live(const Runtime& runtime) {
    Services services;
    services.db = runtime.db;
    services.today = [runtime] { return runtime.today(); };
    // A staged or measured run sends no store requests of its own.
    const std::map<std::string, std::string> environment = Linux::environment();
    if (!environment.contains("QUORVEL_SNAPSHOT") && !environment.contains("QUORVEL_PERF"))
        services.search = runtime.checker().search;
    services.agent = [runtime](std::function<void(double)> onWait) {
        return ProposalAIs::live(runtime, std::move(onWait));
    };
    return services;
}

}  // namespace quorvel
