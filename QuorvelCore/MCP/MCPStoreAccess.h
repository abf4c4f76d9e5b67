#pragma once
// How the MCP tools reach the stores: the live search (keyword ideas) and the adding of a competitor
// app, which looks it up in its store for a country and saves it as followed, not as the user's.
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "QuorvelCore/AppStore/AppReference.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"

namespace quorvel {

class SearchService;

struct MCPStoreAccess {
    // The reference, the App Store store asked for (none when none was named) and a two-letter country;
    // answers the saved app or throws the lookup's or the database's error. Blocks while the store
    // answers.
    using Add =
        std::function<TrackedApp(const AppReference&, std::optional<Store>, std::string_view country)>;

    std::shared_ptr<const SearchService> search;
    Add add;

    MCPStoreAccess(std::shared_ptr<const SearchService> search, Add add)
        : search(std::move(search)), add(std::move(add)) {}
};

}  // namespace quorvel
