// The nine tools as tools/list gives them, and the check of a call's arguments against a tool's schema
// before the tool runs.
#include <algorithm>
#include <initializer_list>
#include <utility>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/MCP/MCPServer.h"
#include "QuorvelCore/Strings/MCP.h"

namespace quorvel {

namespace {

JSON argument(const char* type, std::string description) {
    return JSON{{"type", type}, {"description", std::move(description)}};
}

// Builds on argument() so that the type stays "string": check() looks at the allowed values only
// inside its string branch.
JSON choice(std::string description, std::initializer_list<const char*> values) {
    JSON schema = argument("string", std::move(description));
    schema["enum"] = JSON::array();
    for (const char* value : values)
        schema["enum"].push_back(value);
    return schema;
}

JSON storeArgument() {
    return choice(Strings::MCP::storeArgument(), {"ios", "android"});
}

// app_id and store, which the tools about one app share.
JSON appArguments() {
    return JSON{{"app_id", argument("integer", Strings::MCP::appIDArgument())}, {"store", storeArgument()}};
}

// The two hints that differ between tools; tool() sets the other two alike for all nine.
struct Hints {
    bool readOnly;
    bool openWorld;
};

JSON tool(const char* name, JSON properties, std::initializer_list<const char*> required, Hints hints) {
    JSON schema = JSON::object();
    schema["type"] = "object";
    schema["properties"] = std::move(properties);
    // Created even when nothing is required, because check() walks this member for every tool.
    schema["required"] = JSON::array();
    for (const char* each : required)
        schema["required"].push_back(each);
    // Tells the client that other names are not accepted. check() does not read this flag; it
    // refuses unknown names on its own.
    schema["additionalProperties"] = false;
    JSON entry = JSON::object();
    entry["name"] = name;
    entry["description"] = Strings::MCP::toolDescription(name);
    entry["inputSchema"] = std::move(schema);
    entry["annotations"] = JSON{{"readOnlyHint", hints.readOnly},
                                {"destructiveHint", false},
                                {"idempotentHint", true},
                                {"openWorldHint", hints.openWorld}};
    return entry;
}

// For tools that answer from the user's own data. keyword_ideas passes its own pair, since it
// changes nothing but does ask the store.
constexpr Hints reading{true, false};

}  // namespace

// The schemas built here are also what check() enforces, so a change to them changes which calls
// are accepted. check() knows the types "string" and "integer"; an argument of another type would
// pass with its value untested. Names and required members must agree with what the tool's method
// reads.
JSON MCPServer::tools() {
    JSON history = appArguments();
    history["phrase"] = argument("string", Strings::MCP::historyPhraseArgument());
    history["country"] = argument("string", Strings::MCP::countryArgument());
    history["days"] = argument("integer", Strings::MCP::daysArgument());

    JSON ideas = JSON::object();
    ideas["seed"] = argument("string", Strings::MCP::seedArgument());
    ideas["country"] = argument("string", Strings::MCP::ideasCountryArgument());
    ideas["store"] = storeArgument();

    JSON track = appArguments();
    track["phrase"] = argument("string", Strings::MCP::trackPhraseArgument());
    track["country"] = argument("string", Strings::MCP::countryArgument());
    track["concept"] = argument("string", Strings::MCP::conceptArgument());
    track["language"] = argument("string", Strings::MCP::languageArgument());

    // Does not start from appArguments(): "app" says whom to follow, and "store" has its own
    // choices, with ipad and mac in place of android.
    JSON follow = JSON::object();
    follow["app"] = argument("string", Strings::MCP::followAppArgument());
    follow["country"] = argument("string", Strings::MCP::followCountryArgument());
    follow["store"] = choice(Strings::MCP::followStoreArgument(), {"ios", "ipad", "mac"});

    JSON list = JSON::array();
    list.push_back(tool("apps", JSON::object(), {}, reading));
    list.push_back(
        tool("status", JSON{{"day", argument("string", Strings::MCP::dayArgument())}}, {}, reading));
    list.push_back(tool("today", appArguments(), {}, reading));
    list.push_back(tool("grid", appArguments(), {}, reading));
    list.push_back(tool("keyword_history", std::move(history), {"phrase", "country"}, reading));
    list.push_back(tool("competitors", appArguments(), {}, reading));
    list.push_back(tool("keyword_ideas", std::move(ideas), {"seed"}, {true, true}));
    list.push_back(tool("track_keyword", std::move(track), {"phrase", "country"}, {false, false}));
    list.push_back(tool("follow_competitor", std::move(follow), {"app"}, {false, true}));
    return list;
}

// Goes through the given arguments first, for unknown names and wrong types, and then looks for
// missing ones. The first problem found is thrown, so a call with several learns of one at a time.
void MCPServer::check(std::string_view name, const JSON& arguments) {
    // Must stay alive to the end, since the schema and its properties below are references into
    // it.
    const JSON list = tools();
    const auto found = std::find_if(list.begin(), list.end(), [&](const JSON& entry) {
        return entry["name"].get_ref<const std::string&>() == name;
    });
    // Left to call(), which has the error for an unknown tool.
    if (found == list.end())
        return;
    const JSON& schema = (*found)["inputSchema"];
    const JSON& properties = schema["properties"];

    std::vector<std::string> names;
    for (const auto& [key, value] : arguments.items())
        names.push_back(key);
    // Sorted so that the error reported first does not depend on the order of the members in the
    // request.
    std::sort(names.begin(), names.end());
    for (const std::string& given : names) {
        const auto property = properties.find(given);
        if (property == properties.end()) {
            // The message lists what the tool does take: a "day" given to grid is answered with
            // "app_id, store".
            std::vector<std::string> taken;
            for (const auto& [key, value] : properties.items())
                taken.push_back(key);
            std::sort(taken.begin(), taken.end());
            std::string takes;
            for (const std::string& each : taken)
                takes += (takes.empty() ? "" : ", ") + each;
            throw ToolError(Strings::MCP::unknownArgument(given, takes));
        }
        const JSON& value = arguments.at(given);
        if ((*property)["type"] == "string") {
            if (!value.is_string())
                throw ToolError(Strings::MCP::mustBeAString(given));
            if (const auto values = property->find("enum"); values != property->end()) {
                // Compared exactly, so "iOS" is refused where "ios" is allowed.
                if (std::find(values->begin(), values->end(), value) == values->end()) {
                    std::string listed;
                    for (const JSON& each : *values)
                        listed += (listed.empty() ? "" : ", ") + each.get<std::string>();
                    throw ToolError(Strings::MCP::mustBeOneOf(given, listed));
                }
            }
        } else if ((*property)["type"] == "integer") {
            // The same reader the tools use, so what passes here can also be read there: 7 passes,
            // 7.5 does not.
            if (!integer(&value))
                throw ToolError(Strings::MCP::mustBeAWholeNumber(given));
        }
    }
    // Asks just whether the member is there; blank text is left to the tool.
    for (const JSON& required : schema["required"])
        if (!arguments.contains(required.get<std::string>()))
            throw ToolError(Strings::MCP::isRequired(required.get<std::string>()));
}

}  // namespace quorvel
