/*
 * Words the state of a rank reading in English or French; both texts are built, then pick returns
 * one. explanation is the hub: it tests an ObservationStatus against its alternatives in turn and
 * passes the data of the one it finds to the small text functions around it. Nothing is kept
 * between calls.
 */
#include "QuorvelCore/Strings/Status.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Status {

std::string failed(std::string_view reason) {
    return pick(fmt::format("failed ({})", reason), fmt::format("échec ({})", reason));
}

std::string correctedTo(std::string_view term) {
    return pick(fmt::format("corrected to “{}”", term), fmt::format("corrigé en « {} »", term));
}

std::string suspect() {
    return pick("suspect", "douteux");
}

std::string none() {
    return pick("no measurement", "pas de mesure");
}

std::string inProgress() {
    return pick("measuring", "en cours");
}

// The upper bound is text so that it can be a number or moreThan's phrase. Rank 12, from 9 and to
// "15" give 12 with its suffix, then "(from 9 to 15 depending on the search)".
std::string measured(int64_t rank, int64_t from, std::string_view to) {
    return pick(
        fmt::format("{}{} (from {} to {} depending on the search)", rank, ordinalSuffix(rank), from, to),
        fmt::format("{}{} (de {} à {} selon la mesure)", rank, ordinalSuffix(rank), from, to));
}

std::string notRanked(int64_t cap) {
    return pick(fmt::format("not in the first {}", cap), fmt::format("absent des {} premiers", cap));
}

std::string corrected(std::string_view term) {
    return pick(fmt::format("the store searched “{}” instead", term),
                fmt::format("le store a cherché « {} » à la place", term));
}

// Starts with its own semicolon, so it can be appended straight to corrected's text.
std::string correctedRank(int64_t rank) {
    return pick(fmt::format("; your app is {}{} there", rank, ordinalSuffix(rank)),
                fmt::format(" ; ton app y est {}{}", rank, ordinalSuffix(rank)));
}

std::string suspectOrder() {
    return pick("suspect measurement: a different order from the store’s website",
                "mesure douteuse : ordre différent du site du store");
}

std::string suspectCheck() {
    return pick("suspect measurement: a check failed", "mesure douteuse : un contrôle a échoué");
}

std::string noMeasurement(std::string_view reason) {
    return pick(fmt::format("no measurement: {}", reason), fmt::format("pas de mesure : {}", reason));
}

std::string measuring() {
    return pick("measuring", "mesure en cours");
}

std::string explanation(const std::optional<ObservationStatus>& status, int64_t cap) {
    if (!status)
        return measuring();
    if (const auto* measured = status->get<ObservationStatus::Measured>()) {
        // If an end is missing or both are equal there is no spread to tell, and the bare rank is
        // returned. With cap 200, a maximum of 200 is printed as it is and 201 becomes "more than
        // 200".
        if (measured->min && measured->max && *measured->min != *measured->max) {
            const std::string to = *measured->max <= cap ? fmt::format("{}", *measured->max) : moreThan(cap);
            // The Status:: prefix is needed: the local pointer named measured hides the function.
            // The same goes for notRanked and corrected below.
            return Status::measured(measured->rank, *measured->min, to);
        }
        return fmt::format("{}{}", measured->rank, ordinalSuffix(measured->rank));
    }
    if (const auto* notRanked = status->get<ObservationStatus::NotRanked>())
        return Status::notRanked(notRanked->cap);
    if (const auto* corrected = status->get<ObservationStatus::Corrected>()) {
        std::string text = Status::corrected(corrected->to);
        if (corrected->rank)
            text += correctedRank(*corrected->rank);
        return text;
    }
    // Any reason other than "cross-check" gets the general failed-check text.
    if (const auto* suspect = status->get<ObservationStatus::Suspect>())
        return suspect->reason == "cross-check" ? suspectOrder() : suspectCheck();
    if (const auto* failed = status->get<ObservationStatus::Failed>())
        return noMeasurement(reason(failed->reason));
    if (const auto* skipped = status->get<ObservationStatus::Skipped>())
        return noMeasurement(reason(skipped->reason));
    // A status that matches none of the alternatives above reads as still measuring.
    return measuring();
}

std::string moreThan(int64_t n) {
    return pick(fmt::format("more than {}", n), fmt::format("plus de {}", n));
}

std::string yesterdayToday() {
    return pick(" (yesterday; today in progress)", " (hier ; aujourd'hui en cours)");
}

std::string skipped(std::string_view reason) {
    return pick(fmt::format("skipped ({})", reason), fmt::format("sauté ({})", reason));
}

}  // namespace quorvel::Strings::Status
