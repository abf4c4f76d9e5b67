#include "QuorvelModels/Server/ServerRequest.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quorvel;

namespace {

struct LineCase {
    const char* line;
    bool readable;
};

}  // namespace

TEST(ServerRequest, ReadsOnlyLinesThatAreRequests) {
    const LineCase cases[] = {
        {R"({"id":1,"method":"toolbar"})", true},
        {R"({"id":1,"method":"toolbar","params":null})", true},
        {R"({"id":1,"method":"setStore","params":{"store":[]}})", true},
        {R"({"id":1,"method":"setStore","params":{"store":["ios","mac"],"n":2,"on":true,"x":null}})", true},
        {R"({"id":1,"method":"m","other":{"ignored":[1]}})", true},
        {R"({"id":-9223372036854775808,"method":"m"})", true},
        {R"({"id":9223372036854775807,"method":"m"})", true},
        {R"({"id":12.0,"method":"m"})", true},
        {R"({"id":1,"method":"setStore","params":{"store":[1,2]}})", false},
        {R"({"id":1,"method":"m","params":{"p":{"a":1}}})", false},
        {R"({"id":1,"method":"m","params":[1]})", false},
        {R"({"id":"1","method":"m"})", false},
        {R"({"method":"m"})", false},
        {R"({"id":1.5,"method":"m"})", false},
        {R"({"id":9223372036854775808,"method":"m"})", false},
        {R"({"id":1e19,"method":"m"})", false},
        {R"({"id":1e999,"method":"m"})", false},
        {R"({"id":1})", false},
        {R"({"id":1,"method":3})", false},
        {R"([{"id":1,"method":"m"}])", false},
        {"", false},
        {"hello", false},
        {R"({"id":1,"method":"m"} x)", false},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(ServerRequest::decode(c.line).has_value(), c.readable) << c.line;
}

TEST(ServerRequest, KeepsTheIdAndMethodAsSent) {
    auto request = ServerRequest::decode(R"({"id":-42,"method":"Hello/x"})");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->id, -42);
    EXPECT_EQ(request->method, "Hello/x");
    EXPECT_FALSE(request->params);
}

TEST(ServerRequest, ReadsEachParameterOnlyAsItsOwnKind) {
    auto request = ServerRequest::decode(
        R"({"id":1,"method":"m","params":{"digits":"12","n":12,"on":true,"list":["a"],"none":null,"empty":[]}})");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->string("digits"), "12");
    EXPECT_EQ(request->integer("digits"), std::nullopt);
    EXPECT_EQ(request->integer("n"), 12);
    EXPECT_EQ(request->string("n"), std::nullopt);
    EXPECT_EQ(request->flag("on"), true);
    EXPECT_EQ(request->string("on"), std::nullopt);
    EXPECT_EQ(request->texts("list"), (std::vector<std::string>{"a"}));
    EXPECT_EQ(request->texts("empty"), std::vector<std::string>{});
    EXPECT_EQ(request->string("none"), std::nullopt);
    EXPECT_EQ(request->string("missing"), std::nullopt);
    EXPECT_EQ(ServerRequest::decode(R"({"id":1,"method":"m"})")->string("digits"), std::nullopt);
}

TEST(ServerRequest, TruncatesNumbersTowardZeroWithinTheIntegerRange) {
    struct NumberCase {
        const char* value;
        std::optional<int64_t> integer;
    };
    const NumberCase cases[] = {
        {"2.9", 2},
        {"-2.9", -2},
        {"12.9", 12},
        {"0.4", 0},
        {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
        {"9223372036854775808", std::nullopt},
        {"1e300", std::nullopt},
        {"-1e300", std::nullopt},
    };
    for (const NumberCase& c : cases) {
        auto request =
            ServerRequest::decode(std::string(R"({"id":1,"method":"m","params":{"n":)") + c.value + "}}");
        ASSERT_TRUE(request) << c.value;
        EXPECT_EQ(request->integer("n"), c.integer) << c.value;
    }
}
