#pragma once
// The texts about what followed competitors changed in their listings: the competitor-change alert,
// the competitors page's recent changes, one competitor's listing history and the alert's detail line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Competitors/RivalChange.h"
#include "QuorvelCore/Records/Listings/ListingField.h"

namespace quorvel::Strings::RivalChanges {

// The field with a possessive: "its title" for the name on Google Play, "its name" elsewhere, "its
// subtitle", "its short description"; any other field "its listing".
std::string its(ListingField field, Store store);
// Up to three codes as country names in the given order, joined as a list; four or more counted.
std::string places(const std::vector<std::string>& countries);
// "(empty)" for an absent or empty value, a version as it is, anything else quoted.
std::string text(const std::optional<std::string>& value, ListingField field);
// The alert message: one change in a sentence of its own; any other number as a list of changes,
// each with its countries.
std::string alert(std::string_view name, Store store, const std::vector<RivalChange>& changes);

std::string title();
// "Last 30 days · 3 apps followed".
std::string span(int64_t count);
std::string noneFollowed();
// No change in 30 days among the followed competitors.
std::string quiet(int64_t count);
std::string byApp();
// One competitor's changes in 30 days, with a zero form.
std::string count(int64_t count);
std::string openHelp(std::string_view name);
// The heading of a change row: "Title", "Name", "Promotional Text" ...
std::string label(ListingField field, Store store);
// Instead of the values, for fields kept only as a digest and for the icon.
std::string without(ListingField field);
std::string historyEyebrow(Store store);
// Since when the listing is read and, when any, in which countries lately.
std::string reading(Day since, const std::vector<std::string>& countries);
std::string notReadYet();
std::string nothingSince(Day day);
std::string nothingYet();
std::string done();
std::string alertDetail();

}  // namespace quorvel::Strings::RivalChanges
