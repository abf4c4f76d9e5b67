#pragma once
// The system's mark, a dial (an open ring with a gap at the upper right, an optional scale of ticks,
// a needle pointing right and a round pivot), drawn as SVG path data for the page. The mark is
// designed on a 32 × 32 grid centred on (16, 16), y growing downwards, angles clockwise from the
// positive x axis; a mark drawn at side s scales that grid by s/32.
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"

namespace quorvel {

// The small sign (a thick ring and a bar needle) and the large dial (a thinner ring, a triangle
// needle and a pivot with an inner circle).
enum class MarkCut { sign, dial };

struct MarkGeometry {
    MarkCut cut = MarkCut::sign;

    double ringRadius() const;
    double ringStroke() const;
    double pivotRadius() const;
    // The square of the pivot radius as the needle's base is worked out from.
    double pivotSquare() const;
    // Only the dial has one; 0 for the sign.
    double innerPivotRadius() const;
    double needleHalfWidth() const;
    // The needle's corners in grid units, pointing along the angle 0; its base lies 92% of the way
    // from the centre to where its edges cross the pivot circle.
    std::vector<std::pair<double, double>> needle() const;
};

namespace MarkPaths {

struct Mark {
    struct Tick {
        std::string d;
        bool long_ = false;  // "long": the first, the middle and the last
        bool operator==(const Tick&) const = default;
    };
    double side = 0;
    double center = 0;
    std::string ring;  // to be stroked
    double stroke = 0;
    std::vector<Tick> ticks;  // 21, or none
    std::string needle;
    std::string pivot;
    bool operator==(const Mark&) const = default;
};

Mark draw(MarkCut cut, double side, bool ticks);
// A coordinate rounded to three decimals (halves away from zero): whole values without a decimal
// point, others in the shortest text that reads back as the rounded double.
std::string n(double value);
// A full circle centred on (c, c): two relative half arcs from its leftmost point, closed.
std::string circle(double c, double r);

void to_json(JSON& json, const Mark::Tick& tick);
void to_json(JSON& json, const Mark& mark);

}  // namespace MarkPaths

}  // namespace quorvel
