#include "QuorvelCore/Strings/Overview.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Overview {

std::string placesThisWeek(int64_t n) {
    const std::string number = (n > 0 ? "+" : "") + std::to_string(n);
    if (n == 1 || n == -1)
        return number + pick(" place this week", " place cette semaine");
    return number + pick(" places this week", " places cette semaine");
}

std::string weekFrom(std::string_view day) {
    return pick(fmt::format("week's change from {}", day), fmt::format("évolution sur 7 jours dès le {}", day));
}

std::string weekAfterMeasuring() {
    return pick("week's change after a week of measuring", "évolution après une semaine de mesure");
}

}  // namespace quorvel::Strings::Overview
