// The configuration text an assistant is given to start keldra-mcp.
#include <gtest/gtest.h>

#include "QuorvelCore/MCP/MCPSetup.h"

namespace quorvel::testing {
namespace {

// The program name is replaced and the folder kept. The configuration is compared as exact text,
// so indentation and the lack of a final newline count too.
TEST(MCPSetup, NamesKeldraMCPBesideTheServer) {
    EXPECT_EQ(MCPSetup::server("/usr/lib/keldra/quorvel-server"), "/usr/lib/keldra/keldra-mcp");
    EXPECT_EQ(MCPSetup::config("/usr/lib/keldra/keldra-mcp"),
              "{\n  \"mcpServers\": {\n    \"keldra\": {\n      \"command\": "
              "\"/usr/lib/keldra/keldra-mcp\"\n    }\n  }\n}");
}

// A space in the path stays as it is, while a double quote gets a backslash, without which the
// JSON string would end early.
TEST(MCPSetup, EscapesOnlyWhatJSONMust) {
    EXPECT_EQ(MCPSetup::config("/home/a b/keldra-mcp"),
              "{\n  \"mcpServers\": {\n    \"keldra\": {\n      \"command\": \"/home/a b/keldra-mcp\"\n    "
              "}\n  }\n}");
    EXPECT_EQ(MCPSetup::config("/home/a\"b/keldra-mcp"),
              "{\n  \"mcpServers\": {\n    \"keldra\": {\n      \"command\": \"/home/a\\\"b/keldra-mcp\"\n   "
              " }\n  }\n}");
}

}  // namespace
}  // namespace quorvel::testing
