#include "QuorvelCore/Runtime/ProposalAIs.h"

#include "QuorvelCore/AI/AIServiceClient.h"
#include "QuorvelCore/Base/MachineCode.h"
#include "QuorvelCore/Base/Version.h"
#include "QuorvelCore/Database/AIQuotaStore.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Secrets/ServiceToken.h"

namespace quorvel::ProposalAIs {

std::shared_ptr<ProposalAI> live(const Runtime& runtime, std::function<void(double)> onWait) {
    return service(runtime, runtime.transports(requestTimeout, resourceTimeout), MachineCode::current(),
                   std::move(onWait));
}

std::shared_ptr<AIServiceClient> service(const Runtime& runtime, std::shared_ptr<HTTPTransport> transport,
                                         std::optional<std::string> machine,
                                         std::function<void(double)> onWait) {
    std::shared_ptr<QuorvelDatabase> db = runtime.db;
    // The runtime's clock, so that the warm-up waits run on the tests' virtual one.
    auto client = std::make_shared<AIServiceClient>(
        serviceToken, std::move(machine), std::move(transport), runtime.sleeper, Quorvel::version,
        Quorvel::userAgent(), [db](const AIQuota& quota) { AIQuotaStore::remember(*db, quota); },
        std::move(onWait));
    // A missing token is told at once, before the screen gathers anything for the ask.
    client->checkConnected();
    return client;
}

}  // namespace quorvel::ProposalAIs
