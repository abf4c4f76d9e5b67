/*
 * Turns the mark's grid measures into SVG path strings at a requested side length. MarkGeometry
 * gives the measures of the two cuts in units of the 32-unit grid; draw() scales them and moves
 * them to the centre. Its coordinates go through n(), which keeps the text short, and circle()
 * builds the pivot. The result is written as JSON for the page.
 */
#include "QuorvelModels/Onboarding/MarkPaths.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

double MarkGeometry::ringRadius() const {
    return cut == MarkCut::sign ? 12 : 11;
}

double MarkGeometry::ringStroke() const {
    // The stroke is centred on the radius: the sign's ring covers 10 to 14 units from the centre,
    // the dial's 9.625 to 12.375.
    return cut == MarkCut::sign ? 4 : 2.75;
}

double MarkGeometry::pivotRadius() const {
    return cut == MarkCut::sign ? 4 : 22.0 / 9.0;
}

double MarkGeometry::pivotSquare() const {
    // Has to stay the square of pivotRadius(): 4 squared is 16, and 22/9 squared is 5.9753.
    return cut == MarkCut::sign ? 16 : 5.975308641975309;
}

double MarkGeometry::innerPivotRadius() const {
    return cut == MarkCut::sign ? 0 : 0.9166666666666667;
}

double MarkGeometry::needleHalfWidth() const {
    return cut == MarkCut::sign ? 2 : 1.6;
}

std::vector<std::pair<double, double>> MarkGeometry::needle() const {
    const double h = needleHalfWidth();
    // For the sign 16 - 4 = 12, whose root 3.464 times 0.92 puts the base at x = 19.187; for the
    // dial it lies at about 17.7. The base corners fall inside the pivot circle, so the pivot
    // covers the joint. The max keeps the root defined if the needle were wider than the pivot.
    const double x0 = 16 + 0.92 * std::sqrt(std::max(0.0, pivotSquare() - h * h));
    if (cut == MarkCut::sign)
        return {{x0, 16 - h}, {30, 16 - h}, {30, 16 + h}, {x0, 16 + h}};
    // The tip at 25.625 is 9.625 from the centre, just at the inner edge of the dial's ring. The
    // sign's bar reaches 30, the outer edge of its ring.
    return {{x0, 16 - h}, {25.625, 16}, {x0, 16 + h}};
}

namespace MarkPaths {

std::string n(double value) {
    const double rounded = std::round(value * 1000) / 1000;
    // Going through an integer also turns a negative zero into "0": -0.0004 rounds to -0 and is
    // written without a sign.
    if (rounded == std::trunc(rounded))
        return std::to_string(static_cast<long long>(rounded));
    std::array<char, 32> buffer{};
    // The shortest text of a double needs at most 24 characters, so the buffer is large enough.
    const std::to_chars_result written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), rounded);
    return std::string(buffer.data(), written.ptr);
}

std::string circle(double c, double r) {
    // Two arcs are needed because SVG draws nothing for an arc that ends where it starts.
    // circle(16, 4) gives "M12 16a4 4 0 1 0 8 0a4 4 0 1 0 -8 0Z".
    return "M" + n(c - r) + " " + n(c) + "a" + n(r) + " " + n(r) + " 0 1 0 " + n(r + r) + " 0a" + n(r) + " " +
           n(r) + " 0 1 0 " + n(r * -2) + " 0Z";
}

Mark draw(MarkCut cut, double side, bool ticks) {
    const MarkGeometry geometry{cut};
    // One grid unit in output units: a side of 64 gives 2 and a centre of 32.
    const double u = side * 0.03125;
    Mark mark;
    mark.side = side;
    mark.center = 16 * u;
    const double center = mark.center;
    const double radius = geometry.ringRadius() * u;
    mark.stroke = geometry.ringStroke() * u;
    // From the angle 0 clockwise to 315°, leaving the gap at the upper right.
    mark.ring = "M" + n(center + radius) + " " + n(center) + "A" + n(radius) + " " + n(radius) + " 0 1 1 " +
                n(0.7071067811865474 * radius + center) + " " + n(-0.7071067811865477 * radius + center);
    if (ticks) {
        // The inner edge of the ring's stroke. A dial of side 64 has radius 22 and stroke 5.5, so
        // this is 19.25 and the ticks end at 17.75.
        const double inner = radius - mark.stroke / 2;
        // The ticks stop 1.5 output units inside the ring at every size.
        const double outer = inner - 1.5;
        // 21 ticks, 15.75° apart, spread over the ring's 315°, so the first and the last stand at
        // its two ends.
        for (int i = 0; i <= 20; ++i) {
            const bool isLong = i % 10 == 0;
            // Lengths are shares of the inner radius: ticks 0, 10 and 20 are long, the other even
            // ones medium and the odd ones short.
            const double length = isLong ? 0.2 : (i % 2 == 0 ? 0.13 : 0.08);
            const double start = outer - length * inner;
            const double angle = i * 315.0 / 20 * 3.141592653589793 / 180;
            mark.ticks.push_back(
                {"M" + n(std::cos(angle) * start + center) + " " + n(std::sin(angle) * start + center) + "L" +
                     n(std::cos(angle) * outer + center) + " " + n(std::sin(angle) * outer + center),
                 isLong});
        }
    }
    std::string needle;
    for (const auto& [x, y] : geometry.needle())
        needle += (needle.empty() ? "M" : "L") + n((x - 16) * u + center) + " " + n((y - 16) * u + center);
    mark.needle = needle + "Z";
    mark.pivot = circle(center, geometry.pivotRadius() * u);
    // Both circles run in the same direction within one path, so the inner one stays open only
    // under the even-odd fill rule.
    if (cut == MarkCut::dial)
        mark.pivot += circle(center, geometry.innerPivotRadius() * u);
    return mark;
}

void to_json(JSON& json, const Mark::Tick& tick) {
    json = JSON::object();
    json["d"] = tick.d;
    // The key is "long"; the member has an underscore because long is a C++ keyword.
    json["long"] = tick.long_;
}

void to_json(JSON& json, const Mark& mark) {
    json = JSON::object();
    json["side"] = mark.side;
    json["center"] = mark.center;
    json["ring"] = mark.ring;
    json["stroke"] = mark.stroke;
    json["ticks"] = mark.ticks;
    json["needle"] = mark.needle;
    json["pivot"] = mark.pivot;
}

}  // namespace MarkPaths

}  // namespace quorvel
