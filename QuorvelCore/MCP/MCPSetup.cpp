/*
 * Works out where the assistant's server executable lies and writes the JSON that starts it.
 */
#include "QuorvelCore/MCP/MCPSetup.h"

#include "QuorvelCore/Base/JSON.h"

namespace quorvel::MCPSetup {

std::filesystem::path server(const std::filesystem::path& besideEngine) {
    return besideEngine.parent_path() / executable;
}

std::string config(const std::filesystem::path& server) {
    JSON object = JSON::object();
    object["mcpServers"]["keldra"]["command"] = server.string();
    JSONStyle style = JSONStyle::sortedKeys();
    style.pretty = true;
    style.refuseNonFinite = true;
    std::string text;
    try {
        text = writeJSON(object, style);
    } catch (const JSONError&) {
        // The caller sees a failure as empty text, not as an exception.
        return {};
    }
    // The writer puts a blank on both sides of the colon; the text reads "key": value.
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        // Turns "command" : "x" into "command": "x". Each match drops one character, so the space
        // reserved above is enough.
        if (text.compare(at, 4, "\" : ") == 0) {
            out += "\": ";
            at += 4;
        } else {
            out += text[at++];
        }
    }
    return out;
}

}  // namespace quorvel::MCPSetup
