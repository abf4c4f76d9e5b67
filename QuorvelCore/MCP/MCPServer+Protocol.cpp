// The JSON-RPC side: which messages are answered, with what, and how a tool's outcome becomes the text
// the assistant reads. Nothing a client sends is logged: arguments can hold the user's texts.
#include <exception>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/Version.h"
#include "QuorvelCore/MCP/MCPServer.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/MCP.h"

namespace quorvel {

namespace {

constexpr const char* serverName = "keldra";
constexpr const char* serverTitle = "Keldra";

JSON error(const JSON& id, int64_t code, std::string message) {
    JSON answer = JSON::object();
    answer["jsonrpc"] = "2.0";
    answer["id"] = id;
    answer["error"] = JSON{{"code", code}, {"message", std::move(message)}};
    return answer;
}

JSON respond(const JSON& id, JSON result) {
    JSON answer = JSON::object();
    answer["jsonrpc"] = "2.0";
    answer["id"] = id;
    answer["result"] = std::move(result);
    return answer;
}

// Absent params and arguments read as this, so that what a client sent is never copied.
const JSON& emptyObject() {
    static const JSON empty = JSON::object();
    return empty;
}

JSON invalid(const JSON& id) {
    return error(id, -32600, "Invalid Request");
}

JSON initialized(const JSON& params) {
    // Starts from the first known version and changes only to an exact match: a client asking for
    // "2024-11-05" gets it back, one asking for an unknown version is offered "2025-06-18".
    std::string version = MCPServer::versions().front();
    if (const JSON* asked = MCPServer::member(params, "protocolVersion"); asked && asked->is_string())
        for (const std::string& known : MCPServer::versions())
            if (known == asked->get_ref<const std::string&>())
                version = known;
    JSON result = JSON::object();
    result["protocolVersion"] = version;
    result["capabilities"] = JSON{{"tools", JSON{{"listChanged", false}}}};
    result["serverInfo"] = JSON{{"name", serverName}, {"title", serverTitle}, {"version", Quorvel::version}};
    result["instructions"] = Strings::MCP::instructions();
    return result;
}

// A failed tool call is still a JSON-RPC result, marked by isError, so its text reaches the
// assistant as content and not as a protocol error.
JSON toolText(std::string text, bool failed) {
    JSON item = JSON::object();
    item["type"] = "text";
    item["text"] = std::move(text);
    JSON result = JSON::object();
    result["content"] = JSON::array({std::move(item)});
    result["isError"] = failed;
    return result;
}

}  // namespace

// The order matters: the first entry is what initialize falls back to.
const std::vector<std::string>& MCPServer::versions() {
    static const std::vector<std::string> known = {"2025-06-18", "2025-03-26", "2024-11-05"};
    return known;
}

// Parses the line, sorts out what must not be answered, then dispatches on the method name. The
// pointers and references below lead into message, which has to stay unchanged until the answer is
// encoded.
std::optional<std::string> MCPServer::handle(std::string line) const {
    JSON message;
    try {
        message = parseJSON(line);
    } catch (const JSONError&) {
        Log::line("mcp: a line that is not JSON");
        return encode(error(nullptr, -32700, "Parse error"));
    }
    // The tree holds what the line held; the line goes before any tool runs.
    std::string().swap(line);
    // An array of requests lands here too and gets one Invalid Request with a null id.
    if (!message.is_object())
        return encode(invalid(nullptr));
    const JSON* method = member(message, "method");
    if (!method || !method->is_string()) {
        // A message without a method that carries a result or an error is itself a response, and
        // answering it would be wrong in JSON-RPC.
        if (member(message, "result") || member(message, "error"))
            return std::nullopt;
        const JSON* id = member(message, "id");
        return encode(invalid(id ? *id : JSON(nullptr)));
    }
    const JSON* id = member(message, "id");
    // No id makes it a notification. Returning before the dispatch means a tools/call without an
    // id never runs its tool. An id of null is present and does get an answer.
    if (!id)
        return std::nullopt;
    const std::string& name = method->get_ref<const std::string&>();
    const JSON* given = member(message, "params");
    // Params of another type read as empty, so a tools/call then arrives with an empty name and is
    // left to check().
    const JSON& params = given && given->is_object() ? *given : emptyObject();
    if (name == "initialize")
        return encode(respond(*id, initialized(params)));
    if (name == "ping")
        return encode(respond(*id, JSON::object()));
    if (name == "tools/list")
        return encode(respond(*id, JSON{{"tools", tools()}}));
    if (name == "tools/call")
        return encode(respond(*id, toolCall(params)));
    Log::line("mcp: a request of an unknown method");
    return encode(error(*id, -32601, "Method not found: " + name));
}

// Turns everything but cancellation into a tool result: refusals and unexpected failures look
// alike to the client and differ only in how they are logged.
JSON MCPServer::toolCall(const JSON& params) const {
    const JSON* named = member(params, "name");
    const std::string name = named && named->is_string() ? named->get<std::string>() : std::string();
    try {
        const JSON* given = member(params, "arguments");
        // Stricter than for params: arguments may be left out, but an explicit null is present and
        // no object, so it is refused.
        if (given && !given->is_object())
            throw ToolError(Strings::MCP::argumentsMustBeAnObject());
        const JSON& arguments = given ? *given : emptyObject();
        // Must precede the call, because the tools rely on it; pick, for one, takes the store name
        // as already checked.
        check(name, arguments);
        JSON result = call(name, arguments);
        return toolText(pretty(result), false);
    } catch (const CancellationError&) {
        // Cancellation is no outcome of the tool. Nothing in handle or serve catches it either, so
        // it ends the loop.
        throw;
    } catch (const ToolError& failure) {
        Log::line("mcp: a tool call was refused");
        return toolText(Strings::Errors::plain(failure), true);
    } catch (const std::exception& failure) {
        logUnexpected("an MCP tool call");
        return toolText(Strings::Errors::plain(failure), true);
    }
}

// The line was not parsed, so its id is unknown and null is sent in its place.
std::string MCPServer::refused() {
    Log::line("mcp: a line too long to read");
    return *encode(invalid(nullptr));
}

// Leaves style.pretty alone, since each answer has to stay on one line. Line feeds inside texts
// are no trouble: JSON strings carry them escaped.
std::optional<std::string> MCPServer::encode(const JSON& object) {
    JSONStyle style = JSONStyle::sortedKeys();
    style.refuseNonFinite = true;
    try {
        return writeJSON(object, style);
    } catch (const JSONError&) {
        return std::nullopt;
    }
}

// Writes a tool's result for reading, over several lines. That is possible only because toolText
// puts it inside a string, which encode then escapes. A value that cannot be written, such as one
// holding a non-finite number, becomes "{}".
std::string MCPServer::pretty(const JSON& value) {
    JSONStyle style = JSONStyle::sortedKeys();
    style.pretty = true;
    style.refuseNonFinite = true;
    try {
        return writeJSON(value, style);
    } catch (const JSONError&) {
        return "{}";
    }
}

}  // namespace quorvel
