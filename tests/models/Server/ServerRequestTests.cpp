/*
 * Checks how one line of JSON text becomes a request with an integer id, a method name and
 * optional parameters, or no request at all. Most tests run a table of lines through the decoder
 * and compare the outcome, then read parameters back through accessors that are each bound to one
 * kind of value. Ids and parameters follow different number rules: an id must be an exact integer
 * or the line is refused, while a fractional parameter is cut to an integer when asked for. The
 * remaining tests cover size, with nesting and name counts beyond the limits refused and very long
 * texts read like short ones.
 */
#include "QuorvelModels/Server/ServerRequest.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "support/OutsizedJSON.h"

using namespace quorvel;
namespace outsized = quorvel::testing::outsized;

namespace {

struct LineCase {
    const char* line;
    bool readable;
};

}  // namespace

// The shape is strict where the request has a place for a value and loose elsewhere: an object
// inside "params" makes the line unreadable, while the same kind of nesting under the unknown name
// "other" is passed over. Null parameters count as none given, and a list may hold texts but not
// numbers.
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

// A line nested too deep or with too many names is unreadable, whatever it would have held; one just
// within both limits reads.
TEST(ServerRequest, ALineNestedTooDeepOrTooWideIsUnreadable) {
    const std::string deep = outsized::arrays(100'000);
    // The excess sits in a different place each time: under an unknown name, in the id, inside a
    // parameter and in the number of names. Skipped values therefore count towards the limits too.
    // The request object is a level of its own, so maxJSONDepth arrays inside it are already one
    // too many.
    const std::string refused[] = {
        R"({"id":1,"method":"hello","other":)" + deep + "}",
        R"({"id":1,"method":"hello","other":)" + outsized::objects(100'000) + "}",
        R"({"id":)" + deep + R"(,"method":"hello"})",
        R"({"id":1,"method":"hello","params":{"x":)" + deep + R"(,"y":1}})",
        R"({"id":1,"method":"hello","other":)" + outsized::arrays(maxJSONDepth) + R"(,"more":1})",
        R"({"id":1,"method":"hello","params":)" + outsized::names(100'000) + "}",
    };
    // The message shows just the first 80 characters, since a refused line can run to hundreds of
    // thousands.
    for (const std::string& line : refused)
        EXPECT_FALSE(ServerRequest::decode(line)) << line.substr(0, 80);

    // One array fewer than in the refused list above fills the depth exactly, and the name after
    // it shows that reading goes on correctly once the arrays have closed.
    const std::optional<ServerRequest> deepest = ServerRequest::decode(
        R"({"id":2,"method":"hello","other":)" + outsized::arrays(maxJSONDepth - 1) + R"(,"more":1})");
    ASSERT_TRUE(deepest);
    EXPECT_EQ(deepest->id, 2);
    const std::optional<ServerRequest> wide =
        ServerRequest::decode(R"({"id":3,"method":"m","params":)" + outsized::names(100) + "}");
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->integer("n99"), 99);
}

TEST(ServerRequest, ReadsAnIdFromTheTextOfItsNumberNeverThroughADouble) {
    struct IDCase {
        const char* id;
        std::optional<int64_t> read;  // nothing: the line is unreadable
    };
    // 9007199254740993 is 2^53 + 1, which a double would round to its even neighbour, so a detour
    // through floating point would show up here. The exponent is applied to the decimal digits:
    // 1.5e1 gives 15, 1200e-2 gives 12, but 1.25e1 is 12.5 and is refused. 1e-400 would underflow
    // to zero as a double and yet is no integer, whereas a zero with a huge exponent is still 0.
    const IDCase cases[] = {
        {"9007199254740993.0", 9007199254740993},
        {"9007199254740992.5", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"-9223372036854775808.0", std::numeric_limits<int64_t>::min()},
        {"9223372036854775807.0", std::numeric_limits<int64_t>::max()},
        {"9223372036854775807.5", std::nullopt},
        {"18446744073709551616", std::nullopt},
        {"1.5e1", 15},
        {"1.25e1", std::nullopt},
        {"12E+2", 1200},
        {"1200e-2", 12},
        {"1e-400", std::nullopt},
        {"-0.0", 0},
        {"0e999999999999999999999", 0},
        {"1e999999999999999999999", std::nullopt},
        {"9.223372036854775808e18", std::nullopt},
    };
    for (const IDCase& c : cases) {
        const std::optional<ServerRequest> request =
            ServerRequest::decode(std::string(R"({"method":"m","id":)") + c.id + "}");
        // Turning the request into an optional id lets one comparison cover both the refused lines
        // and the exact values.
        EXPECT_EQ(request ? std::optional<int64_t>(request->id) : std::nullopt, c.read) << c.id;
    }
    // The id that counts is the last one, also when an earlier one is not an integer.
    EXPECT_EQ(ServerRequest::decode(R"({"id":1.5,"method":"m","id":7.0})")->id, 7);
    // The last id on the outer level is 7.5, so the line is refused although an earlier id was
    // valid. The id inside "params" is an ordinary parameter and neither rescues this line nor
    // spoils the next one.
    EXPECT_FALSE(ServerRequest::decode(R"({"id":7,"params":{"id":1.0},"method":"m","id":7.5})"));
    EXPECT_EQ(ServerRequest::decode(R"({"params":{"id":1.5},"id":7.0,"method":"m"})")->id, 7);
}

TEST(ServerRequest, KeepsTheIdAndMethodAsSent) {
    auto request = ServerRequest::decode(R"({"id":-42,"method":"Hello/x"})");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->id, -42);
    EXPECT_EQ(request->method, "Hello/x");
    EXPECT_FALSE(request->params);
}

// A value of another kind reads as nothing and is not converted: the text "12" gives no integer
// and the number 12 gives no text. Null, a missing name and a request without parameters read as
// nothing too, but an empty list is a list with no entries.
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

// Unlike an id, a parameter may have a fraction, which is dropped towards zero, so -2.9 gives -2
// and not -3. A number beyond the 64-bit range reads as nothing, but the line itself stays
// readable.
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

// A text as long as a whole file reads as any text does: its escapes decoded, wherever a parameter
// may hold it, the last of a name given twice kept, and refused for what a short text is refused.
TEST(ServerRequest, ReadsLongTextsAsShortOnes) {
    const std::string body(100'000, 'a');
    const auto line = [](const std::string& params) {
        return R"({"id":1,"method":"m","params":)" + params + "}";
    };
    struct Case {
        const char* name;
        std::string line;
        std::optional<std::string> text;  // of "text"; none when the line is unreadable
        std::vector<std::string> list{};  // of "list"
    };
    const Case cases[] = {
        {"the short escapes", line(R"({"text":")" + body + R"(\n\"\\\/\b\f\r\t"})"),
         body + "\n\"\\/\b\f\r\t"},
        {"a \\u escape, a pair of them and UTF-8", line(R"({"text":")" + body + R"(\u00e9\ud83d\ude00é"})"),
         body + "é\xF0\x9F\x98\x80é"},
        {"spaces around it and another text after it", line(R"({ "text" : ")" + body + R"(" , "other":"x"})"),
         body},
        {"in a list", line(R"({"text":"x","list":["short",")" + body + R"("]})"), "x", {"short", body}},
        {"given twice, the last kept", line(R"({"text":")" + body + R"(","text":")" + body + R"(b"})"),
         body + "b"},
        {"as a parameter's name", line(R"({")" + body + R"(":"x","text":"y"})"), "y"},
        {"next to a text like its stand-in",
         line(R"({"text":")" + body + R"(","list":["\u0000"]})"),
         body,
         {std::string(1, '\0')}},
        {"a line break in it", line(R"({"text":")" + body + "\n" + R"("})"), std::nullopt},
        {"an unknown escape", line(R"({"text":")" + body + R"(\x"})"), std::nullopt},
        {"never closed", line(R"({"text":")" + body), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<ServerRequest> request = ServerRequest::decode(c.line);
        // Stops at a mismatch, because the reads below need a request; a case that expects an
        // unreadable line ends here.
        ASSERT_EQ(request.has_value(), c.text.has_value()) << c.name;
        if (!request)
            continue;
        EXPECT_EQ(request->string("text"), c.text) << c.name;
        // A missing list counts as an empty one, so cases without a "list" can leave that member
        // at its default.
        EXPECT_EQ(request->texts("list").value_or(std::vector<std::string>{}), c.list) << c.name;
    }
}
