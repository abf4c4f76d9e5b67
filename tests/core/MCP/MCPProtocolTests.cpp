// The JSON-RPC side of the tool server: which lines are answered, with which exact line.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Version.h"
#include "QuorvelCore/Strings/MCP.h"
#include "core/MCP/MCPRig.h"
#include "support/OutsizedJSON.h"

namespace quorvel::testing {
namespace {

// An answer of nullopt means that no line at all is written, which differs from an answer holding
// an empty result.
struct LineCase {
    const char* line;
    std::optional<std::string> answer;
};

TEST(MCPProtocol, AnswersEachKindOfLineAsJSONRPCSays) {
    MCPRig mcp;
    // The id is null because a message that is not an object has no id to give back.
    const std::string invalidNull =
        R"({"error":{"code":-32600,"message":"Invalid Request"},"id":null,"jsonrpc":"2.0"})";
    // What decides is which members are present. A method without an id is a notification, even a
    // tools/call, whereas an id of null still counts as an id and is answered. Without a method, a
    // result or an error marks the client's own answer and is dropped; with neither, the line is
    // an Invalid Request that carries its id back. Answers are compared as text, so their keys
    // must stay in alphabetical order.
    const std::vector<LineCase> cases = {
        {"not json", R"({"error":{"code":-32700,"message":"Parse error"},"id":null,"jsonrpc":"2.0"})"},
        {R"({"id":1,"method":)",
         R"({"error":{"code":-32700,"message":"Parse error"},"id":null,"jsonrpc":"2.0"})"},
        // A batch is one Invalid Request, not a list of answers.
        {R"([{"jsonrpc":"2.0","id":1,"method":"ping"}])", invalidNull},
        {R"("ping")", invalidNull},
        {"42", invalidNull},
        {"null", invalidNull},
        {R"({"jsonrpc":"2.0","id":"a/b","params":{}})",
         R"({"error":{"code":-32600,"message":"Invalid Request"},"id":"a/b","jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"2.0","id":4,"method":5})",
         R"({"error":{"code":-32600,"message":"Invalid Request"},"id":4,"jsonrpc":"2.0"})"},
        // Notifications, known or not, and the client's own answers get nothing.
        {R"({"jsonrpc":"2.0","method":"notifications/initialized"})", std::nullopt},
        {R"({"jsonrpc":"2.0","method":"tools/call","params":{"name":"track_keyword"}})", std::nullopt},
        {R"({"jsonrpc":"2.0","id":3,"result":{}})", std::nullopt},
        {R"({"jsonrpc":"2.0","id":3,"error":{"code":1,"message":"x"}})", std::nullopt},
        // The id comes back as read, null included; jsonrpc is not examined.
        {R"({"id":null,"method":"ping"})", R"({"id":null,"jsonrpc":"2.0","result":{}})"},
        {R"({"jsonrpc":"1.0","id":"x","method":"ping"})", R"({"id":"x","jsonrpc":"2.0","result":{}})"},
        {R"({"jsonrpc":"2.0","id":12345678901,"method":"ping","params":[1]})",
         R"({"id":12345678901,"jsonrpc":"2.0","result":{}})"},
        {R"({"jsonrpc":"2.0","id":2,"method":"resources/list"})",
         R"({"error":{"code":-32601,"message":"Method not found: resources/list"},"id":2,"jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"2.0","id":2,"method":"Tools/List"})",
         R"({"error":{"code":-32601,"message":"Method not found: Tools/List"},"id":2,"jsonrpc":"2.0"})"},
        // A line with blanks around it is the message it holds.
        {R"(  {"jsonrpc":"2.0","id":1,"method":"ping"}  )", R"({"id":1,"jsonrpc":"2.0","result":{}})"},
    };
    // One server reads all the lines in turn, so a refused line must leave nothing behind that
    // changes the next answer.
    for (const LineCase& each : cases)
        EXPECT_EQ(mcp.line(each.line), each.answer) << each.line;
}

