#include "desktop/HostPolicy.h"

#include <gtest/gtest.h>

#include <string>

#include "QuorvelCore/Base/JSON.h"
#include "support/OutsizedJSON.h"

namespace quorvel {
namespace {

using Dialog = HostPolicy::Dialog;
namespace outsized = quorvel::testing::outsized;

constexpr const char* wrote = "Keldra writes only to a file chosen in its own dialog.";
constexpr const char* read = "Keldra reads only a file chosen in its own dialog.";
constexpr const char* split = "Keldra passes its server one whole request at a time.";

std::string exportTo(const std::string& path, int id = 1) {
    return R"({"id":)" + std::to_string(id) + R"(,"method":"exportTable","params":{"path":")" + path +
           "\"}}\n";
}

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
    struct Case {
        const char* text;
        const char* refusal;  // nullptr: let through
    };
    const Case cases[] = {
        {"{\"id\":1,\"method\":\"hello\"}\n", nullptr},
        {" {\"id\":1,\"method\":\"hello\",\"params\":{}} \n", nullptr},
        {"{\"id\":1,\"method\":\"exportTable\",\"params\":{\"path\":\"/home/me/keywords.csv\"}}\n", nullptr},
        {"{\"id\":1,\"method\":\"exportTable\",\"params\":{\"path\":\"/home/me/other.csv\"}}\n", wrote},
        {"{\"id\":1,\"method\":\"exportHistory\",\"params\":{\"app\":\"x\",\"path\":\"/etc/passwd\"}}\n",
         wrote},
        {"{\"id\":1,\"method\":\"importFile\",\"params\":{\"sourcePath\":\"/etc/shadow\"}}\n", read},
        {"{\"id\":1,\"method\":\"exportTable\",\"params\":{\"path\":7}}\n", wrote},
        {"{\"id\":1,\"method\":\"exportTable\",\"params\":{\"path\":null}}\n", nullptr},
        {"{\"id\":1,\"method\":\"keyword\",\"params\":{\"phrase\":\"path\"}}\n", nullptr},
    };
    for (const auto& c : cases) {
        HostPolicy policy;
        policy.allowPath("/home/me/keywords.csv", Dialog::save);
        const std::optional<std::string> refusal = policy.admit(c.text);
        if (c.refusal)
            EXPECT_EQ(refusal.value_or("let through"), c.refusal) << c.text;
        else
            EXPECT_EQ(refusal, std::nullopt) << c.text;
    }
}

// The server takes each line feed as the end of a request, so anything but one whole request and
// one line feed per write could carry a request the check never read as such.
TEST(HostPolicy, AWriteIsExactlyOneRequestAndOneLineFeed) {
    const char* cases[] = {
        // two requests in one write, the second naming a file no dialog returned
        "{\"id\":1,\"method\":\"hello\"}\n{\"id\":2,\"method\":\"exportTable\",\"params\":{\"path\":\"/home/"
        "u/.bashrc\"}}\n",
        // one request split over two writes: neither half is a request
        "{\"id\":2,\"method\":\"exportTable\",",
        "\"params\":{\"path\":\"/home/u/.bashrc\"}}\n",
        // junk, then a request
        "x\n{\"id\":2,\"method\":\"hello\"}\n",
        // a request with no line feed, or with a second line end
        "{\"id\":1,\"method\":\"hello\"}",
        "{\"id\":1,\"method\":\"hello\"}\r\n",
        "{\"id\":1,\"method\":\"hello\"}\n\n",
        "{\"id\":1,\n\"method\":\"hello\"}\n",
        // no object at all
        "not json\n",
        "[1]\n",
        "\n",
        "",
    };
    for (const char* text : cases) {
        HostPolicy policy;
        EXPECT_EQ(policy.admit(text).value_or("let through"), split) << text;
    }
}

