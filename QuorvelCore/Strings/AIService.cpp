#include "QuorvelCore/Strings/AIService.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::AIService {

std::string left(const AIQuota& quota) {
    if (quota.remaining == 0) {
        if (!quota.resetsAt)
            return pick("No proposals left this month", "Plus de proposition ce mois-ci");
        const std::string day = format(Day::of(*quota.resetsAt, Calendar::current()), "d MMMM");
        return pick("No proposals left this month: more on " + day,
                    "Plus de proposition ce mois-ci : les suivantes le " + day);
    }
    if (quota.remaining == 1)
        return pick("1 proposal left this month", "Il te reste 1 proposition ce mois-ci");
    return pick(fmt::format("{} proposals left this month", quota.remaining),
                fmt::format("Il te reste {} propositions ce mois-ci", quota.remaining));
}

}  // namespace quorvel::Strings::AIService
