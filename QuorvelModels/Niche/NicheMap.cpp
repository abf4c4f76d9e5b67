/*
 * Computes the layout of the niche map: phrases become dots, with difficulty running to the right
 * and popularity upwards, and the best dots get term labels that keep clear of each other.
 * geometry() fixes the plot from the view's size, and its x() and y() turn axis values into
 * positions for dots, ticks and zones. dots() has to run before labels(), which reads the finished
 * dots and places labels one by one, each avoiding those already there. Text widths come from the
 * caller's measure, or from engravedWidth() for zone titles.
 */
#include "QuorvelModels/Niche/NicheMap.h"

#include <algorithm>
#include <cmath>

#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Records/Search/Competition.h"
#include "QuorvelCore/Strings/NicheScreen.h"

namespace quorvel {

void to_json(JSON& json, const NicheRect& rect) {
    json = JSON::object();
    json["x"] = rect.x;
    json["y"] = rect.y;
    json["width"] = rect.width;
    json["height"] = rect.height;
}

}  // namespace quorvel

namespace quorvel::NicheMap {

namespace {

// The axis runs 0 to 100; anything else, NaN included, lands on an edge.
double clamped(double value) {
    // Written as a negation because NaN fails every comparison: a test for value < 0 would let it
    // through into the positions. So -5 and NaN give 0, and 130 gives 100.
    if (!(value >= 0))
        return 0;
    return value > 100 ? 100 : value;
}

// A dot's box with a margin of 1: what a label or a leader must keep clear of.
NicheRect keepClear(const Dot& dot) {
    return dot.box().insetBy(-1);
}

bool strictlyInside(const Point& point, const NicheRect& rect) {
    // Strict on all four sides: a point on the border is outside, so a leader may run along the
    // edge of a box.
    return rect.x < point.x && point.x < rect.maxX() && rect.y < point.y && point.y < rect.maxY();
}

// The fifteen inner points at sixteenths of the segment; the ends are not tested.
std::array<Point, 15> samples(const Leader& line) {
    std::array<Point, 15> points;
    for (int k = 1; k <= 15; ++k) {
        const double t = k * 0.0625;
        points[k - 1] = {line.fromX + t * (line.toX - line.fromX), line.fromY + t * (line.toY - line.fromY)};
    }
    return points;
}

bool anyInside(const Leader& line, const NicheRect& rect) {
    return std::ranges::any_of(samples(line),
                               [&](const Point& point) { return strictlyInside(point, rect); });
}

bool fits(const NicheRect& frame, const Dot& owner, const std::vector<Dot>& dots, const Geometry& geometry,
          const std::vector<NicheRect>& avoiding, const std::vector<Label>& placed) {
    // The frame must lie in the plot and then miss the placed labels, the avoided rectangles and
    // the other dots. The owner's dot is exempt, since its label is meant to sit close to it.
    if (!geometry.plot.contains(frame))
        return false;
    // Earlier leaders count too, so a new label does not cover the sampled points of a line
    // already placed.
    for (const Label& label : placed)
        if (label.frame.intersects(frame) || (label.leader && anyInside(*label.leader, frame)))
            return false;
    for (const NicheRect& avoided : avoiding)
        if (avoided.intersects(frame))
            return false;
    return std::ranges::none_of(
        dots, [&](const Dot& dot) { return dot.id != owner.id && keepClear(dot).intersects(frame); });
}

bool leaderFits(const Leader& line, const Dot& owner, const std::vector<Dot>& dots,
                const std::vector<Label>& placed) {
    // The counterpart of fits() for the line: it must miss the other dots and the labels placed so
    // far. Leaders are not tested against each other, so two may cross.
    for (const Dot& dot : dots)
        if (dot.id != owner.id && anyInside(line, keepClear(dot)))
            return false;
    return std::ranges::none_of(placed, [&](const Label& label) { return anyInside(line, label.frame); });
}

std::optional<int64_t> medianOf(const NicheFinder::Phrase& phrase) {
    // Missing facts and facts without a ratings count both come out as none, so callers have one
    // value to test.
    return phrase.facts ? phrase.facts->medianRatings : std::nullopt;
}

}  // namespace

std::string_view rawValue(Zone zone) {
    return zone == Zone::openGround ? "openGround" : "crowded";
}

std::optional<Zone> zoneNamed(std::string_view text) {
    // These names must match rawValue(), or a written zone would not read back as itself. Other
    // text, including other letter case, gives none.
    if (text == "openGround")
        return Zone::openGround;
    if (text == "crowded")
        return Zone::crowded;
    return std::nullopt;
}

// --- Plot and axes.

Geometry geometry(double width, double height) {
    // The floor of 1 keeps the plot's width and height positive when the view is smaller than its
    // margins.
    return {width, height,
            NicheRect{leftMargin, topMargin, std::max(width - leftMargin - rightMargin, 1.0),
                      std::max(height - topMargin - bottomMargin, 1.0)}};
}

double Geometry::x(double value) const {
    // With plot.x at 40 and a plot 500 wide, a value of 40 lands at 40 * 500 / 100 + 40 = 240.
    return clamped(value) * plot.width / 100 + plot.x;
}

double Geometry::y(double value) const {
    // Positions grow downwards while values grow upwards, so the value is turned over. With plot.y
    // at 40 and a plot 200 high, 75 lands at 0.25 * 200 + 40 = 90.
    return (1 - clamped(value) / 100) * plot.height + plot.y;
}

std::vector<double> Geometry::gridX() const {
    return {x(25), x(50), x(75)};
}

std::vector<double> Geometry::gridY() const {
    return {y(25), y(50), y(75)};
}

std::vector<Tick> Geometry::xTicks() const {
    std::vector<Tick> made;
    for (int64_t value : ticks)
        made.push_back({value, x(static_cast<double>(value))});
    return made;
}

std::vector<Tick> Geometry::yTicks() const {
    std::vector<Tick> made;
    for (int64_t value : ticks)
        made.push_back({value, y(static_cast<double>(value))});
    return made;
}

NicheRect Geometry::openGround() const {
    // Difficulty 0 to 40, popularity 50 to 100. y(100) is the top and so the smaller position,
    // which makes y(50) - y(100) a positive height.
    return {x(0), y(100), x(40) - x(0), y(50) - y(100)};
}

NicheRect Geometry::crowded() const {
    // The same popularity band for difficulty 60 to 100; the strip between 40 and 60 belongs to
    // neither rectangle.
    return {x(60), y(100), x(100) - x(60), y(50) - y(100)};
}

std::vector<NicheRect> zoneEdges(const Geometry& g) {
    // Only the inner sides get an edge: the vertical one facing the middle and the bottom one of
    // each zone. Each strip is 3 thick, and the shift of 1.5 centres it on the boundary.
    const double tall = g.y(50) - g.y(100);
    return {
        {g.x(40) - 1.5, g.y(100), 3, tall},
        {g.x(0), g.y(50) - 1.5, g.x(40) - g.x(0), 3},
        {g.x(60) - 1.5, g.y(100), 3, tall},
        {g.x(60), g.y(50) - 1.5, g.x(100) - g.x(60), 3},
    };
}

std::vector<ZoneLabel> zoneLabels(const Geometry& g, const Measure& measure) {
    // Starting 31 above the plot with a height of 28 leaves a gap of 3 over the plot's top.
    const double top = g.plot.y - 31;
    auto width = [&](const std::string& title, const std::string& note) {
        // The wider of the two texts decides, so neither title nor note runs out of the frame by
        // these widths.
        return std::max(engravedWidth(title), measure(note)) + 2;
    };
    ZoneLabel open{Zone::openGround, Strings::NicheScreen::openGround(),
                   Strings::NicheScreen::openGroundNote()};
    open.frame = {g.x(0), top, width(open.title, open.note), 28};
    ZoneLabel crowded{Zone::crowded, Strings::NicheScreen::crowded(), Strings::NicheScreen::crowdedNote()};
    // The width is needed before the frame, because this label ends at the plot's right edge and
    // its left side follows from that.
    const double w = width(crowded.title, crowded.note);
    crowded.frame = {g.x(100) - w, top, w, 28};
    crowded.trailing = true;
    return {std::move(open), std::move(crowded)};
}

// --- Dots.

double radius(int64_t sharedBy) {
    // Grows from 2.5 for no sharing to 8.9 at 16, where it stops: 5 gives 4.5, and 40 gives the
    // same 8.9 as 16.
    return 2.5 + 0.4 * static_cast<double>(std::clamp<int64_t>(sharedBy, 0, 16));
}

std::vector<Dot> dots(const std::vector<NicheFinder::Phrase>& phrases, const Geometry& g) {
    std::vector<Dot> made;
    for (const NicheFinder::Phrase& phrase : phrases) {
        const std::optional<int64_t> median = medianOf(phrase);
        if (phrase.corrected || !phrase.popularity || !median || phrase.isAppName())
            continue;
        const int64_t d = Competition::difficulty(*median);
        const int64_t p = *phrase.popularity;
        // A missing score becomes 0: the dot is drawn, but labels() passes it over, as it takes
        // only scores above 0.
        made.push_back(Dot{phrase.ordinal, phrase.term, p, d, phrase.sharedBy, phrase.score.value_or(0),
                           phrase.popularityIsEstimate.value_or(true), g.x(static_cast<double>(d)),
                           g.y(static_cast<double>(p)), radius(phrase.sharedBy), zone(p, d)});
    }
    // Open ground drawn last, so on top; the best dots of each group after the others.
    std::ranges::stable_sort(made, [](const Dot& a, const Dot& b) {
        const int groupA = a.zone == Zone::openGround ? 1 : 0;
        const int groupB = b.zone == Zone::openGround ? 1 : 0;
        if (groupA != groupB)
            return groupA < groupB;
        if (a.score != b.score)
            return a.score < b.score;
        // On equal scores the lowest id ends up last and so on top; it is also the one labels()
        // tries first.
        return a.id > b.id;
    });
    return made;
}

// --- Term labels.

std::vector<NicheRect> places(const Dot& dot, double w, double h) {
    // d serves the last row of places, where the label's nearest corner lies d from the centre
    // along both axes.
    const double x = dot.x, y = dot.y, r = dot.radius, d = 0.7 * r + 1;
    const double right = x + r + labelGap, left = x - r - labelGap - w;
    const double above = y - r - 2 - h, below = y + r + 2;
    // clang-format off
    // Four rows of four, in the order they are tried.
    return {
        {right, y - h / 2, w, h},  {left, y - h / 2, w, h},      {x - w / 2, above, w, h},  {x - w / 2, below, w, h},
        {right, y - h - 1, w, h},  {right, y + 1, w, h},         {left, y - h - 1, w, h},   {left, y + 1, w, h},
        {x - 4, above, w, h},      {x + 4 - w, above, w, h},     {x - 4, below, w, h},      {x + 4 - w, below, w, h},
        {x + d, y - d - h, w, h},  {x - d - w, y - d - h, w, h}, {x + d, y + d, w, h},      {x - d - w, y + d, w, h},
    };
    // clang-format on
}

std::vector<NicheRect> farther(const Dot& dot, double w, double h) {
    const double x = dot.x, y = dot.y;
    std::vector<NicheRect> made;
    for (double distance : {16.0, 30.0, 44.0}) {
        // Three rings of eight places, nearest ring first, each measured from the dot's rim. A
        // radius of 4 gives s = 20 and q = 15 on the first ring; q places the labels set off
        // diagonally.
        const double s = distance + dot.radius, q = 0.75 * s;
        made.insert(made.end(), {
                                    {x + q, y - q - h, w, h},
                                    {x - q - w, y - q - h, w, h},
                                    {x - w / 2, y - s - h, w, h},
                                    {x + q, y + q, w, h},
                                    {x - q - w, y + q, w, h},
                                    {x - w / 2, y + s, w, h},
                                    {x + s + labelGap, y - h / 2, w, h},
                                    {x - s - labelGap - w, y - h / 2, w, h},
                                });
    }
    return made;
}

Leader leader(const Dot& dot, const NicheRect& frame) {
    // Clamping the dot's centre into the frame gives the frame's nearest point, where the leader
    // ends.
    const double toX = std::min(std::max(dot.x, frame.x), frame.maxX());
    const double toY = std::min(std::max(dot.y, frame.y), frame.maxY());
    const double vx = toX - dot.x, vy = toY - dot.y;
    // The floor prevents a division by zero when the centre lies inside the frame and vx and vy
    // are both 0.
    const double n = std::max(std::sqrt(vx * vx + vy * vy), 0.001);
    const double reach = dot.radius + 1.5;
    // The line starts 1.5 outside the rim. For a dot at 0, 0 with radius 2.5 and an end at 30,
    // -40, n is 50 and reach 4, so it starts at 2.4, -3.2.
    return {dot.x + vx / n * reach, dot.y + vy / n * reach, toX, toY};
}

std::vector<Label> labels(const std::vector<Dot>& dots, const Geometry& geometry,
                          const std::vector<NicheRect>& avoiding, int64_t count, const Measure& measure) {
    std::vector<Label> placed;
    // This check also keeps a negative count away from the cast to size_t below.
    if (count <= 0)
        return placed;
    std::vector<const Dot*> candidates;
    for (const Dot& dot : dots)
        if (dot.score > 0)
            candidates.push_back(&dot);
    std::ranges::stable_sort(candidates, [](const Dot* a, const Dot* b) {
        return a->score != b->score ? a->score > b->score : a->id < b->id;
    });
    // Twice the wanted number, so a dot without room can be replaced by the next best while the
    // search stays bounded. A count of 5 tries at most 10 dots and can still return fewer than 5
    // labels.
    const size_t tried = std::min(candidates.size(), static_cast<size_t>(2 * count));
    for (size_t i = 0; i < tried && static_cast<int64_t>(placed.size()) < count; ++i) {
        const Dot& dot = *candidates[i];
        const double w = measure(dot.term);
        const double h = labelHeight;
        std::optional<Label> label;
        // The first place that fits wins, so the order of places() is the order of preference.
        // Placed labels never move, which gives the best-scored dots first pick.
        for (const NicheRect& frame : places(dot, w, h))
            if (fits(frame, dot, dots, geometry, avoiding, placed)) {
                label = Label{dot.id, dot.term, frame, std::nullopt};
                break;
            }
        // Reached only when all sixteen near places failed. Out here the leader must fit as well,
        // so a free frame with a blocked line is passed over.
        if (!label)
            for (const NicheRect& frame : farther(dot, w, h)) {
                if (!fits(frame, dot, dots, geometry, avoiding, placed))
                    continue;
                const Leader line = leader(dot, frame);
                if (leaderFits(line, dot, dots, placed)) {
                    label = Label{dot.id, dot.term, frame, line};
                    break;
                }
            }
        if (label)
            placed.push_back(std::move(*label));
    }
    return placed;
}

// --- Callout.

std::optional<Callout> callout(const NicheFinder::Phrase& phrase) {
    const std::optional<int64_t> median = medianOf(phrase);
    if (!phrase.popularity || !median)
        return std::nullopt;
    // medianOf() gives a value only when facts is set, so this dereference relies on the check
    // above.
    const NicheFinder::Facts& facts = *phrase.facts;
    return Callout{
        phrase.term,
        {Strings::NicheScreen::popularity(*phrase.popularity, phrase.popularityIsEstimate.value_or(true)),
         Strings::NicheScreen::difficulty(Competition::difficulty(*median)),
         Strings::NicheScreen::withinReach(facts.withinReach()),
         Strings::NicheScreen::sharedBy(phrase.sharedBy)}};
}

Point calloutOrigin(const Dot& dot, double width, double height, const Geometry& geometry) {
    const double k = dot.radius + 8;
    double x = dot.x + k;
    // The callout starts up and to the right, and flips left when it would come within 2 of the
    // view's edge. In a view 400 wide, a dot at 350 with radius 4 and a callout 100 wide give 362,
    // which ends at 462, so x becomes 238.
    if (geometry.width - 2 < x + width)
        x = dot.x - k - width;
    double y = dot.y - k - height;
    if (y < 2)
        y = dot.y + k;
    // A callout flipped below the dot may pass the bottom, so it is pulled back up. The inner max
    // keeps the limit at 2 or more, so one taller than the view still shows its top.
    y = std::min(std::max(y, 2.0), std::max(geometry.height - height - 2, 2.0));
    return {std::max(x, 2.0), y};
}

// --- Pending marks, summary, widths.

std::vector<double> pending(const std::vector<NicheFinder::Phrase>& phrases, const Geometry& geometry) {
    std::vector<const NicheFinder::Phrase*> waiting;
    for (const NicheFinder::Phrase& phrase : phrases)
        if (!phrase.corrected && !phrase.popularity && !phrase.score && medianOf(phrase) &&
            !phrase.isAppName())
            waiting.push_back(&phrase);
    // The result holds bare positions, so this order is all that relates them to their phrases.
    std::ranges::stable_sort(waiting, {}, &NicheFinder::Phrase::ordinal);
    std::vector<double> xs;
    for (const NicheFinder::Phrase* phrase : waiting)
        xs.push_back(geometry.x(static_cast<double>(Competition::difficulty(*medianOf(*phrase)))));
    return xs;
}

std::string summary(const std::vector<Dot>& dots) {
    const auto open =
        std::ranges::count_if(dots, [](const Dot& dot) { return dot.zone == Zone::openGround; });
    return Strings::NicheScreen::summary(static_cast<int64_t>(dots.size()), static_cast<int64_t>(open));
}

double engravedWidth(std::string_view text) {
    // Counts graphemes, not bytes, so an accented letter counts once. Ten of them give 78.
    return static_cast<double>(Graphemes::count(text)) * 7.6 + 2;
}

// --- JSON.

void to_json(JSON& json, Zone zone) {
    // Uses rawValue(), so the name written is one that zoneNamed() accepts.
    json = std::string(rawValue(zone));
}

void to_json(JSON& json, const Tick& tick) {
    json = JSON::object();
    json["value"] = tick.value;
    json["position"] = tick.position;
}

void to_json(JSON& json, const Geometry& geometry) {
    json = JSON::object();
    json["width"] = geometry.width;
    json["height"] = geometry.height;
    json["plot"] = geometry.plot;
}

void to_json(JSON& json, const Dot& dot) {
    json = JSON::object();
    json["id"] = dot.id;
    json["term"] = dot.term;
    json["popularity"] = dot.popularity;
    json["difficulty"] = dot.difficulty;
    json["sharedBy"] = dot.sharedBy;
    json["score"] = dot.score;
    json["estimated"] = dot.estimated;
    json["x"] = dot.x;
    json["y"] = dot.y;
    json["radius"] = dot.radius;
    // A dot outside both zones has no zone, and its key is left out.
    if (dot.zone)
        json["zone"] = *dot.zone;
}

void to_json(JSON& json, const Leader& leader) {
    json = JSON::object();
    json["fromX"] = leader.fromX;
    json["fromY"] = leader.fromY;
    json["toX"] = leader.toX;
    json["toY"] = leader.toY;
}

void to_json(JSON& json, const Label& label) {
    json = JSON::object();
    json["id"] = label.id;
    json["text"] = label.text;
    json["frame"] = label.frame;
    // Only labels taken from farther() carry a leader; for one beside its dot the key is absent.
    if (label.leader)
        json["leader"] = *label.leader;
}

void to_json(JSON& json, const ZoneLabel& label) {
    json = JSON::object();
    json["zone"] = label.zone;
    json["title"] = label.title;
    json["note"] = label.note;
    json["frame"] = label.frame;
    json["trailing"] = label.trailing;
}

void to_json(JSON& json, const Callout& callout) {
    json = JSON::object();
    json["title"] = callout.title;
    json["lines"] = callout.lines;
}

}  // namespace quorvel::NicheMap
