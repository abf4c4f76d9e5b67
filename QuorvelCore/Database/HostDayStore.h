#pragma once
// The circuits' day states (table host_day): one JSON text per day and circuit key. Every operation
// throws the database's errors unchanged.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

class QuorvelDatabase;

namespace HostDayStore {

// The stored JSON text of a circuit key's day state; absent without a row.
std::optional<std::string> hostDayState(const QuorvelDatabase& db, Day day, std::string_view key);
// Stores the text as the key's state of the day, replacing any earlier one.
void saveHostDayState(const QuorvelDatabase& db, Day day, std::string_view key, std::string_view state);
// Every (key, state text) of the day, in ascending key order.
std::vector<std::pair<std::string, std::string>> hostDayStates(const QuorvelDatabase& db, Day day);

}  // namespace HostDayStore

}  // namespace quorvel
