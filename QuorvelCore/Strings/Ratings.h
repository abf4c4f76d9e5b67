#pragma once
// The texts that present an app's store rating: title and help notes, the value, its change over a
// week or 28 days, the number of ratings and how many were gained, and the rating of one country.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

struct RatingChange;

namespace Strings::Ratings {

std::string title();
// Names the country where the app has the most ratings.
std::string help(std::string_view country);
std::string helpBefore();
std::string noRating();
std::string readNext();
// The average rating with 2 decimals when it is exact, else 1.
std::string value(double rating, bool exact);
// "+0.12 this week", "-0.1 in 28 days": "+" only before a change above zero.
std::string week(const RatingChange& change);
std::string month(const RatingChange& change);
std::string sameAsFourWeeksAgo();
// "1 rating", "1,234 ratings".
std::string count(int64_t n);
// "+3 ratings in 28 days", "-1 rating in 28 days": 1 and -1 are singular.
std::string gained(int64_t n);
// "France: 4.6 from 1,234 ratings"; `rating` and `count` come written.
std::string inCountry(std::string_view country, const std::string& rating, const std::string& count);

}  // namespace Strings::Ratings

}  // namespace quorvel
