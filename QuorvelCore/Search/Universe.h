#pragma once
// A keyword universe as text: the small CSV file a person writes by hand, one entry a line, whose
// store search result lists UniverseCollector gathers day by day.
//
//     # store,country,language,keyword
//     ios,us,en-us,photo editor
//     android,fr,fr-fr,retouche photo, pro
//
// Four fields separated by commas, no header and no quoting; the keyword is the rest of the line
// after the third comma, so it may hold commas itself. Lines starting with "#" are comments. Pure
// functions, safe from any thread.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Search/UniverseEntry.h"

namespace quorvel::Universe {

// The stores a universe may name; the Mac App Store is not collected.
inline constexpr std::array<Store, 3> stores = {Store::appStore, Store::iPad, Store::googlePlay};

// The entries of the text, in order. Lines end at any line break (LF, CR, CR LF, VT, FF, U+0085,
// U+2028, U+2029); each line and each field is trimmed of spaces and tabs. A line is kept only when
// it is well-formed UTF-8 and has four fields, the first exactly "ios", "ipad" or "android" and the
// other three not empty; the country is lower-cased. A key seen before drops the later line. Never
// throws for any text; unusable lines are dropped.
std::vector<UniverseEntry> parse(std::string_view text);

// One line per entry, the four fields joined with ",", each line ended by a line feed; no entries
// give a single line feed. An entry whose line would not read back as that same entry is left out
// (a line break in any field, a comma in the country or language, an empty or space-padded field, a
// Mac entry), so no keyword can add a line of its own to the file.
std::string csv(const std::vector<UniverseEntry>& entries);

}  // namespace quorvel::Universe
