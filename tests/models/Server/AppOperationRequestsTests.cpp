// The launch plan's link of an app not out yet, through the session.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Strings/Devices.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelModels/AppModel/PageReads.h"
#include "QuorvelModels/AppModel/Product.h"
#include "support/LiveServerTest.h"
#include "support/MainAwait.h"
#include "support/RecordBuilders.h"
#include "support/ScopedVariable.h"
#include "support/ScriptedTransport.h"
#include "support/ServerRig.h"
#include "support/TempFolder.h"
#include "support/Values.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// Sends linkDraft request lines to a live server session and compares both the answers and the
// store ids left in the database. The set-up follows two unreleased apps and opens the launch plan
// on the first, so the second can stand in as the wrong app. One test takes away the text or the
// matching plan and expects the same error each time; the other sends a bad link and then a good
// one.
class LinkDraftRequest : public LiveServerTest {
  protected:
    LinkDraftRequest() : LiveServerTest("keldra-linkdraft") {}
    TrackedApp draft, other;

    void SetUp() override {
        LiveServerTest::SetUp();
        ModelHandle model = rig.handle();
        QuorvelDatabase& db = *model.runtime()->db;
        draft = followApp(db, Store::appStore, "draft-0a1b2c3d", "Soon", true);
        StoreAppStore::setUnreleased(db, *draft.id, true);
        other = followApp(db, Store::appStore, "draft-99999999", "Later", true);
        StoreAppStore::setUnreleased(db, *other.id, true);
        ASSERT_TRUE(awaitOnMain(rig.queue, model.refresh()));
        // Products are there to search only after the refresh. The draft's product is made the
        // current one before the page opens, so that the plan is the draft's.
        for (const Product& product : model.products.untracked())
            if (product.ios && product.ios->id == draft.id)
                model.lastProductID = product.id;
        model.page = Page::launchPlan();
        rig.serve();
        // Drops what the set-up wrote, so that a test starts with no earlier lines.
        rig.clear();
    }
    // The answer to the request line, without its id.
    JSON answer(const std::string& line) { return rig.answer(line); }
    // Reads the database rather than the model's products, so it sees what a request really
    // stored. An app no longer there gives "(gone)", which fails a comparison with an id.
    std::string storeIDOf(const TrackedApp& app) {
        for (const TrackedApp& one : rig.handle().runtime()->db->apps())
            if (one.id == app.id)
                return one.storeID;
        return "(gone)";
    }
};

TEST_F(LinkDraftRequest, RefusesWithoutTheTextOrThePlanOfTheCurrentApp) {
    PageReads& reads = rig.handle().reads();
    ASSERT_TRUE(reads.launchPlan.untracked());
    ASSERT_EQ(reads.launchPlan.untracked()->app.id, draft.id);
    const JSON which = JSON::parse(R"({"error":"linkDraft: which app?"})");

    EXPECT_EQ(answer(R"({"id":1,"method":"linkDraft"})"), which);
    // A JSON number is not taken as text: 12345 is refused just as a missing text is.
    EXPECT_EQ(answer(R"({"id":2,"method":"linkDraft","params":{"text":12345}})"), which);
    // A plan of an app that is not the current product's.
    LaunchPlanModel elsewhere = *reads.launchPlan.untracked();
    // Only the copied plan changes apps; the current product is still the draft's, so the two
    // disagree.
    elsewhere.app = other;
    reads.launchPlan = elsewhere;
    EXPECT_EQ(answer(R"({"id":3,"method":"linkDraft","params":{"text":"1234567890"}})"), which);
    // No plan loaded.
    reads.launchPlan = std::nullopt;
    EXPECT_EQ(answer(R"({"id":4,"method":"linkDraft","params":{"text":"1234567890"}})"), which);

    // Neither the current product's app nor the one put into the plan was written by the refused
    // requests.
    EXPECT_EQ(storeIDOf(draft), "draft-0a1b2c3d");
    EXPECT_EQ(storeIDOf(other), "draft-99999999");
}

TEST_F(LinkDraftRequest, LinksThePlansAppAndAnswersTheOutcome) {
    JSON refused = JSON::object();
    refused["text"] = Strings::Notice::pasteALink();
    // Text that is no link still gets a result, with succeeded false, unlike the error for a
    // missing text.
    refused["succeeded"] = false;
    EXPECT_EQ(answer(R"({"id":1,"method":"linkDraft","params":{"text":"not a link"}})"),
              JSON({{"result", refused}}));

    JSON linked = JSON::object();
    linked["text"] = Strings::Devices::linked("Soon", "1234567890");
    linked["succeeded"] = true;
    // The same draft is still open to linking after the refusal. The number is taken from the
    // link's last part without its "id": "id1234567890" is stored as "1234567890".
    EXPECT_EQ(
        answer(
            R"({"id":2,"method":"linkDraft","params":{"text":"https://apps.apple.com/app/id1234567890"}})"),
        JSON({{"result", linked}}));
    EXPECT_EQ(storeIDOf(draft), "1234567890");
}

}  // namespace
