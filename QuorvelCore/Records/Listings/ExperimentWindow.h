#pragma once
// The one set of days and fields every part of a listing experiment follows: which changes open
// one, the week before the change and the days after it has settled.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Listings/ListingField.h"

namespace quorvel::ExperimentWindow {

inline constexpr int64_t beforeDays = 7;
inline constexpr int64_t settleDays = 3;
inline constexpr int64_t verdictDay = 28;
inline constexpr std::array<ListingField, 5> fields = {ListingField::name, ListingField::subtitle,
                                                       ListingField::keywords, ListingField::shortDescription,
                                                       ListingField::descriptionHash};

bool opens(ListingField field);

struct Ranges {
    std::vector<Day> before{};  // the seven days before the opening day
    std::vector<Day> after{};   // opening day + 3 through today, at least that one day
};
Ranges ranges(Day openedOn, Day today);

}  // namespace quorvel::ExperimentWindow
