#pragma once
// The niche map's geometry: a scatter of the reading's phrases by difficulty (across) and popularity
// (up), its two popular corners, the few terms written beside their dots without any overlap, the
// callout of one phrase and the marks of the phrases still waiting for their popularity. The page
// only draws these numbers. Pure functions of their arguments; nothing here fails or keeps state.
//
// The corners are one rule shared by the map, the openings list and the status notes: open ground
// is popular with an easy top 10, crowded is popular with a strong one.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Catalogue/NicheFinder.h"
#include "QuorvelModels/Niche/NicheRect.h"
#include "QuorvelModels/Shared/Hue.h"

namespace quorvel::NicheMap {

inline constexpr int64_t openGroundPopularity = 50;
inline constexpr int64_t openGroundDifficulty = 40;
inline constexpr int64_t crowdedPopularity = 50;
inline constexpr int64_t crowdedDifficulty = 60;
// How many term labels the page asks for.
inline constexpr int64_t labelsShown = 5;
inline constexpr double leftMargin = 52;
// Holds the zone headings.
inline constexpr double topMargin = 36;
inline constexpr double rightMargin = 12;
inline constexpr double bottomMargin = 44;
inline constexpr double labelHeight = 15;
// Between a dot's edge and a label set beside it.
inline constexpr double labelGap = 6;
inline constexpr std::array<int64_t, 5> ticks = {0, 25, 50, 75, 100};

enum class Zone { openGround, crowded };

// "openGround", "crowded"; nothing for any other text.
std::string_view rawValue(Zone zone);
std::optional<Zone> zoneNamed(std::string_view text);

// Bounds inclusive, on the values as they are (not clamped); between the two difficulty bounds a
// popular phrase lies in neither zone.
inline std::optional<Zone> zone(int64_t popularity, int64_t difficulty) {
    if (popularity < openGroundPopularity)
        return std::nullopt;
    if (difficulty <= openGroundDifficulty)
        return Zone::openGround;
    if (popularity >= crowdedPopularity && difficulty >= crowdedDifficulty)
        return Zone::crowded;
    return std::nullopt;
}

struct Tick {
    int64_t value = 0;
    double position = 0;  // the x or y of the value
    bool operator==(const Tick&) const = default;
};

// The drawing and the plot inside its margins.
struct Geometry {
    double width = 0;
    double height = 0;
    NicheRect plot{};

    // Positions of an axis value; values outside 0-100, or not numbers, land on the plot's edge.
    double x(double value) const;
    // Inverted: 100 at the plot's top.
    double y(double value) const;
    // The inner ticks 25, 50, 75.
    std::vector<double> gridX() const;
    std::vector<double> gridY() const;
    std::vector<Tick> xTicks() const;
    std::vector<Tick> yTicks() const;
    NicheRect openGround() const;
    NicheRect crowded() const;

    bool operator==(const Geometry&) const = default;
};

// One measured phrase; identified by its id, the phrase's ordinal.
struct Dot {
    int64_t id = 0;
    std::string term{};
    int64_t popularity = 0;
    int64_t difficulty = 0;
    int64_t sharedBy = 0;
    int64_t score = 0;
    bool estimated = true;
    double x = 0;
    double y = 0;
    double radius = 0;
    std::optional<Zone> zone{};

    NicheRect box() const { return {x - radius, y - radius, 2 * radius, 2 * radius}; }
    Hue hue() const { return zone == Zone::openGround ? Hue::signal : Hue::graphite; }
    bool operator==(const Dot&) const = default;
};

// A line from just outside a dot's edge to the nearest point of its label's box.
struct Leader {
    double fromX = 0;
    double fromY = 0;
    double toX = 0;
    double toY = 0;
    bool operator==(const Leader&) const = default;
};

// A term written on the map; identified by its dot's id.
struct Label {
    int64_t id = 0;
    std::string text{};
    NicheRect frame{};
    std::optional<Leader> leader{};  // only for a label set away from its dot
    bool operator==(const Label&) const = default;
};

struct ZoneLabel {
    Zone zone = Zone::openGround;
    std::string title{};
    std::string note{};
    NicheRect frame{};
    bool trailing = false;  // aligned on its right edge

    Hue hue() const { return zone == Zone::openGround ? Hue::signal : Hue::graphite; }
    bool operator==(const ZoneLabel&) const = default;
};

struct Callout {
    std::string title{};
    std::vector<std::string> lines{};
    bool operator==(const Callout&) const = default;
};

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

// The width of a text as the page draws it; called synchronously, never kept.
using Measure = std::function<double(std::string_view)>;

// The plot is never narrower or lower than 1.
Geometry geometry(double width, double height);
// Four bands 3 units thick over the zone borders inside the plot, so that no label covers one.
std::vector<NicheRect> zoneEdges(const Geometry& geometry);
// The two headings above the plot, open ground first.
std::vector<ZoneLabel> zoneLabels(const Geometry& geometry, const Measure& measure);

// The measured phrases (not corrected, no app name, with a popularity and a median ratings count),
// the open-ground dots last, lower scores first, then higher ordinals first.
std::vector<Dot> dots(const std::vector<NicheFinder::Phrase>& phrases, const Geometry& geometry);
// 2.5, and 0.4 more per app name using the term, up to 16 of them.
double radius(int64_t sharedBy);

// At most `count` labels of the best-scored dots, none overlapping another label, a leader, a dot
// or a rectangle of `avoiding`, each beside its dot when it fits there, else farther with a leader.
std::vector<Label> labels(const std::vector<Dot>& dots, const Geometry& geometry,
                          const std::vector<NicheRect>& avoiding, int64_t count, const Measure& measure);
// The sixteen places beside a dot, in the order they are tried.
std::vector<NicheRect> places(const Dot& dot, double width, double height);
// The twenty-four places farther off, at 16, 30 and 44 units, in the order they are tried.
std::vector<NicheRect> farther(const Dot& dot, double width, double height);
Leader leader(const Dot& dot, const NicheRect& frame);

// None for a phrase without popularity or median ratings count.
std::optional<Callout> callout(const NicheFinder::Phrase& phrase);
// The callout box's top-left corner: right of and above the dot when it fits, and never closer than
// 2 units to the drawing's left or top edge.
Point calloutOrigin(const Dot& dot, double width, double height, const Geometry& geometry);

// The x of each phrase searched but not yet measured, by ordinal.
std::vector<double> pending(const std::vector<NicheFinder::Phrase>& phrases, const Geometry& geometry);
std::string summary(const std::vector<Dot>& dots);
// A zone title's width in its engraved style: 7.6 per character and 2.
double engravedWidth(std::string_view text);

void to_json(JSON& json, Zone zone);
void to_json(JSON& json, const Tick& tick);
void to_json(JSON& json, const Geometry& geometry);
void to_json(JSON& json, const Dot& dot);
void to_json(JSON& json, const Leader& leader);
void to_json(JSON& json, const Label& label);
void to_json(JSON& json, const ZoneLabel& label);
void to_json(JSON& json, const Callout& callout);

}  // namespace quorvel::NicheMap
