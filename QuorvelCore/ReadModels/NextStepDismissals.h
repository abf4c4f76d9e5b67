#pragma once
// The steps of the advice that the user put aside, each with the day it was dismissed: a dismissed
// step stays hidden for two weeks, then shows again while the advice still holds. Kept as one JSON
// text under `storageKey`, shared by the server and the agent's e-mails.
#include <map>
#include <optional>
#include <string>

#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

struct NextStepDismissals {
    static constexpr int64_t days = 14;
    static constexpr const char* storageKey = "nextSteps.dismissed";

    std::map<std::string, Day> dismissedOn{};

    // All or nothing: no text, a text that is not a JSON object of texts, or one value that is not a
    // real "yyyy-MM-dd" day gives no dismissals.
    static NextStepDismissals decoded(const std::optional<std::string>& encoded);
    // One JSON object, members in sorted order, days as "yyyy-MM-dd", slashes left as they are.
    std::string encoded() const;

    // Whether the step dismissed on D is still hidden today: today lies before D plus 14 days.
    bool isHidden(const std::string& id, Day today) const;
    // The day the step shows again; none when it is not dismissed.
    std::optional<Day> back(const std::string& id) const;
    void dismiss(const std::string& id, Day on) { dismissedOn[id] = on; }
    void restore(const std::string& id) { dismissedOn.erase(id); }
    void restoreAll() { dismissedOn.clear(); }
    // Only the entries that still hide their step today.
    NextStepDismissals pruned(Day today) const;

    bool operator==(const NextStepDismissals&) const = default;
};

}  // namespace quorvel
