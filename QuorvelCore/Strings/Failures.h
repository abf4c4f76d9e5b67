#pragma once
// The sentences the measuring side writes into alerts and run problems: a store that stops
// answering, an app that cannot be found, a failed self-check, days that went unmeasured.
// Whole sentences, with their full stop.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel::Strings {

// "<host> changed its format: measuring stopped for today."
std::string formatChanged(std::string_view host);
// "<host> is refusing measurements: stopped for today."
std::string hostBlocked(std::string_view host);
// "<source> can no longer be read: listings are not read again today; measuring goes on."
std::string listingUnreadable(std::string_view source);

// Where the app was not found. Codes count once; one country is named in parentheses, any other
// number (none included) is counted and listed in the country order.
std::string appNotFound(std::string_view name, Store store, const std::vector<std::string>& countries);

// A self-check that failed: the "crosscheck" kind (search order against the website), or any other
// kind, which is read as the own-name check.
std::string canaryFailed(Store store, std::string_view country, std::string_view kind);

// Days without a measurement, and which of them were filled in afterwards.
std::string daysMissing(const std::vector<Day>& missing, const std::vector<Day>& filled);

// "3 measurements failed on 5 March."; only exactly 1 is singular.
std::string measuresFailed(int64_t count, const Day& day);

}  // namespace quorvel::Strings
