#pragma once
// The configuration text a user gives an AI assistant so that it starts keldra-mcp, which lies beside
// the running quorvel-server and takes no arguments. The settings page shows it to copy.
#include <filesystem>
#include <string>

namespace quorvel::MCPSetup {

inline constexpr const char* executable = "keldra-mcp";

// The server executable's folder with keldra-mcp in it; the file is not looked for.
std::filesystem::path server(const std::filesystem::path& besideEngine);

// {"mcpServers": {"keldra": {"command": path}}}, pretty-printed over seven lines with "key": value
// members and no line end after the last; empty when it cannot be written.
std::string config(const std::filesystem::path& server);

}  // namespace quorvel::MCPSetup
