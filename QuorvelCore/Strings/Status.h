#pragma once
// Texts of the state of one rank reading: its one-line explanation and the rank cell of the exports.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Measurement/ObservationStatus.h"

namespace quorvel::Strings::Status {

std::string failed(std::string_view reason);
std::string correctedTo(std::string_view term);
std::string suspect();
std::string none();
std::string inProgress();
std::string measured(int64_t rank, int64_t from, std::string_view to);
std::string notRanked(int64_t cap);
std::string corrected(std::string_view term);
std::string correctedRank(int64_t rank);
std::string suspectOrder();
std::string suspectCheck();
std::string noMeasurement(std::string_view reason);
std::string measuring();
// The one-line explanation of a reading; no status yet reads as measuring. A not-ranked status words
// the cap it carries, not `cap`, which only bounds a measured range.

std::string explanation(const std::optional<ObservationStatus>& status, int64_t cap);
std::string moreThan(int64_t n);
std::string yesterdayToday();
std::string skipped(std::string_view reason);

}  // namespace quorvel::Strings::Status
