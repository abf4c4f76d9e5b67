// The "apps" request: null off the apps page, the view of the session's apps state on it, and a
// change event once something the view showed changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/AppModel/ActionOutcome.h"
#include "QuorvelModels/AppModel/Page.h"
#include "QuorvelModels/Apps/AppsRequests.h"
#include "QuorvelModels/Apps/AppsState.h"
#include "support/ServerRig.h"

using namespace quorvel;
using quorvel::testing::ServerRig;

// Sends request lines to a session through the rig and checks the JSON it writes back. The apps
// state is reached through AppsRequests::state and changed in place, so the tests play the part of
// the code behind the page. One test compares the replies on two pages; the other starts watching
// for changes, clears the output and looks for the event.
TEST(AppsViewRequest, NullOffTheAppsPageAndTheStatesViewOnIt) {
    ServerRig rig;
    rig.start();
    rig.handle().page = Page::settings();
    rig.handle(R"({"id":1,"method":"apps"})");
    rig.handle().page = Page::apps();
    AppsRequests::state(*rig.session).draftMessage = ActionOutcome{"Lumen added.", true};
    rig.handle(R"({"id":2,"method":"apps"})");

    const std::vector<JSON> messages = rig.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(writeJSON(messages[0]), R"({"id":1,"result":null})");
    const JSON& view = messages[1]["result"];
    EXPECT_EQ(view["title"], "Apps and Keywords");
    EXPECT_EQ(writeJSON(view["notOut"]["message"]), R"({"text":"Lumen added.","succeeded":true})");
}

TEST(AppsViewRequest, AChangeToTheShownStateRaisesAChangeEvent) {
    ServerRig rig;
    rig.start();
    rig.handle().page = Page::apps();
    rig.serve();
    rig.session->watchChanges();
    rig.serve();
    // What was written up to here is dropped, so the single line compared below can only come from
    // the tracking change.
    rig.clear();
    AppsRequests::state(*rig.session).tracking = true;
    rig.serve();
    EXPECT_EQ(rig.lines(), (std::vector<std::string>{"{\"event\":\"changed\"}\n"}));
}
