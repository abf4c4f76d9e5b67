// A proposal asked through the app model's proposer of the real AI service client, over curl, against
// a stand-in of the maker's service on 127.0.0.1: the first answer breaks a rule, the one repair fixes
// it, and the repaired proposal is what is stored, shown and read back on the next opening.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "QuorvelCore/AI/AIServiceClient.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/ProposalStore.h"
#include "QuorvelCore/Runtime/ProposalAIs.h"
#include "QuorvelCore/Secrets/Keychain.h"
#include "QuorvelCore/Strings/AIService.h"
#include "QuorvelCore/Strings/Proposer.h"
#include "support/LocalHTTPServer.h"
#include "support/LoopbackTransport.h"
#include "support/ModelHandle.h"
#include "support/ProposerRig.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"
#include "support/Values.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

const std::string brokenKeywords = "collage,collages,portrait";
const std::string cleanKeywords =
    "collage,portrait,montage,cadre,album,selfie,visage,beaute,lumiere,ombre,nuit,couleur,effet,flou";

std::string answerWith(const std::string& keywords) {
    JSON answer = parseJSON(cleanAnswer());
    answer["keywords"] = keywords;
    return writeJSON(answer);
}

// The maker's service: answers each proposal request with the next scripted text, keeping what it was sent.
struct StandInService {
    std::mutex mutex;
    std::vector<std::string> texts;
    std::vector<httplib::Request> asked;

    LocalHTTPServer server{[this](httplib::Server& routes, LocalHTTPServer&) {
        routes.Post(std::string(AIServiceClient::path), [this](const httplib::Request& request,
                                                               httplib::Response& response) {
            std::lock_guard lock(mutex);
            asked.push_back(request);
            if (asked.size() > texts.size()) {
                response.status = 500;
                return;
            }
            const JSON body{
                {"text", texts[asked.size() - 1]},
                {"usage", {{"input", 100}, {"output", 20}, {"cache_write", 5}, {"cache_read", 1}}},
                {"remaining", 8 - static_cast<int64_t>(asked.size())},
                {"resets_at", "2099-01-01T00:00:00Z"}};
            response.set_content(writeJSON(body), "application/json");
        });
    }};
};

class ProposerService : public ::testing::Test {
  protected:
    ProposerService() {
        Keychain::set("secret-token", RuntimeSettings::backupTokenAccount);
        ProposerModel& proposer = rig.rig.handle().proposer();
        proposer.services = rig.services();
        const Runtime runtime = *rig.rig.handle().runtime();
        proposer.services.ai = [this,
                                runtime](std::function<void(double)> onWait) -> std::shared_ptr<ProposalAI> {
            return ProposalAIs::service(runtime, transport, std::string(64, 'a'), std::move(onWait));
        };
    }

    // The secret store of this test only, away from the user's.
    TempFolder homes_{"keldra-proposer-service"};
    ScopedVariable home_{"HOME", (homes_.path() / "home").string()};
    ScopedVariable config_{"XDG_CONFIG_HOME", (homes_.path() / "config").string()};
    ScopedVariable data_{"XDG_DATA_HOME", (homes_.path() / "data").string()};

    ProposerRig rig;
    StandInService service;
    std::shared_ptr<LoopbackTransport> transport = std::make_shared<LoopbackTransport>(service.server);
};

}  // namespace

TEST_F(ProposerService, ABrokenFirstAnswerIsRepairedOnceStoredAndReadBackWhole) {
    service.texts = {answerWith(brokenKeywords), answerWith(cleanKeywords)};
    ProposerModel& proposer = rig.rig.handle().proposer();
    rig.run(proposer.show(rig.app, false));
    rig.run(proposer.propose(false));

    ASSERT_EQ(service.asked.size(), 2u);
    for (const httplib::Request& request : service.asked)
        EXPECT_EQ(request.get_header_value("Authorization"), "Bearer secret-token");
    const std::string repair = parseJSON(service.asked[1].body).at("user").get<std::string>();
    EXPECT_NE(repair.find("Ta proposition précédente : {\"keywords\":\"" + brokenKeywords + "\""),
              std::string::npos);
    EXPECT_NE(repair.find("« collages » est le pluriel de « collage »"), std::string::npos);

    ASSERT_TRUE(proposer.proposal.untracked());
    const Proposal shown = *proposer.proposal.untracked();
    ASSERT_TRUE(shown.id);
    EXPECT_EQ(shown.appID, *rig.app.id);
    EXPECT_EQ(shown.store, Store::appStore);
    EXPECT_EQ(shown.locale, "fr-FR");
    EXPECT_EQ(shown.model, AIServiceClient::sourceName);
    EXPECT_EQ(shown.facts, rig.facts);
    EXPECT_EQ(shown.factsHash, rig.facts.hash());
    EXPECT_EQ(shown.text, (ListingText{Store::appStore,
                                       {{ListingSlot::name, "Snap Photo"},
                                        {ListingSlot::subtitle, "Retouche et filtres"},
                                        {ListingSlot::keywords, cleanKeywords}}}));
    EXPECT_EQ(shown.targets, (std::vector<ProposalTarget>{{"photo", 11, "rang 3"}}));
    EXPECT_EQ(shown.why, std::vector<std::string>{"Le nom garde photo."});
    EXPECT_EQ(shown.findings, std::vector<RuleFinding>{});
    EXPECT_TRUE(shown.repaired);
    EXPECT_FALSE(shown.servedByFallback);
    EXPECT_EQ(shown.usage, (AIUsage{200, 40, 10, 2}));
    EXPECT_FALSE(shown.preparedAt);
    EXPECT_EQ(proposer.phase.untracked(), ProposerModel::Phase::idle());
    EXPECT_EQ(proposer.quota.untracked(), (AIQuota{6, testvalues::at("2099-01-01 00:00:00.000")}));

    // Only the repaired proposal is kept, with every field as shown.
    const std::vector<Proposal> stored = ProposalStore::all(rig.rig.db(), *rig.app.id);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0], shown);

    // The next opening reads it back and asks nothing.
    rig.run(proposer.show(std::nullopt, false));
    EXPECT_FALSE(proposer.proposal.untracked());
    rig.run(proposer.show(rig.app, false));
    EXPECT_EQ(proposer.proposal.untracked(), shown);
    EXPECT_FALSE(proposer.isStale());
    EXPECT_EQ(service.asked.size(), 2u);
}

// With no token stored the ask fails before anything is gathered for it: the keyword field is not
// read, the stores are not searched, nothing reaches the service, and the page never shows it asking.
TEST_F(ProposerService, NoTokenIsSaidBeforeAnythingIsGathered) {
    Keychain::remove(RuntimeSettings::backupTokenAccount);
    ProposerModel& proposer = rig.rig.handle().proposer();
    int keywordReads = 0;
    proposer.services.keepWords = [&keywordReads](const TrackedApp&, const std::string&) {
        ++keywordReads;
        return KeepWords{};
    };
    rig.search->onSuggestions("photo", std::vector<std::string>{"photo montage"});
    rig.run(proposer.show(rig.app, false));
    rig.run(proposer.propose(false));

    EXPECT_EQ(proposer.phase.untracked(),
              ProposerModel::Phase::failed(Strings::Proposer::failed(Strings::AIService::notConnected())));
    EXPECT_FALSE(proposer.askingNow);
    EXPECT_EQ(keywordReads, 0);
    EXPECT_TRUE(rig.search->calls().empty());
    EXPECT_TRUE(service.asked.empty());
}
