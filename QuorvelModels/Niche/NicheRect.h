#pragma once
// A rectangle of the niche map, in the page's drawing units: origin at the top left, y downwards.
#include "QuorvelCore/Base/JSONFwd.h"

namespace quorvel {

struct NicheRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double midX() const { return x + width * 0.5; }
    double midY() const { return y + height * 0.5; }
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }

    // Strict: rectangles that only share an edge do not intersect.
    bool intersects(const NicheRect& o) const {
        return x < o.maxX() && o.x < maxX() && y < o.maxY() && o.y < maxY();
    }
    // With a tolerance of 1e-9, so a box placed exactly on an edge by arithmetic stays inside.
    bool contains(const NicheRect& o) const {
        constexpr double slack = 1e-9;
        return o.x >= x - slack && o.maxX() <= maxX() + slack && o.y >= y - slack &&
               o.maxY() <= maxY() + slack;
    }
    // A negative d grows the rectangle.
    NicheRect insetBy(double d) const { return {x + d, y + d, width - 2 * d, height - 2 * d}; }

    bool operator==(const NicheRect&) const = default;
};

void to_json(JSON& json, const NicheRect& rect);

}  // namespace quorvel
