#pragma once
// One evidence or edit line of a next step: the countries it speaks of, the week of ranks it shows
// and its sentence.
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/NextSteps/WeekRanks.h"

namespace quorvel {

struct StepLine {
    std::vector<std::string> countries{};  // empty for a line about the whole app
    std::optional<WeekRanks> week{};
    std::string text{};

    StepLine() = default;
    StepLine(std::vector<std::string> countries, std::optional<WeekRanks> week, std::string text)
        : countries(std::move(countries)), week(std::move(week)), text(std::move(text)) {}
    StepLine(const std::optional<std::string>& country, std::optional<WeekRanks> week, std::string text)
        : countries(country ? std::vector<std::string>{*country} : std::vector<std::string>{}),
          week(std::move(week)),
          text(std::move(text)) {}

    std::optional<std::string> country() const {
        return countries.empty() ? std::nullopt : std::optional<std::string>(countries.front());
    }

    // Lines without a week that say the same thing become one, with the countries of all of them in
    // order; lines with a week stay as they are.
    static std::vector<StepLine> merged(const std::vector<StepLine>& lines);

    bool operator==(const StepLine&) const = default;
};

}  // namespace quorvel
