/*
 * Keeps the request methods in a hash map from name to entry. Both add functions fill one of the
 * entry's two handlers, leave the other empty and go through insert, which refuses a repeated
 * name.
 */
#include "QuorvelModels/Server/ServerMethods.h"

#include <stdexcept>

namespace quorvel {

void ServerMethods::add(std::string name, Direct handler, std::optional<RequestShape> shape) {
    insert(std::move(name), Entry{std::move(handler), nullptr, std::move(shape)});
}

void ServerMethods::addAwaited(std::string name, Awaited handler, std::optional<RequestShape> shape) {
    insert(std::move(name), Entry{nullptr, std::move(handler), std::move(shape)});
}

void ServerMethods::insert(std::string name, Entry entry) {
    if (entries_.contains(name))
        throw std::logic_error("request method added twice: " + name);
    entries_.emplace(std::move(name), std::move(entry));
}

// The pointer leads into the table; later additions do not move it, since an unordered_map keeps
// its elements in place.
const ServerMethods::Entry* ServerMethods::find(const std::string& name) const {
    auto found = entries_.find(name);
    return found == entries_.end() ? nullptr : &found->second;
}

std::vector<std::string> ServerMethods::names() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& [name, entry] : entries_)
        names.push_back(name);
    return names;
}

}  // namespace quorvel
