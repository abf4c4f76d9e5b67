// The listing proposer's requests in a session: the view opens the current product's app once per
// app and page visit, and the parameters of the tab and freeze requests are checked.
#include <gtest/gtest.h>

#include <filesystem>

#include "QuorvelCore/AI/PlanChecks.h"
#include "QuorvelCore/Strings/Plan.h"
#include "QuorvelModels/Proposer/ProposerModel.h"
#include "QuorvelModels/Proposer/ProposerRequests.h"
#include "support/AppModelRig.h"
#include "support/Eventually.h"
#include "support/FileText.h"
#include "support/ModelHandle.h"
#include "support/ScopedVariable.h"
#include "support/ServerRig.h"
#include "support/TempFolder.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// A started session on the proposer page, with one product that holds one app, so that a test can
// send its first request line at once. The tests set the page or the proposal by writing to the
// rig's handle, then check both the JSON answer and the model's state.
struct ProposerRequestsTest : ::testing::Test {
    ServerRig rig;
    // The id 7 is given by hand, since no database is there to assign one. The same value serves
    // as the product's app and as the expected app in the checks.
    TrackedApp app{7, Store::appStore, "123", "Snap", true, std::nullopt};

    void SetUp() override {
        rig.start();
        rig.handle().products = {product("Snap", true, {app})};
        rig.handle().page = Page::proposer();
    }
    JSON answer(const std::string& line) { return rig.answer(line); }
};

}  // namespace

TEST_F(ProposerRequestsTest, TheViewOpensTheCurrentAppOncePerVisit) {
    // The request itself opens the app: nothing else in the test tells the proposer which one to
    // show.
    const JSON first = answer(R"({"id":1,"method":"proposer"})");
    ASSERT_TRUE(quorvel::ProposerRequests::state(*rig.session).shown);
    EXPECT_EQ(quorvel::ProposerRequests::state(*rig.session).shown->first, app);
    // The visit is noted in the session state by the time the answer is back. The proposer model
    // is checked only once the main queue has settled, as the opening runs there.
    settleOnMain(rig.queue);
    EXPECT_EQ(rig.handle().proposer().app.untracked(), app);
    // Without a database the languages are never read: the page stays in its reading state.
    EXPECT_EQ(answer(R"({"id":2,"method":"proposer"})")["result"]["loading"], true);
    EXPECT_EQ(first["result"]["eyebrow"], "App Store \u00B7 Snap");

    // Off the proposer page the request answers with a null result and forgets the shown app, so
    // that a return to the page counts as a new visit.
    rig.handle().page = Page::apps();
    EXPECT_EQ(answer(R"({"id":3,"method":"proposer"})"), JSON({{"result", nullptr}}));
    EXPECT_FALSE(quorvel::ProposerRequests::state(*rig.session).shown);
}

TEST_F(ProposerRequestsTest, ATabOrAFieldThatIsNotOneFails) {
    // One expected object serves all three requests, because the answers compared here carry no
    // request id.
    const JSON language = JSON::parse(R"({"error":"proposerLanguage: which?"})");
    EXPECT_EQ(answer(R"({"id":1,"method":"proposerLanguage"})"), language);
    EXPECT_EQ(answer(R"({"id":2,"method":"proposerLanguage","params":{"index":0}})"),
              language);  // no tab yet
    // A negative index has to be refused as well: a check against the upper bound alone would let
    // it through.
    EXPECT_EQ(answer(R"({"id":3,"method":"proposerLanguage","params":{"index":-1}})"), language);

    const JSON freeze = JSON::parse(R"({"error":"proposerFreeze: which?"})");
    // Slot names are case-sensitive, so "Name" is no slot.
    EXPECT_EQ(answer(R"({"id":4,"method":"proposerFreeze","params":{"slot":"Name","on":true}})"), freeze);
    // The text "true" is not the boolean true and is not converted.
    EXPECT_EQ(answer(R"({"id":5,"method":"proposerFreeze","params":{"slot":"name","on":"true"}})"), freeze);
    EXPECT_EQ(answer(R"({"id":6,"method":"proposerFreeze","params":{"slot":"name","on":true}})"),
              JSON({{"result", JSON{{"done", true}}}}));
    // Only the last request froze something. Had either refused one reached the model, the set
    // could differ.
    EXPECT_EQ(rig.handle().proposer().frozen.untracked(), (std::set<ListingSlot>{ListingSlot::name}));
}

TEST_F(ProposerRequestsTest, TheBriefCounterAndCopyingWithoutAProposal) {
    // The text is counted once trimmed: " Un carnet " has 11 characters, and 9 without its outer
    // spaces.
    EXPECT_EQ(
        answer(R"({"id":1,"method":"briefCount","params":{"text":" Un carnet "}})"),
        JSON({{"result", JSON{{"length", 9}, {"count", "9/500"}, {"over", false}, {"changed", true}}}}));
    // With nothing to copy the request still answers done and is not an error.
    EXPECT_EQ(answer(R"({"id":2,"method":"copyListing"})"), JSON({{"result", JSON{{"done", true}}}}));
}

// With a proposal, the listing goes to the clipboard program, or the failure says none is installed.
TEST_F(ProposerRequestsTest, CopyingTheListingSaysWhetherItCouldBeCopied) {
    Proposal proposal;
    proposal.store = Store::appStore;
    proposal.text = ListingText{Store::appStore, {{ListingSlot::name, "Snap Photo"}}};
    rig.handle().proposer().proposal = proposal;
    TempFolder folder;
    const std::filesystem::path bin = folder.path() / "bin";
    std::filesystem::create_directories(bin);
    {
        // PATH holds just the empty folder, so no clipboard program is found even on a machine
        // that has one. The inner block ends this setting before the second half sets its own.
        ScopedVariable path{"PATH", bin.string()};
        // The answer is the same whether the copy worked or not. The outcome is told through the
        // model's failure and notice instead.
        EXPECT_EQ(answer(R"({"id":1,"method":"copyListing"})"), JSON({{"result", JSON{{"done", true}}}}));
        // It asks the user to install a program: a failure that stays until closed.
        EXPECT_EQ(rig.handle().failure.untracked(), Strings::Plan::notCopied());
        EXPECT_EQ(rig.handle().notice.untracked(), std::nullopt);
    }
    const std::filesystem::path copied = folder.path() / "copied";
    // The script writes to a ".part" file and renames it at the end, so "copied" exists only once
    // it is complete. Without this the wait below could end on a half-written file.
    testfiles::write(bin / "wl-copy", "#!/bin/sh\ncat > '" + copied.string() + ".part' && mv '" +
                                          copied.string() + ".part' '" + copied.string() + "'\n");
    std::filesystem::permissions(bin / "wl-copy", std::filesystem::perms::owner_all);
    // The test's folder comes first, so its wl-copy wins over an installed one. The system folders
    // are needed for the script's own cat and mv.
    ScopedVariable path{"PATH", bin.string() + ":/usr/bin:/bin"};
    EXPECT_EQ(answer(R"({"id":2,"method":"copyListing"})"), JSON({{"result", JSON{{"done", true}}}}));
    EXPECT_EQ(rig.handle().notice.untracked(), Strings::Plan::copied());
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(copied); }));
    EXPECT_EQ(testfiles::text(copied), PlanChecks::copyText(proposal));
}
