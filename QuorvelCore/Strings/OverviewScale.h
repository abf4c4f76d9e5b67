#pragma once
// The overview's rank scale and chart flags: band captions, reasons for a missing rank, and the
// captions of listing changes on the daily chart.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Listings/ListingField.h"
#include "QuorvelCore/Records/Day.h"

namespace quorvel::Strings::OverviewScale {

std::string topThree();
// "4 to 10" / "4 à 10".
std::string range(int64_t a, int64_t b);
std::string notRanked();
std::string notInFirst(int64_t n);
std::string corrected();
std::string suspect();
std::string notMeasured();
std::string measuring();
// "your name" / "ton nom"; rating, ratingCount and installs take the field's own name.
std::string possessive(ListingField field);
// "Your name and subtitle changed, 5 Mar".
std::string yourChange(const std::vector<ListingField>& fields, const Day& day);
// "Notes renamed, 5 Mar".
std::string competitorChange(std::string_view name, bool renamed, bool subtitle, const Day& day);

}  // namespace quorvel::Strings::OverviewScale
