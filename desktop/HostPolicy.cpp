#include "desktop/HostPolicy.h"

#include <nlohmann/json.hpp>

#include "QuorvelCore/Strings/Shell.h"

namespace quorvel {

std::optional<std::string> HostPolicy::refuseStart(std::string_view program, const std::vector<std::string>& args) {
    if (program != serverName)
        return Strings::Shell::refusedProgram(program);
    if (!args.empty())
        return Strings::Shell::refusedArguments();
    return std::nullopt;
}

std::optional<std::string> HostPolicy::refuseRequest(std::string_view line) const {
    auto request = nlohmann::json::parse(line, nullptr, false);
    if (!request.is_object())
        return std::nullopt;
    auto params = request.find("params");
    if (params == request.end() || !params->is_object())
        return std::nullopt;
    // Any parameter that names a file: "path" itself, or a name ending in "Path".
    for (const auto& [key, value] : params->items()) {
        bool namesFile = key == "path" || (key.size() > 4 && key.ends_with("Path"));
        if (!namesFile || value.is_null())
            continue;
        if (!value.is_string() || !paths_.contains(value.get<std::string>()))
            return Strings::Shell::refusedPath();
    }
    return std::nullopt;
}

}  // namespace quorvel