// A line nested too deep or with too many names is a parse error, whatever it would have held, and
// the server answers the next line; one just within both limits is answered.
TEST(MCPProtocol, ALineNestedTooDeepOrTooWideIsAParseError) {
    MCPRig mcp;
    const std::string deep = outsized::arrays(100'000);
    // The excess sits in turn in the params, in the id, before the id and inside a tool's
    // arguments, in some lines with another member after it. The answer has a null id even where
    // "id":1 was already read, since a line that fails to parse gives up everything it held.
    const std::string refused[] = {
        R"({"id":1,"method":"ping","params":{"x":)" + deep + "}}",
        R"({"id":1,"method":"ping","params":{"x":)" + outsized::objects(100'000) + "}}",
        R"({"id":)" + deep + R"(,"method":"ping"})",
        R"({"x":)" + deep + R"(,"id":1,"method":"ping"})",
        R"({"id":1,"method":"tools/call","params":{"name":"apps","arguments":{"x":)" + deep + R"(,"y":1}}})",
        R"({"id":1,"method":"ping","params":{"x":)" + outsized::arrays(maxJSONDepth - 1) + R"(,"y":1}})",
        R"({"id":1,"method":"tools/call","params":{"name":"apps","arguments":)" + outsized::names(100'000) +
            "}}",
    };
    for (const std::string& line : refused) {
        EXPECT_EQ(mcp.line(line),
                  R"({"error":{"code":-32700,"message":"Parse error"},"id":null,"jsonrpc":"2.0"})")
            << line.substr(0, 80);
        // Asked after each refused line, not once at the end, so a failure points at the line that
        // upset the server.
        EXPECT_EQ(mcp.line(R"({"id":2,"method":"ping"})"), R"({"id":2,"jsonrpc":"2.0","result":{}})");
    }
    // The message and its params take two levels themselves, so maxJSONDepth - 2 arrays inside
    // them reach the limit exactly. With maxJSONDepth - 1, as in the refused list, the same line
    // is one level too deep.
    EXPECT_EQ(mcp.line(R"({"id":3,"method":"ping","params":{"x":)" + outsized::arrays(maxJSONDepth - 2) +
                       R"(,"y":1}})"),
              R"({"id":3,"jsonrpc":"2.0","result":{}})");
    EXPECT_EQ(mcp.line(R"({"id":4,"method":"ping","params":)" + outsized::names(100) + "}"),
              R"({"id":4,"jsonrpc":"2.0","result":{}})");
}

TEST(MCPProtocol, InitializeAnswersTheAskedVersionWhenKnownElseTheFirst) {
    MCPRig mcp;
    // The instructions and the version come from the program, so changing either does not break
    // this test. The instructions go through writeJSON, which adds the quotes and escapes they
    // need inside the line.
    const std::string expected =
        R"({"id":1,"jsonrpc":"2.0","result":{"capabilities":{"tools":{"listChanged":false}},"instructions":)" +
        writeJSON(JSON(Strings::MCP::instructions())) +
        R"(,"protocolVersion":"2025-03-26","serverInfo":{"name":"keldra","title":"Keldra","version":")" +
        Quorvel::version + R"("}}})";
    EXPECT_EQ(
        mcp.line(
            R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-03-26"}})"),
        expected);
    // A version that is unknown, of the wrong type or absent is no error: the server offers
    // 2025-06-18 and leaves it to the client to accept. Params that are not an object are treated
    // the same way.
    const std::vector<std::pair<const char*, const char*>> versions = {
        {R"({"protocolVersion":"2024-11-05"})", "2024-11-05"},
        {R"({"protocolVersion":"2025-06-18"})", "2025-06-18"},
        {R"({"protocolVersion":"2026-01-01"})", "2025-06-18"},
        {R"({"protocolVersion":20250326})", "2025-06-18"},
        {R"({})", "2025-06-18"},
        {R"("not an object")", "2025-06-18"},
    };
    for (const auto& [params, version] : versions) {
        // The request has an id, so an answer is due and the optional can be dereferenced. The
        // first piece is made a std::string because two character pointers cannot be joined with
        // +.
        const JSON answer = parseJSON(*mcp.line(
            std::string(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":)") + params + "}"));
        EXPECT_EQ(answer["result"]["protocolVersion"], version) << params;
    }
}

