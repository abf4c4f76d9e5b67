#pragma once
// An MCP server over a real database file in a temporary folder, with a fixed day, a scripted store
// search and an add operation that saves the app it is asked for (or fails as told), and helpers that
// send one request and read its answer.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/MCP/MCPServer.h"
#include "support/FakeSearchService.h"
#include "support/ReadModelRig.h"
#include "support/TempFolder.h"

namespace quorvel::testing {

// Values compared regardless of member order.
using Value = nlohmann::json;
inline Value value(std::string_view text) {
    return Value::parse(text);
}
inline Value unordered(const JSON& json) {
    return Value::parse(json.dump());
}

struct AddCall {
    AppReference reference;
    std::optional<Store> store;
    std::string country;
};

class MCPRig {
  public:
    explicit MCPRig(int64_t budget = 50, bool withStores = true)
        : db(QuorvelDatabase::open(folder.path() / "quorvel.sqlite", 15)), rig(db) {
        std::optional<MCPStoreAccess> access;
        if (withStores)
            access.emplace(search, [this](const AppReference& reference, std::optional<Store> store,
                                          std::string_view country) {
                adds.push_back({reference, store, std::string(country)});
                const Store on = reference.kind == AppReference::Kind::googlePlay
                                     ? Store::googlePlay
                                     : store.value_or(Store::appStore);
                return db->upsert(TrackedApp{std::nullopt, on, reference.id, "Looked Up " + reference.id,
                                             false, std::nullopt});
            });
        server.emplace(
            db, [this] { return day; }, Calendar::utc(), std::move(access), budget);
    }

    // The answer line of one request line, as the server wrote it.
    std::optional<std::string> line(const std::string& request) const { return server->handle(request); }

    // The result of a tools/call: {"isError", "text"}, the text parsed as JSON when it is JSON.
    struct ToolAnswer {
        bool isError = false;
        std::string text;
        Value json() const { return Value::parse(text); }
    };
    ToolAnswer tool(const std::string& name, const JSON& arguments = JSON::object()) const {
        JSON request = {{"jsonrpc", "2.0"},
                        {"id", 7},
                        {"method", "tools/call"},
                        {"params", {{"name", name}, {"arguments", arguments}}}};
        const JSON answer = parseJSON(*server->handle(writeJSON(request)));
        const JSON& result = answer.at("result");
        return {result.at("isError").get<bool>(), result.at("content").at(0).at("text").get<std::string>()};
    }

    TempFolder folder{"keldra-mcp"};
    std::shared_ptr<QuorvelDatabase> db;
    ReadModelRig rig;
    Day day{2025, 6, 30};
    std::shared_ptr<FakeSearchService> search = std::make_shared<FakeSearchService>();
    std::vector<AddCall> adds;
    std::optional<MCPServer> server;
};

}  // namespace quorvel::testing
