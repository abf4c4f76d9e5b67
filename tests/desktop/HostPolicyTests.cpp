#include "desktop/HostPolicy.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(HostPolicy, OnlyTheServerStartsAndOnlyWithoutArguments) {
    EXPECT_FALSE(HostPolicy::refuseStart("binaries/quorvel-server", {}));
    EXPECT_EQ(*HostPolicy::refuseStart("binaries/quorvel-server", {"--debug"}),
              "Keldra starts its server without arguments.");
    EXPECT_EQ(*HostPolicy::refuseStart("binaries/quorvel-agent", {}),
              "Keldra starts no program but its own server, not “binaries/quorvel-agent”.");
    EXPECT_TRUE(HostPolicy::refuseStart("quorvel-server", {}));
    EXPECT_TRUE(HostPolicy::refuseStart("binaries/quorvel-server ", {}));
}

TEST(HostPolicy, ARequestNamesOnlyFilesThatADialogReturned) {
    HostPolicy policy;
    policy.allowPath("/home/me/keywords.csv");
    struct Case {
        const char* line;
        bool refused;
    };
    const Case cases[] = {
        {R"({"id":1,"method":"hello"})", false},
        {R"({"id":1,"method":"exportTable","params":{"path":"/home/me/keywords.csv"}})", false},
        {R"({"id":1,"method":"exportTable","params":{"path":"/home/me/other.csv"}})", true},
        {R"({"id":1,"method":"exportHistory","params":{"app":"x","path":"/etc/passwd"}})", true},
        {R"({"id":1,"method":"importFile","params":{"sourcePath":"/etc/shadow"}})", true},
        {R"({"id":1,"method":"exportTable","params":{"path":7}})", true},
        {R"({"id":1,"method":"exportTable","params":{"path":null}})", false},
        {R"({"id":1,"method":"keyword","params":{"phrase":"path"}})", false},
        {"not json", false},  // the server answers an unreadable line itself
    };
    for (const auto& c : cases)
        EXPECT_EQ(policy.refuseRequest(c.line).has_value(), c.refused) << c.line;
    EXPECT_EQ(*policy.refuseRequest(cases[2].line), "Keldra writes only to a file chosen in its own dialog.");
}

}  // namespace
}  // namespace quorvel