TEST(MCPProtocol, ToolsListGivesTheNineToolsInOrder) {
    MCPRig mcp;
    const Value answer =
        value(std::string_view(*mcp.line(R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})")));
    std::vector<std::string> names;
    for (const Value& tool : answer["result"]["tools"]) {
        names.push_back(tool["name"]);
        EXPECT_EQ(tool["inputSchema"]["type"], "object");
        // A closed schema tells the client what the argument check enforces: a name outside
        // properties is refused.
        EXPECT_EQ(tool["inputSchema"]["additionalProperties"], false);
        EXPECT_TRUE(tool["inputSchema"].contains("properties"));
        EXPECT_TRUE(tool["inputSchema"].contains("required"));
        EXPECT_EQ(tool["annotations"].size(), 4u);
        EXPECT_FALSE(tool["description"].get<std::string>().empty());
    }
    // The order is part of what is tested, and the indices below depend on it: 8 is
    // follow_competitor and 4 is keyword_history. A tool inserted before them makes those checks
    // look at another tool.
    EXPECT_EQ(names,
              (std::vector<std::string>{"apps", "status", "today", "grid", "keyword_history", "competitors",
                                        "keyword_ideas", "track_keyword", "follow_competitor"}));
    const Value& follow = answer["result"]["tools"][8];
    // Parsed before the comparison, so the line break inside the raw string does not count.
    EXPECT_EQ(follow["annotations"], value(std::string_view(R"({"readOnlyHint":false,"destructiveHint":false,
                                                   "idempotentHint":true,"openWorldHint":true})")));
    // This tool has store names of its own: ipad and mac are taken here, while today takes only
    // ios and android.
    EXPECT_EQ(follow["inputSchema"]["properties"]["store"]["enum"],
              value(std::string_view(R"(["ios","ipad","mac"])")));
    EXPECT_EQ(follow["inputSchema"]["properties"]["app"]["description"],
              "e.g. https://apps.apple.com/us/app/…/id123456789, 123456789 or com.example.app");
    EXPECT_EQ(answer["result"]["tools"][4]["inputSchema"]["required"],
              value(std::string_view(R"(["phrase","country"])")));
}

TEST(MCPProtocol, ToolFailuresAreResultsMarkedAsErrors) {
    MCPRig mcp;
    // A failing tool call is a normal result with isError set, unlike an unknown method, which
    // gets a JSON-RPC error. Null arguments are refused although absent ones are accepted, and a
    // call without a name is reported as an unknown tool with nothing between the quotes.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"name":"apps","arguments":null})", "arguments must be an object"},
        {R"({"name":"apps","arguments":[1]})", "arguments must be an object"},
        {R"({"arguments":{}})", "unknown tool «  »"},
        {R"({"name":"delete_everything"})", "unknown tool « delete_everything »"},
    };
    for (const auto& [params, text] : cases) {
        const std::optional<std::string> line =
            mcp.line(R"({"jsonrpc":"2.0","id":5,"method":"tools/call","params":)" + params + "}");
        // JSON::array keeps content a list even though it holds a single object.
        const JSON expected = {
            {"id", 5},
            {"jsonrpc", "2.0"},
            {"result", {{"content", JSON::array({{{"text", text}, {"type", "text"}}})}, {"isError", true}}}};
        EXPECT_EQ(value(std::string_view(*line)), unordered(expected)) << params;
    }
    // Without arguments the tool runs on an empty object.
    const JSON ran =
        parseJSON(*mcp.line(R"({"jsonrpc":"2.0","id":5,"method":"tools/call","params":{"name":"apps"}})"));
    EXPECT_EQ(ran["result"]["isError"], false);
    // The tool's own JSON travels as a string inside the text member, so an empty database gives
    // the two characters [] and not an empty list.
    EXPECT_EQ(ran["result"]["content"][0]["text"], "[]");
}

TEST(MCPProtocol, ToolTextIsPrettyWithSortedKeysAndPlainSlashes) {
    // The text for the reader puts a space on both sides of the colon and indents by two, and the
    // kept fixtures compare such texts byte for byte. Keys are sorted at each level, so a comes
    // before b although it was given last.
    EXPECT_EQ(MCPServer::pretty(parseJSON(R"({"b":[1,{"d":"a/b"}],"a":null})")),
              "{\n  \"a\" : null,\n  \"b\" : [\n    1,\n    {\n      \"d\" : \"a/b\"\n    }\n  ]\n}");
    // The compact form holds no line breaks, which matters where one message is one line.
    EXPECT_EQ(MCPServer::encode(parseJSON(R"({"b":"x/y","a":1})")), R"({"a":1,"b":"x/y"})");
}

}  // namespace
}  // namespace quorvel::testing
