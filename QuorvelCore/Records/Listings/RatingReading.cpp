/*
 * Derives one day's rating from two sources in order of preference: the numeric app data first,
 * then the texts of a listing snapshot. The snapshot texts pass through strict parsers that accept
 * a text only as a whole. The exact flag records which source won.
 */
#include "QuorvelCore/Records/Listings/RatingReading.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace quorvel {

namespace {

const std::string* field(const ListingSnapshot& snapshot, ListingField name) {
    auto found = snapshot.fields.find(name);
    return found == snapshot.fields.end() ? nullptr : &found->second;
}

// A real number with a point as decimal separator, the whole text; infinities and NaN are no rating.
std::optional<double> number(std::string_view text) {
    // std::from_chars takes a leading minus but no plus, so one plus is removed here; "++4" is
    // then refused below.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    if (text.empty() || text.starts_with('+'))
        return std::nullopt;
    double value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // The stop check refuses trailing text, as in "4.5 stars", and isfinite is needed because
    // from_chars also reads "inf" and "nan".
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// An optional sign and one or more ASCII digits, nothing else; out of range is no number.
std::optional<int64_t> integer(std::string_view text) {
    if (text.starts_with('+'))
        text.remove_prefix(1);
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int64_t value = 0;
    auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || stop != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<RatingReading> RatingReading::from(Day day, const std::optional<AppFace>& face,
                                                 const std::optional<ListingSnapshot>& snapshot) {
    // An absent count compares unequal to 0, so a face with a rating and an unknown count still
    // qualifies. A rating of 4.5 with count 0 falls through to the snapshot.
    if (face && face->rating && *face->rating > 0 && face->ratingCount != int64_t(0))
        return RatingReading{day, *face->rating, face->ratingCount, true};
    if (!snapshot)
        return std::nullopt;
    const std::string* ratingText = field(*snapshot, ListingField::rating);
    if (!ratingText)
        return std::nullopt;
    std::optional<double> rating = number(*ratingText);
    if (!rating || *rating <= 0)
        return std::nullopt;
    std::optional<int64_t> count;
    // A count text that is missing or does not parse, such as "1,234", leaves the count unknown
    // without discarding the rating.
    if (const std::string* countText = field(*snapshot, ListingField::ratingCount))
        count = integer(*countText);
    if (count == int64_t(0))
        return std::nullopt;
    return RatingReading{day, *rating, count, false};
}

}  // namespace quorvel
