#pragma once
// The daily summary's pieces: an app's best move, competitors that moved ahead, one app's line in a
// summary of several apps.
#include <cstdint>
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel::Strings::Summary {

// "<competitor> overtook you on “<phrase>” (<country>)."
std::string overtook(std::string_view competitor, std::string_view phrase, std::string_view country);
// "<phrase> (<country>): 9th, +3 in 7 days."; the country already named, `change` the climb in places
// (from minus to), written with "+" above 0 and the minus sign U+2212 otherwise.
std::string move(std::string_view phrase, std::string_view country, int64_t to, int64_t change);
// One app's line in a summary of several apps: "<app> (<store>): <line>".
std::string appLine(std::string_view app, Store store, std::string_view line);

// The same pieces already written: the store's display name, the rank with its ordinal suffix and the
// signed change ("+3", "−2" with U+2212).
std::string app(std::string_view app, std::string_view store, std::string_view summary);
std::string move(std::string_view keyword, std::string_view country, std::string_view rank,
                 std::string_view change);

}  // namespace quorvel::Strings::Summary
