// The competitors page's and the competitor keywords sheet's requests when what they name is not
// there: each answers its own failure line, or null, and changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "support/ModelHandle.h"
#include "support/ServerRig.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// The method name goes between quotes, but params is spliced in as it stands, so it must itself be
// JSON text. Every request carries id 1, which the expected answers repeat.
JSON ask(ServerRig& rig, const std::string& method, const std::string& params) {
    // Output of an earlier request must go first, or it would be counted with this one's.
    rig.clear();
    rig.handle(R"({"id":1,"method":")" + method + R"(","params":)" + params + "}");
    const std::vector<JSON> messages = rig.messages();
    // One message is the answer itself. With none or several, the rig's lines are returned
    // instead, so the failed comparison prints what was written.
    return messages.size() == 1 ? messages[0] : JSON(rig.lines());
}

// The cases share one rig and run in order, so a request that left something behind could upset a
// later one. Stopping or closing what isn't there still answers done.
TEST(CompetitorsRequests, NothingLoadedNothingOpen) {
    ServerRig rig;
    rig.start();
    const struct {
        std::string method;
        std::string params;
        JSON answer;
    } cases[] = {
        {"competitors", "{}", {{"id", 1}, {"result", nullptr}}},
        {"rivalHistory", "{}", {{"id", 1}, {"error", "rivalHistory: which?"}}},
        {"rivalHistory", R"({"storeID":"7"})", {{"id", 1}, {"result", nullptr}}},
        {"followFound", R"({"storeID":"7"})", {{"id", 1}, {"error", "followFound: which?"}}},
        {"followAll", R"({"which":"top"})", {{"id", 1}, {"error", "followAll: no competitors"}}},
        {"followRival", R"({"storeID":"7"})", {{"id", 1}, {"error", "followRival: which?"}}},
        {"stopFollow", "{}", {{"id", 1}, {"result", {{"done", true}}}}},
        {"theirKeywords", "{}", {{"id", 1}, {"result", nullptr}}},
        {"theirKeywordsOpen", "{}", {{"id", 1}, {"error", "theirKeywordsOpen: which app?"}}},
        {"theirKeywordsOpen", R"({"storeID":"7"})", {{"id", 1}, {"error", "theirKeywordsOpen: which app?"}}},
        {"theirKeywordsClose", "{}", {{"id", 1}, {"result", {{"done", true}}}}},
        {"theirKeywordsCountry",
         R"({"country":"us"})",
         {{"id", 1}, {"error", "theirKeywordsCountry: which?"}}},
        {"theirKeywordsStart", "{}", {{"id", 1}, {"error", "theirKeywordsStart: no sheet"}}},
        {"theirKeywordsStop", "{}", {{"id", 1}, {"error", "theirKeywordsStop: no sheet"}}},
        {"theirKeywordsTrack", R"({"id":"sleep"})", {{"id", 1}, {"error", "theirKeywordsTrack: which?"}}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(ask(rig, each.method, each.params), each.answer) << each.method << " " << each.params;
    // Read after the loop, so after the stopFollow case: the flag stays set although there was no
    // run to stop.
    EXPECT_TRUE(rig.handle().stopsFollowRun.untracked());  // the next run sets it back before it starts
}

}  // namespace
