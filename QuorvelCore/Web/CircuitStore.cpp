/*
 * Keeps one record per day and key, in a locked map or as JSON text in the database. An absent
 * record is answered as nothing, leaving the default to the caller, and the database store catches
 * no errors.
 */
#include "QuorvelCore/Web/CircuitStore.h"

#include "QuorvelCore/Database/HostDayStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"

namespace quorvel {

std::optional<HostDayState> MemoryCircuitStore::load(std::string_view key, const Day& day) {
    std::lock_guard lock(mutex_);
    auto found = states_.find(circuitMemoryKey(day, key));
    if (found == states_.end())
        return std::nullopt;
    // Copied while the lock is held, so a later save cannot change what the caller has.
    return found->second;
}

void MemoryCircuitStore::save(std::string_view key, const Day& day, const HostDayState& state) {
    std::lock_guard lock(mutex_);
    states_[circuitMemoryKey(day, key)] = state;
}

DatabaseCircuitStore::DatabaseCircuitStore(std::shared_ptr<QuorvelDatabase> db) : db_(std::move(db)) {}

std::optional<HostDayState> DatabaseCircuitStore::load(std::string_view key, const Day& day) {
    std::optional<std::string> text = HostDayStore::hostDayState(*db_, day, key);
    if (!text)
        return std::nullopt;
    return parseHostDayState(*text);
}

void DatabaseCircuitStore::save(std::string_view key, const Day& day, const HostDayState& state) {
    HostDayStore::saveHostDayState(*db_, day, key, hostDayStateText(state));
}

std::vector<std::string> DatabaseCircuitStore::stopped(const Day& day) const {
    std::vector<std::string> keys;
    for (const auto& [key, text] : HostDayStore::hostDayStates(*db_, day)) {
        // Each row's text is decoded in full just to see whether a stop reason is present; the
        // reason itself is not returned.
        if (parseHostDayState(text).stopped)
            keys.push_back(key);
    }
    return keys;
}

}  // namespace quorvel
