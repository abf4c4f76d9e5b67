// Writing the shown proposal to the Play Console through the real publisher and curl, against a
// stand-in of Google's token and edits endpoints on 127.0.0.1: asking reads and writes nothing, the
// confirmation writes exactly the plan shown, and a write Google refuses is told and marks nothing.
#include <gtest/gtest.h>

#include <mutex>

#include "QuorvelCore/Database/ProposalStore.h"
#include "QuorvelCore/GooglePlay/PlayError.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelModels/Proposer/ProposerModel.h"
#include "support/LocalHTTPServer.h"
#include "support/LoopbackTransport.h"
#include "support/ProposerRig.h"
#include "support/TestKeys.h"

using namespace quorvel;
using namespace quorvel::testing;
using Preparing = ProposerModel::Preparing;

namespace {

// Runs a proposer model through asking and confirming a Play Console write, with a local server
// answering for both the token and the edits routes. The rig swaps the model's Play services for
// ones that run a real publisher over a loopback transport. That transport records the requests,
// while the console keeps the patch bodies. Each test then compares three things: the ordered
// requests, the model's preparing state and the proposal as stored. Asking has to come before
// confirming, because the confirmation applies the plan that asking left in the model.
const std::string package = "com.example.notes";
const std::string edits = "/androidpublisher/v3/applications/com.example.notes/edits";
// Compared as part of a whole request line, so the order of the two parameters counts as well as
// their values.
const std::string commitQuery = "?changesNotSentForReview=true&changesInReviewBehavior=ERROR_IF_IN_REVIEW";

// Google's side: one edit per request sequence, a listing that a committed patch replaces.
struct FakePlayConsole {
    std::mutex mutex;
    // The title and short description come back as the "before" texts of the plan. No change is
    // proposed for fullDescription, so it must appear neither in the plan nor in the patch.
    std::string listing =
        R"({"language":"en-US","title":"Notes","shortDescription":"Lists.","fullDescription":"Long"})";
    std::vector<std::string> patches;
    // Any value but 200 makes the PATCH route answer with the error body; the other routes do not
    // look at it.
    int patchStatus = 200;
    // Incremented before use, so the first edit is e1 and the second e2. Asking takes e1 and the
    // confirmation e2, which is how the expected paths tell the two apart.
    int editCount = 0;

    // Declared last because its handler uses the members above: they are built before the server
    // and destroyed after it.
    LocalHTTPServer server{[this](httplib::Server& routes, LocalHTTPServer&) {
        auto handle = [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            const std::string& path = request.path;
            if (path == "/token") {
                response.set_content(
                    R"({"access_token":"ya29.local","expires_in":3599,"token_type":"Bearer"})",
                    "application/json");
            } else if (request.method == "POST" && path == edits) {
                response.set_content(R"({"id":"e)" + std::to_string(++editCount) + R"("})",
                                     "application/json");
            } else if (request.method == "GET" && path.ends_with("/listings/en-US")) {
                response.set_content(listing, "application/json");
            } else if (request.method == "PATCH" && path.ends_with("/listings/en-US")) {
                patches.push_back(request.body);
                response.status = patchStatus;
                response.set_content(patchStatus == 200
                                         ? request.body
                                         : R"({"error":{"code":400,"message":"Title is too long."}})",
                                     "application/json");
            } else if (request.method == "POST" && path.ends_with(":commit")) {
                response.set_content(R"({"id":"committed"})", "application/json");
            } else if (request.method == "DELETE") {
                response.status = 204;
            } else {
                // Anything else, such as a listing in another locale, gets a 404 instead of a
                // made-up success.
                response.status = 404;
            }
        };
        routes.Get(R"(/.*)", handle);
        routes.Post(R"(/.*)", handle);
        routes.Patch(R"(/.*)", handle);
        routes.Delete(R"(/.*)", handle);
    }};
};

// Members are initialised in the order written: the transport needs the console's server, and the
// app is followed through the rig. The services set in the constructor capture this, so the object
// must stay where it was built.
struct PlayWriteRig {
    ProposerRig rig;
    FakePlayConsole console;
    std::shared_ptr<LoopbackTransport> transport = std::make_shared<LoopbackTransport>(console.server);
    std::shared_ptr<VirtualSleeper> sleeper = std::make_shared<VirtualSleeper>(Instant{});
    TrackedApp play = rig.rig.follow(Store::googlePlay, package, "Notes", true);
    Proposal shown;

