#include "desktop/HostPolicy.h"

#include <algorithm>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/Shell.h"

namespace quorvel {

namespace {

// The requests that write to the file they name; any other request naming a file reads it.
constexpr std::string_view writers[] = {"exportTable", "exportHistory"};

// A parameter that names a file: "path" itself, or a name ending in "Path".
bool namesFile(const std::string& key) {
    return key == "path" || (key.size() > 4 && key.ends_with("Path"));
}

}  // namespace

std::optional<std::string> HostPolicy::refuseStart(std::string_view program,
                                                   const std::vector<std::string>& args) {
    if (program != serverName)
        return Strings::Shell::refusedProgram(program);
    if (!args.empty())
        return Strings::Shell::refusedArguments();
    return std::nullopt;
}

std::optional<std::string> HostPolicy::admit(std::string_view text) {
    if (text.empty() || text.back() != '\n')
        return Strings::Shell::refusedWrite();
    const std::string_view line = text.substr(0, text.size() - 1);
    if (line.find_first_of("\r\n") != std::string_view::npos)
        return Strings::Shell::refusedWrite();
    // Read as the server reads it, so that both see the same request; a line nested too deep or
    // with too many names is refused here as it would be there.
    JSON request;
    try {
        request = parseJSON(line);
    } catch (const JSONError&) {
        return Strings::Shell::refusedWrite();
    }
    if (!request.is_object())
        return Strings::Shell::refusedWrite();
    const auto params = request.find("params");
    if (params == request.end() || !params->is_object())
        return std::nullopt;
    const auto method = request.find("method");
    const bool writes = method != request.end() && method->is_string() &&
                        std::ranges::find(writers, method->get<std::string>()) != std::end(writers);
    const Dialog needed = writes ? Dialog::save : Dialog::open;
    const std::string refusal = writes ? Strings::Shell::refusedPath() : Strings::Shell::refusedReadPath();
    std::vector<std::pair<Dialog, std::string>> used;
    for (const auto& [key, value] : params->items()) {
        if (!namesFile(key) || value.is_null())
            continue;
        if (!value.is_string())
            return refusal;
        std::pair<Dialog, std::string> path(needed, value.get<std::string>());
        if (!paths_.contains(path) || std::ranges::find(used, path) != used.end())
            return refusal;
        used.push_back(std::move(path));
    }
    for (const auto& path : used)
        paths_.erase(path);
    return std::nullopt;
}

std::string HostPolicy::refusedAnswer(std::string_view text, const std::string& refusal) {
    JSON failure = JSON::object();
    failure["error"] = refusal;
    // Through the same bounded reader: an id nested 100,000 deep, copied, would end the window.
    try {
        const JSON request = parseJSON(text);
        if (const auto id = request.find("id"); id != request.end())
            failure["id"] = *id;
    } catch (const JSONError&) {
        // Not a request: the answer goes without an id.
    }
    return failure.dump();
}

}  // namespace quorvel
