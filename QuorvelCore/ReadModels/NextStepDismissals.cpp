/*
 * Turns the dismissed steps into one JSON text and back, and works out from each dismissal day
 * whether its step is still hidden. Hiding and pruning both rest on the day that back() gives, so
 * they agree on when a step returns.
 */
#include "QuorvelCore/ReadModels/NextStepDismissals.h"

#include <nlohmann/json.hpp>

namespace quorvel {

NextStepDismissals NextStepDismissals::decoded(const std::optional<std::string>& encoded) {
    if (!encoded)
        return {};
    // Exceptions are off here: malformed text gives a discarded value, which is not an object and
    // so ends in the check below.
    const nlohmann::json read = nlohmann::json::parse(*encoded, nullptr, false);
    if (!read.is_object())
        return {};
    NextStepDismissals dismissals;
    for (const auto& [id, value] : read.items()) {
        const std::optional<Day> day =
            value.is_string() ? Day::parse(value.get_ref<const std::string&>()) : std::nullopt;
        if (!day)
            return {};
        dismissals.dismissedOn.emplace(id, *day);
    }
    return dismissals;
}

std::string NextStepDismissals::encoded() const {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [id, day] : dismissedOn)
        object[id] = day.string();
    // A map of texts always encodes; replacement keeps a stray invalid byte from throwing.
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<Day> NextStepDismissals::back(const std::string& id) const {
    const auto found = dismissedOn.find(id);
    if (found == dismissedOn.end())
        return std::nullopt;
    return found->second.adding(days);
}

bool NextStepDismissals::isHidden(const std::string& id, Day today) const {
    const std::optional<Day> returns = back(id);
    // The return day itself is no longer hidden: a step dismissed on the 1st stays away through
    // the 14th and shows on the 15th.
    return returns && today < *returns;
}

NextStepDismissals NextStepDismissals::pruned(Day today) const {
    NextStepDismissals kept;
    for (const auto& [id, day] : dismissedOn)
        if (isHidden(id, today))
            kept.dismissedOn.emplace(id, day);
    return kept;
}

}  // namespace quorvel