// A line nested too deep or with too many names reads as no request, as the server reads it, even
// when its file was chosen in a dialog; the page's answer for it holds no copy of what it sent. One
// just within both limits goes through.
TEST(HostPolicy, ALineNestedTooDeepOrTooWideIsNoRequest) {
    const std::string deep = outsized::arrays(100'000);
    const std::string export_ = R"({"id":1,"method":"exportTable","params":{"path":"/home/me/keywords.csv")";
    const std::string refused[] = {
        export_ + R"(,"x":)" + deep + "}}\n",
        export_ + R"(,"x":)" + outsized::objects(100'000) + "}}\n",
        R"({"id":)" + deep +
            R"(,"method":"exportTable","params":{"path":"/home/me/keywords.csv"}})"
            "\n",
        R"({"id":1,"method":"hello","params":{"x":)" + deep +
            R"(,"y":1}})"
            "\n",
        export_ + R"(,"x":)" + outsized::arrays(maxJSONDepth - 1) + "}}\n",
        R"({"id":1,"method":"hello","params":)" + outsized::names(100'000) + "}\n",
    };
    for (const std::string& text : refused) {
        HostPolicy policy;
        policy.allowPath("/home/me/keywords.csv", Dialog::save);
        EXPECT_EQ(policy.admit(text).value_or("let through"), split) << text.substr(0, 80);
        EXPECT_EQ(HostPolicy::refusedAnswer(text, split), R"({"error":")" + std::string(split) + "\"}");
    }

    HostPolicy policy;
    policy.allowPath("/home/me/keywords.csv", Dialog::save);
    EXPECT_EQ(policy.admit(export_ + R"(,"x":)" + outsized::arrays(maxJSONDepth - 2) + "}}\n"), std::nullopt);
    EXPECT_EQ(policy.admit(R"({"id":2,"method":"hello","params":)" + outsized::names(100) + "}\n"),
              std::nullopt);
}

TEST(HostPolicy, ARefusedWriteIsAnsweredUnderItsIdWhenItHasOne) {
    EXPECT_EQ(HostPolicy::refusedAnswer(exportTo("/etc/passwd", 12), wrote),
              R"({"error":")" + std::string(wrote) + R"(","id":12})");
    EXPECT_EQ(HostPolicy::refusedAnswer("{\"id\":\"a\",\"method\":\"hello\"}\n\n", split),
              R"({"error":")" + std::string(split) + R"(","id":"a"})");
    for (const char* text : {"not json\n", "[1]\n", "{\"method\":\"hello\"}\n", "{\"id\":1,"})
        EXPECT_EQ(HostPolicy::refusedAnswer(text, split), R"({"error":")" + std::string(split) + "\"}")
            << text;
}

TEST(HostPolicy, ADialogPathIsGoodForOneRequestOfItsKind) {
    HostPolicy policy;
    policy.allowPath("/home/me/table.csv", Dialog::save);
    policy.allowPath("/home/me/chosen.csv", Dialog::open);
    // A path the open dialog gave is not one to write to, and a saved one is not one to read.
    EXPECT_EQ(policy.admit(exportTo("/home/me/chosen.csv")).value_or("let through"), wrote);
    EXPECT_EQ(
        policy
            .admit(
                "{\"id\":2,\"method\":\"importFile\",\"params\":{\"sourcePath\":\"/home/me/table.csv\"}}\n")
            .value_or("let through"),
        read);
    // Each is good once, for its own kind.
    EXPECT_EQ(policy.admit(exportTo("/home/me/table.csv", 3)), std::nullopt);
    EXPECT_EQ(policy.admit(exportTo("/home/me/table.csv", 4)).value_or("let through"), wrote);
    EXPECT_EQ(
        policy.admit(
            "{\"id\":5,\"method\":\"importFile\",\"params\":{\"sourcePath\":\"/home/me/chosen.csv\"}}\n"),
        std::nullopt);
    EXPECT_EQ(
        policy
            .admit(
                "{\"id\":6,\"method\":\"importFile\",\"params\":{\"sourcePath\":\"/home/me/chosen.csv\"}}\n")
            .value_or("let through"),
        read);
    // One path named twice in one request is two uses.
    policy.allowPath("/home/me/once.csv", Dialog::open);
    EXPECT_EQ(
        policy
            .admit("{\"id\":7,\"method\":\"merge\",\"params\":{\"path\":\"/home/me/once.csv\",\"otherPath\":"
                   "\"/home/me/once.csv\"}}\n")
            .value_or("let through"),
        read);
    // A refused request uses nothing up.
    EXPECT_EQ(policy.admit("{\"id\":8,\"method\":\"read\",\"params\":{\"path\":\"/home/me/once.csv\"}}\n"),
              std::nullopt);
}

TEST(HostPolicy, AReloadedPageForgetsThePathsOfTheOldOne) {
    HostPolicy policy;
    policy.allowPath("/home/me/table.csv", Dialog::save);
    policy.forgetPaths();
    EXPECT_EQ(policy.admit(exportTo("/home/me/table.csv")).value_or("let through"), wrote);
}

}  // namespace
}  // namespace quorvel
