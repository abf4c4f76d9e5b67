/*
 * Builds the closed-day alert text as an English and French pair handed to pick, with the day
 * written out by format and the reason in brackets. One method blames the reason for the whole
 * count, the other for a part of it; the numbers aren't compared here, so the caller chooses
 * between them.
 */
#include "QuorvelCore/Strings/HealthClosing.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Health {

std::string measuresFailedRun(int64_t count, const Day& day, std::string_view why) {
    const std::string date = format(day, "d MMMM");
    const std::string reason(why);
    // The singular is written out because French changes the verb as well as the noun: "a échoué"
    // against "ont échoué".
    if (count == 1)
        return pick("1 measurement failed on " + date + ": measuring failed on this PC (" + reason + ").",
                    "1 mesure a échoué le " + date + " : la mesure a échoué sur ce PC (" + reason + ").");
    const std::string n = fmt::format("{}", count);
    return pick(n + " measurements failed on " + date + ": measuring failed on this PC (" + reason + ").",
                n + " mesures ont échoué le " + date + " : la mesure a échoué sur ce PC (" + reason + ").");
}

// count is the day's total, not the remainder: 5 and 2 give "5 measurements failed", then "2 of
// them".
std::string measuresFailedPartlyRun(int64_t count, int64_t ofThem, const Day& day, std::string_view why) {
    const std::string date = format(day, "d MMMM");
    const std::string reason(why);
    const std::string n = fmt::format("{}", count);
    const std::string of = fmt::format("{}", ofThem);
    return pick(n + " measurements failed on " + date + "; " + of +
                    " of them because measuring failed on this PC (" + reason + ").",
                n + " mesures ont échoué le " + date + ", dont " + of +
                    " parce que la mesure a échoué sur ce PC (" + reason + ").");
}

}  // namespace quorvel::Strings::Health