    PlayWriteRig() {
        ProposerServices& services = rig.model->services;
        services.playAccount = [] {
            return std::optional(
                PlayServiceAccount{"publisher@project.iam.gserviceaccount.com", testkeys::rsaKeyPEM()});
        };
        // Planning and applying each build their own publisher, which is why the expected sequence
        // has a token request for each of them.
        services.playPlan = [this](const PlayServiceAccount& account, const Proposal& proposal,
                                   const std::string& packageName) {
            return GooglePlayPublisher(account, transport, sleeper).plan(proposal, packageName);
        };
        services.playApply = [this](const PlayServiceAccount& account,
                                    const GooglePlayPublisher::PlayPreparePlan& plan) {
            return GooglePlayPublisher(account, transport, sleeper).apply(plan);
        };
        Proposal proposal;
        proposal.appID = *play.id;
        proposal.store = Store::googlePlay;
        proposal.locale = "en-US";
        proposal.model = "scripted";
        proposal.text = ListingText{
            Store::googlePlay,
            {{ListingSlot::title, "Notes: Quick Lists"}, {ListingSlot::shortDescription, "Jot it down."}}};
        shown = ProposalStore::save(rig.rig.db(), proposal);
        rig.model->app = play;
        rig.model->proposal = shown;
    }

    // "METHOD path" of every request, in order, the host left out.
    std::vector<std::string> sequence() const {
        std::vector<std::string> lines;
        for (const HTTPRequest& request : transport->asked()) {
            const size_t path = request.url.find('/', request.url.find("://") + 3);
            lines.push_back(request.method + " " + request.url.substr(path));
        }
        return lines;
    }
    std::optional<Proposal> stored() { return ProposalStore::latest(rig.rig.db(), *play.id, "en-US"); }
};

}  // namespace

TEST(ProposerPlayWrite, AskingReadsOnlyAndTheConfirmationWritesThePlanShown) {
    PlayWriteRig rig;
    rig.rig.run(rig.rig.model->askPrepare());
    const Preparing asked = rig.rig.model->preparing.untracked();
    ASSERT_EQ(asked.kind, Preparing::Kind::confirmingPlay);
    // The middle text of each change is what the console served and the last is what the proposal
    // holds, so this checks that the plan was read from the store.
    EXPECT_EQ(asked.playPlan, (GooglePlayPublisher::PlayPreparePlan{
                                  "en-US",
                                  {{ListingSlot::title, "Notes", "Notes: Quick Lists"},
                                   {ListingSlot::shortDescription, "Lists.", "Jot it down."}},
                                  package}));
    const std::vector<std::string> read = {"POST /token", "POST " + edits,
                                           "GET " + edits + "/e1/listings/en-US", "DELETE " + edits + "/e1"};
    EXPECT_EQ(rig.sequence(), read);  // nothing patched, nothing committed

    rig.rig.run(rig.rig.model->confirmPrepare());
    const std::string detail =
        PlayPrepareReport{"en-US", {ListingSlot::title, ListingSlot::shortDescription}}.detail();
    EXPECT_EQ(rig.rig.model->preparing.untracked(), Preparing::done(detail));
    // The transport's record is never cleared, so the expected list is the four requests of asking
    // followed by the four of writing.
    std::vector<std::string> written = read;
    for (const std::string& line :
         std::vector<std::string>{"POST /token", "POST " + edits, "PATCH " + edits + "/e2/listings/en-US",
                                  "POST " + edits + "/e2:commit" + commitQuery})
        written.push_back(line);
    EXPECT_EQ(rig.sequence(), written);
    // The body is compared as text, so key order matters: shortDescription comes first although
    // the plan lists the title first.
    EXPECT_EQ(
        rig.console.patches,
        (std::vector<std::string>{R"({"shortDescription":"Jot it down.","title":"Notes: Quick Lists"})"}));
    ASSERT_TRUE(rig.stored());
    EXPECT_EQ(rig.stored()->preparedDetail, detail);
    EXPECT_EQ(rig.rig.model->proposal.untracked()->preparedDetail, detail);

    // The plan was used once: a second confirmation sends nothing.
    rig.rig.run(rig.rig.model->confirmPrepare());
    EXPECT_EQ(rig.sequence().size(), written.size());
}

TEST(ProposerPlayWrite, AWriteGoogleRefusesIsToldAndNothingIsMarkedPrepared) {
    PlayWriteRig rig;
    // Only the PATCH is refused. Asking still reads the listing and reaches the confirmation, so
    // the failure falls in the write itself.
    rig.console.patchStatus = 400;
    rig.rig.run(rig.rig.model->askPrepare());
    ASSERT_EQ(rig.rig.model->preparing.untracked().kind, Preparing::Kind::confirmingPlay);
    rig.rig.run(rig.rig.model->confirmPrepare());
    EXPECT_EQ(rig.rig.model->preparing.untracked(),
              Preparing::failed(PlayError::rejected("Title is too long.").message()));
    const std::vector<std::string> lines = rig.sequence();
    EXPECT_EQ(lines.back(), "DELETE " + edits + "/e2");  // the edit is dropped, never committed
    for (const std::string& line : lines)
        EXPECT_EQ(line.find(":commit"), std::string::npos) << line;
    // The stored row and the model's copy are checked separately, since either could be marked
    // without the other.
    ASSERT_TRUE(rig.stored());
    EXPECT_FALSE(rig.stored()->preparedAt);
    EXPECT_FALSE(rig.rig.model->proposal.untracked()->preparedAt);
}
