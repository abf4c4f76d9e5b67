// The map block of the niche page view: the geometry for the page's width, the zones with their
// headings, the dots with their callouts, the labels that fit and the marks still waiting.
#include <algorithm>
#include <map>

#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/NicheScreen.h"
#include "QuorvelModels/Niche/NicheModel.h"
#include "QuorvelModels/Niche/NichePresenter.h"
#include "QuorvelModels/Shared/InterWidth.h"

namespace quorvel {

namespace {

// The drawing keeps the proportions of 640 by 450.
constexpr double aspect = 64.0 / 45.0;
constexpr double calloutWidest = 260;

// An estimate from the character count, not a measurement: 10 graphemes give 10 * 5.2 + 2 = 54.
double noteWidth(std::string_view text) {
    return static_cast<double>(Graphemes::count(text)) * 5.2 + 2;
}

double labelWidth(std::string_view text) {
    return InterWidth::semibold(text, 12) + 2;
}

}  // namespace

// Places everything from one geometry, so dots, headings, labels and callouts share the same
// coordinates. The phrases are those the caller wants visible, which may be fewer than the model's
// reading holds.
NichePresenter::Map NichePresenter::map(const NicheModel& niche,
                                        const std::vector<NicheFinder::Phrase>& phrases, double width) {
    // A width of zero or less becomes 1, so the geometry never gets an empty area; a width of 640
    // gives a height of 450.
    const double w = std::max(width, 1.0);
    const NicheMap::Geometry geometry = NicheMap::geometry(w, w / aspect);
    const std::vector<NicheMap::Dot> dots = NicheMap::dots(phrases, geometry);
    const std::vector<NicheMap::ZoneLabel> zones = NicheMap::zoneLabels(geometry, noteWidth);
    // Collects the frames of the zone headings and the zone edges, which labels() takes as the
    // places to avoid.
    std::vector<NicheRect> avoid;
    for (const NicheMap::ZoneLabel& zone : zones)
        avoid.push_back(zone.frame);
    std::ranges::copy(NicheMap::zoneEdges(geometry), std::back_inserter(avoid));

    std::map<int64_t, const NicheFinder::Phrase*> byOrdinal;
    // Holds pointers into the caller's list, which must stay unchanged while the map is built. If
    // an ordinal came twice, the first phrase would be kept.
    for (const NicheFinder::Phrase& phrase : phrases)
        byOrdinal.try_emplace(phrase.ordinal, &phrase);

    const bool running = niche.running.get().has_value();
    const std::optional<NicheFinder::Result>& shown = niche.result.get();

    Map map;
    map.title = Strings::NicheScreen::map();
    map.note = Strings::NicheScreen::mapNote();
    map.width = w;
    map.height = geometry.height;
    map.plot = geometry.plot;
    map.gridX = geometry.gridX();
    map.gridY = geometry.gridY();
    map.xTicks = geometry.xTicks();
    map.yTicks = geometry.yTicks();
    map.openGround = geometry.openGround();
    map.crowded = geometry.crowded();
    for (const NicheMap::ZoneLabel& zone : zones)
        map.legends.push_back({zone, zone.hue()});
    map.difficultyAxis = Strings::NicheScreen::difficultyAxis();
    map.popularityAxis = Strings::NicheScreen::popularityAxis();
    for (const NicheMap::Dot& dot : dots) {
        const auto found = byOrdinal.find(dot.id);
        // A dot without a phrase of its ordinal, or whose phrase has nothing to describe, is still
        // drawn, only without a callout.
        map.dots.push_back(
            {dot, dot.hue(),
             found == byOrdinal.end() ? std::nullopt : callout(*found->second, dot, geometry)});
    }
    map.labels = NicheMap::labels(dots, geometry, avoid, NicheMap::labelsShown, labelWidth);
    if (running)
        map.pending = NicheMap::pending(phrases, geometry);
    map.selected = niche.selected.get();
    // A run under way comes before the lack of a reading, so the text promises dots even when
    // nothing is shown yet. With a reading on screen and no run there is no text, even if the map
    // has no dots.
    const std::optional<std::string> emptyText = running  ? std::optional(Strings::NicheScreen::dotsComing())
                                                 : !shown ? std::optional(Strings::NicheScreen::emptyMap())
                                                          : std::nullopt;
    // The text goes at the middle of the plot's width and 72% down its height. Its width leaves 40
    // free and stops at 340: a plot 300 wide gives 260, one 600 wide gives 340.
    if (dots.empty() && emptyText)
        map.empty =
            Empty{*emptyText, geometry.plot.x + geometry.plot.width * 0.5,
                  geometry.plot.y + geometry.plot.height * 0.72, std::min(geometry.plot.width - 40, 340.0)};
    map.summary = NicheMap::summary(dots);
    map.summaryHint = Strings::NicheScreen::summaryHint();
    map.running = running;
    // The flag is set while the phrases may not be the full picture: a run is under way, there is
    // no reading, or its run did not finish.
    map.openGroundNote = NicheStatus::openGroundNote(phrases, running || !shown || !shown->run.finished());
    return map;
}

std::optional<NichePresenter::CalloutBox> NichePresenter::callout(const NicheFinder::Phrase& phrase,
                                                                  const NicheMap::Dot& dot,
                                                                  const NicheMap::Geometry& geometry) {
    std::optional<NicheMap::Callout> described = NicheMap::callout(phrase);
    if (!described)
        return std::nullopt;
    // The title and the lines are all measured in the same face and size, and the widest one sets
    // the width of the box.
    double widest = InterWidth::semibold(described->title, 13);
    for (const std::string& line : described->lines)
        widest = std::max(widest, InterWidth::semibold(line, 13));
    // The cap applies to the text before the 24 of padding, so no box is wider than 284. Three
    // lines give a height of 16 * 3 + 36 = 84.
    const double width = std::min(widest, calloutWidest) + 24;
    const double height = 16 * static_cast<double>(described->lines.size()) + 36;
    // The origin depends on the size of the box, so the size has to be settled first.
    const NicheMap::Point origin = NicheMap::calloutOrigin(dot, width, height, geometry);
    return CalloutBox{std::move(*described), {origin.x, origin.y, width, height}};
}

// The page-only keys follow the base record's own, in one object.
void to_json(JSON& json, const NichePresenter::Legend& legend) {
    // The assignment replaces whatever the object held, so the added keys must come after it.
    json = JSON(legend.base);
    json["hue"] = legend.hue;
}

void to_json(JSON& json, const NichePresenter::CalloutBox& callout) {
    // The box is written as four flat keys beside the callout's own, not as a nested rectangle.
    json = JSON(callout.base);
    json["x"] = callout.box.x;
    json["y"] = callout.box.y;
    json["width"] = callout.box.width;
    json["height"] = callout.box.height;
}

void to_json(JSON& json, const NichePresenter::DotView& dot) {
    json = JSON(dot.base);
    json["hue"] = dot.hue;
    if (dot.callout)
        json["callout"] = *dot.callout;
}

void to_json(JSON& json, const NichePresenter::Empty& empty) {
    json = JSON::object();
    json["text"] = empty.text;
    json["x"] = empty.x;
    json["y"] = empty.y;
    json["width"] = empty.width;
}

void to_json(JSON& json, const NichePresenter::Map& map) {
    json = JSON::object();
    json["title"] = map.title;
    json["note"] = map.note;
    json["width"] = map.width;
    json["height"] = map.height;
    json["plot"] = map.plot;
    json["gridX"] = map.gridX;
    json["gridY"] = map.gridY;
    json["xTicks"] = map.xTicks;
    json["yTicks"] = map.yTicks;
    json["openGround"] = map.openGround;
    json["crowded"] = map.crowded;
    json["legends"] = map.legends;
    json["difficultyAxis"] = map.difficultyAxis;
    json["popularityAxis"] = map.popularityAxis;
    json["dots"] = map.dots;
    json["labels"] = map.labels;
    json["pending"] = map.pending;
    // With nothing selected the key is left out instead of being written as null; the other
    // optional parts of the map follow the same rule.
    if (map.selected)
        json["selected"] = *map.selected;
    if (map.empty)
        json["empty"] = *map.empty;
    json["summary"] = map.summary;
    json["summaryHint"] = map.summaryHint;
    json["running"] = map.running;
    json["hitSlop"] = map.hitSlop;
    if (map.openGroundNote)
        json["openGroundNote"] = *map.openGroundNote;
}

}  // namespace quorvel
