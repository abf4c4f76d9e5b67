// The store history page's web-archive requests through the session.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "support/ModelHandle.h"
#include "support/ServerRig.h"

using namespace quorvel;
using namespace quorvel::testing;

TEST(ArchiveRequests, ReadAndStopAnswerDoneAtOnce) {
    // Without a database no reading starts; both are still answered, with no failure text.
    ServerRig rig;
    rig.start();
    rig.handle(R"({"id":1,"method":"archiveRead"})");
    rig.handle(R"({"id":2,"method":"archiveStop","params":{"ignored":true}})");
    rig.serve();
    const std::vector<JSON> messages = rig.messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0], JSON::parse(R"({"id":1,"result":{"done":true}})"));
    EXPECT_EQ(messages[1], JSON::parse(R"({"id":2,"result":{"done":true}})"));
    EXPECT_FALSE(rig.handle().archiveReading.untracked());
}
