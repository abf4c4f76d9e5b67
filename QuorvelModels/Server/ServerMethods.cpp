#include "QuorvelModels/Server/ServerMethods.h"

namespace quorvel {

void ServerMethods::add(std::string name, Direct handler) {
    entries_.insert_or_assign(std::move(name), Entry{std::move(handler), nullptr});
}

void ServerMethods::addAwaited(std::string name, Awaited handler) {
    entries_.insert_or_assign(std::move(name), Entry{nullptr, std::move(handler)});
}

const ServerMethods::Entry* ServerMethods::find(const std::string& name) const {
    auto found = entries_.find(name);
    return found == entries_.end() ? nullptr : &found->second;
}

}  // namespace quorvel
