#pragma once
// The one-line headline of an app's day: how many keywords climbed and fell, or why there is nothing
// to say, and the store's correction of a keyword.
#include <cstdint>
#include <string>

namespace quorvel::Strings::Headline {

std::string noMeasureYet();
std::string firstDay();
std::string nothingMoved();
// One to ten as a lower-case word, any other count in decimal digits.
std::string number(int64_t n);
std::string noun(int64_t n);
// "three keywords rise"; lower case, without a full stop.
std::string rising(int64_t n);
// "two keywords fall", or "two fall" when it follows rising() in the same sentence.
std::string falling(int64_t n, bool afterRise);
// `maker` is "Apple" or "Google Play"; `still` when the same correction was reported before.
std::string corrects(const std::string& maker, const std::string& typed, const std::string& to, bool still);

}  // namespace quorvel::Strings::Headline
