/*
 * Words the outcome of an experiment as lower-case fragments without a full stop, ready to sit
 * inside a longer line. Nothing is calculated here: the caller decides between helped and hurt,
 * and passes both averages already written as text, the earlier one first.
 */
#include "QuorvelCore/Strings/Verdict.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Verdict {

std::string pending(std::string_view day) {
    return pick(fmt::format("verdict on {}", day), fmt::format("verdict le {}", day));
}

std::string helped(std::string_view before, std::string_view after) {
    return pick(fmt::format("helped: from {} to {} on average", before, after),
                fmt::format("a aidé : de {} à {} en moyenne", before, after));
}

std::string hurt(std::string_view before, std::string_view after) {
    return pick(fmt::format("hurt: from {} to {} on average", before, after),
                fmt::format("a nui : de {} à {} en moyenne", before, after));
}

std::string noEffect() {
    return pick("no measurable effect", "sans effet mesurable");
}

std::string notEnough() {
    return pick("not enough measurements to conclude", "pas assez de mesures pour conclure");
}

}  // namespace quorvel::Strings::Verdict
