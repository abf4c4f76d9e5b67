#pragma once
// Short notes that keep screens and actions consistent: the average position's note, the ideas
// heading, a followed competitor's role, the notices of work already under way elsewhere, and the prefix
// naming the app in the listing proposer's messages.
#include <cstdint>
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel::Strings::Coherence {

std::string noneRanked();
std::string noWeekBefore();
std::string positionsFor(std::string_view name, Store store);
std::string followRunElsewhere(std::string_view name, int64_t done, int64_t of);
std::string archiveBusy(std::string_view name);
std::string proposalUnderWay(std::string_view name);
std::string competitorOf(std::string_view name);
std::string notNearYourApps();
std::string aboutApp(std::string_view name, std::string_view text);

}  // namespace quorvel::Strings::Coherence
