#pragma once
// Texts of the overview's rank scale: its lines, segments, week bars and what changed in the listings.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Listings/ListingField.h"

namespace quorvel::Strings::OverviewScale {

std::string topTenEngraved();
std::string days(int64_t n);
// The rating figures have no possessive: their plain field name.
std::string possessive(ListingField field);
// French agrees the verb with the fields: plural for several, or for keywords or screenshots alone.
std::string yourChange(const std::vector<ListingField>& fields, const Day& day);
// A change of subtitle alone is told whatever `subtitle` says when the name did not change.
std::string competitorChange(std::string_view name, bool renamed, bool subtitle, const Day& day);
std::string topThreeLine();
std::string range(int64_t first, int64_t last);
std::string notRanked();
std::string notInFirst(int64_t depth);
std::string corrected();
std::string suspect();
std::string notMeasured();
std::string measuring();
std::string topThree();
std::string summary(int64_t total, int64_t topTen, int64_t topThree, int64_t ranked, int64_t unranked);
std::string title(int64_t n);
std::string allCountries();
std::string scope(std::string_view country);
std::string scopeToday();
std::string countryMenu();
std::string segmentTab(std::string_view band, int64_t n);
std::string logarithmic();
std::string nothingUnranked();
std::string openSegment(std::string_view band, int64_t n);
std::string reasonCount(int64_t n, std::string_view reason);
// Places since a week before, positive when the keyword went up.
std::string move(int64_t places);
std::string needleHelp(std::string_view keyword);
std::string andMore(int64_t n);
std::string noKeyword();
std::string topTenEachDay();
std::string topTenLine();
std::string span();
std::string averagePosition();
std::string events();
std::string hatched();
std::string dayReading(std::string_view day, int64_t topTen, int64_t topThree);
std::string dayGap(std::string_view day);
std::string dayWaiting(std::string_view day);
std::string measuredSince(std::string_view day);
std::string chartSummary(int64_t days, int64_t start, int64_t end);
std::string noDayYet();
std::string rating();
std::string weeks(int64_t n);
std::string outOfFive();
std::string keptSince(const Day& day);
// The signed change of the average rating, its size with `digits` decimals; 0 has no number.
std::string ratingMove(double rating, int64_t digits);
std::string competitorRating(std::string_view name, std::string_view rating);
std::string newRatingsEachWeek();
std::string weekBar(int64_t n, std::string_view week);
std::string ratingSummary(std::string_view rating, std::string_view country);
std::string ratingIn(std::string_view country);
std::string chartTitle(std::string_view category, std::string_view chart);
std::string chartScope(std::string_view country, int64_t days);
// Places over the chart's period, positive when the app went up.
std::string placesMove(int64_t places);
std::string chartSummary(std::string_view title, int64_t first, int64_t last);
std::string notListedThatDay();
// "+" for 0 and above; a fall keeps its own minus sign.
std::string downloadsDetail(int64_t percent);
std::string lastThirtyDays();
std::string store();

}  // namespace quorvel::Strings::OverviewScale
