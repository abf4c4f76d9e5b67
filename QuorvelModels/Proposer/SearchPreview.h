#pragma once
// How a listing would show as one row of a store search on a phone: the first line (name or title)
// and the second (subtitle or short description), each cut with an ellipsis where it would overflow
// its column. Widths are those the page draws the row with: Inter bold at 16 points and regular at
// 14 (InterWidth).
#include <string>

#include "QuorvelCore/Records/Listings/ListingSlot.h"

namespace quorvel::SearchPreview {

struct Fit {
    std::string text;  // as shown, "…" at the end when cut
    bool cut = false;
    bool operator==(const Fit&) const = default;
};

struct Face {
    double size = 16;
    bool bold = true;
};

struct Row {
    Store store = Store::appStore;
    Fit first;
    Fit second;

    // What was cut, or that nothing was.
    std::string note() const;
    bool operator==(const Row&) const = default;
};

// The text column: 198 points beside the Apple stores' button, 282 on Google Play.
double textWidth(Store store);
// The text trimmed, whole when it fits the width, else its longest prefix that fits with "…".
Fit fit(const std::string& text, Face face, double width);
Row row(const ListingText& text);

}  // namespace quorvel::SearchPreview
