/*
 * Lays out the rank scale: every needle gets a horizontal position from its rank and a lane that
 * keeps it clear of its neighbours, and needles that still coincide are told about each other. The
 * order matters, because lanes are dealt from the positions, and folding needs the finished spots
 * and texts. Ticks, band, unranked reasons and segments are added independently of the needles.
 * The finished layout is serialized through one set of templates, whether it becomes a JSON tree
 * or goes to a stream.
 */
#include "QuorvelModels/Overview/ScaleLayout.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <numeric>
#include <utility>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/OverviewScale.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel {

namespace {

// Close needles rotate through lanes 0, 1, 2 from their preferred one; lane 3 takes a needle whose
// preferred lanes are crowded, and one that fits nowhere goes where the lane was freed longest ago.
std::vector<int64_t> lanesOf(const std::vector<double>& positions) {
    // Holds the position of the last needle in each lane. Positions must come in ascending order,
    // or the difference below is no longer the gap to the nearest needle on the left.
    std::array<double, ScaleLayout::lanes> last;
    // A start left of the scale lets a first needle at position 0 find its lane free, for a
    // spacing of up to 1.
    last.fill(-1.0);
    std::vector<int64_t> levels;
    levels.reserve(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        const double x = positions[i];
        const int64_t preferred = static_cast<int64_t>(i % 3);
        // Needle 4 prefers lane 1 and tries 1, 2, 3, 0. The lane numbers reach 3, so the array
        // above needs at least four entries.
        const std::array<int64_t, 4> order = {preferred, preferred + 1, (preferred + 2) % 4,
                                              (preferred + 3) % 4};
        std::optional<int64_t> chosen;
        for (int64_t lane : order)
            if (x - last[lane] >= ScaleLayout::spacing) {
                chosen = lane;
                break;
            }
        // The smallest last position is the lane with the widest gap; on a tie the lowest lane
        // wins. Six needles at one rank alone on the scale take lanes 0, 1, 2, 3, 0, 0, so three
        // of them share a spot.
        if (!chosen)
            chosen = std::min_element(last.begin(), last.end()) - last.begin();
        levels.push_back(*chosen);
        last[*chosen] = x;
    }
    return levels;
}

// A few countries name thousands of needles: each name is looked up once.
class Details {
  public:
    // Joins the country's name, the ordinal rank and, if there is one, the move. The name is kept
    // with its comma, so a repeated country costs only a map lookup.
    std::string of(const RankScaleModel::Needle& needle) {
        auto [place, fresh] = names_.try_emplace(needle.country);
        if (fresh)
            place->second = Strings::countryName(needle.country) + ", ";
        std::string detail = place->second + Strings::ordinal(needle.rank);
        if (needle.move)
            detail += ", " + Strings::OverviewScale::move(*needle.move);
        return detail;
    }

  private:
    std::map<std::string, std::string> names_;
};

// Needles at exactly the same spot are drawn as one, each listing the others.
void fold(std::vector<ScaleLayout::Needle>& needles) {
    // The needles grouped by spot, each group in needle order: one sort instead of a map of lists.
    std::vector<size_t> order(needles.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Comparing doubles exactly is enough here: equal ranks under one cap went through the same
    // calculation.
    const auto spotOf = [&](size_t i) { return std::pair(needles[i].x, needles[i].level); };
    // Only the indices are sorted, so the needles keep their own order, and stability keeps that
    // order within each group.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return spotOf(a) < spotOf(b); });
    std::vector<size_t> members;
    for (size_t start = 0, end = 0; start < order.size(); start = end) {
        end = start + 1;
        while (end < order.size() && spotOf(order[end]) == spotOf(order[start]))
            ++end;
        const size_t n = end - start;
        if (n < 2)
            continue;
        members.assign(order.begin() + static_cast<std::ptrdiff_t>(start),
                       order.begin() + static_cast<std::ptrdiff_t>(end));
        // Up to four needles at a spot list all the others. From five on, each lists two and
        // counts the rest: with n = 5, itself, two listed and 5 - 3 = 2 more.
        const size_t listed = n <= 4 ? n - 1 : 2;
        for (size_t member : members) {
            ScaleLayout::Needle& needle = needles[member];
            for (size_t other : members) {
                if (other == member)
                    continue;
                // Stopping here also keeps a large group cheap, as each member looks at a handful
                // of others and not at the whole group.
                if (needle.alongside.size() == listed)
                    break;
                needle.alongside.push_back({needles[other].keyword, needles[other].detail});
            }
            if (n > 4)
                needle.more = Strings::OverviewScale::andMore(static_cast<int64_t>(n) - 3);
        }
    }
}

// The first two segments share the hue that needles up to rank 10 get in ScaleLayout::of, so the
// two limits have to change together.
Hue hueOf(RankSegment segment) {
    switch (segment) {
        case RankSegment::topThree:
        case RankSegment::fourToTen:
            return Hue::signal;
        case RankSegment::toFifty:
        case RankSegment::beyond:
            return Hue::ink;
        case RankSegment::notRanked:
            break;
    }
    return Hue::graphite;
}

}  // namespace

ScaleLayout ScaleLayout::of(const RankScaleModel& model) {
    ScaleLayout layout;
    const int64_t cap = model.cap;

    std::vector<double> positions;
    positions.reserve(model.needles.size());
    for (const RankScaleModel::Needle& needle : model.needles)
        positions.push_back(RankScaleModel::position(static_cast<double>(needle.rank), cap));
    // Levels and positions run parallel to the model's needles, and the loop below joins the three
    // by index.
    const std::vector<int64_t> levels = lanesOf(positions);
    layout.needles.reserve(model.needles.size());
    Details details;
    for (size_t i = 0; i < model.needles.size(); ++i) {
        const RankScaleModel::Needle& source = model.needles[i];
        Needle needle;
        needle.id = source.phraseID;
        needle.keyword = source.keyword;
        needle.detail = details.of(source);
        needle.x = positions[i];
        needle.level = levels[i];
        needle.hue = source.rank <= 10 ? Hue::signal : Hue::ink;
        // The move is read without a check of its own, so movedFar may hold only for a needle that
        // has one. A positive move is a gain.
        if (source.movedFar())
            needle.mark = *source.move > 0 ? Mark::gain : Mark::loss;
        layout.needles.push_back(std::move(needle));
    }
    // Folding copies keyword and detail between needles, so it has to wait until all of them are
    // filled in.
    fold(layout.needles);

    // Labelled ticks come first and unlabelled ones after them, so the list as a whole is not
    // sorted by position.
    for (int64_t rank : RankScaleModel::majorTicks(cap))
        layout.ticks.push_back(
            {RankScaleModel::position(static_cast<double>(rank), cap), std::to_string(rank)});
    for (int64_t rank : RankScaleModel::minorTicks(cap))
        layout.ticks.push_back({RankScaleModel::position(static_cast<double>(rank), cap), std::nullopt});
    // The band ends halfway between ranks 10 and 11, so a needle at 10 lies inside and one at 11
    // outside.
    layout.band = RankScaleModel::position(10.5, cap);

    layout.unrankedCount = static_cast<int64_t>(model.unranked.size());
    layout.unrankedTitle = Strings::OverviewScale::notRanked();
    for (const RankScaleModel::ReasonCount& reason : model.reasons)
        layout.unrankedAll.push_back(
            Strings::OverviewScale::reasonCount(reason.count, RankScaleModel::words(reason.reason, cap)));
    // The short lines depend on the number of reasons: none gives a fixed sentence, a single one
    // goes without its count, and several show the first three with counts. Five reasons thus give
    // three lines here and five in unrankedAll.
    if (model.reasons.empty())
        layout.unrankedLines = {Strings::OverviewScale::nothingUnranked()};
    else if (model.reasons.size() == 1)
        layout.unrankedLines = {RankScaleModel::words(model.reasons.front().reason, cap)};
    else
        layout.unrankedLines.assign(
            layout.unrankedAll.begin(),
            layout.unrankedAll.begin() + std::min<size_t>(3, layout.unrankedAll.size()));

    for (RankSegment segment : RankSegments::shown(cap)) {
        // A segment without keywords may be missing from the counts; it is still listed, with 0.
        auto found = model.counts.find(segment);
        const int64_t count = found == model.counts.end() ? 0 : found->second;
        std::string title = RankSegments::title(segment, cap);
        // The help is made before the title is moved into the segment, since it needs the text.
        std::string help = Strings::OverviewScale::openSegment(title, count);
        layout.segments.push_back({segment, std::move(title), count, hueOf(segment), std::move(help)});
    }
    layout.summary = model.summary();
    return layout;
}

namespace ScaleMarks {

std::string_view rawValue(ScaleLayout::Mark mark) {
    return mark == ScaleLayout::Mark::gain ? "gain" : "loss";
}

}  // namespace ScaleMarks

namespace {

// The put overloads take either a JSONTree or a JSONStream, so a field added to one of them
// appears in both forms.
template <typename Out>
void put(Out& out, const ScaleLayout::Line& line) {
    out.beginObject(2);
    out.field("keyword", line.keyword).field("detail", line.detail);
    out.endObject();
}

template <typename Out>
void put(Out& out, const ScaleLayout::Needle& needle) {
    // Nine is the most a needle can have, as mark and more may be absent; a new field must raise
    // it.
    out.beginObject(9);
    out.field("id", needle.id)
        .field("keyword", needle.keyword)
        .field("detail", needle.detail)
        .field("x", needle.x)
        .field("level", needle.level)
        .field("hue", Hues::rawValue(needle.hue));
    if (needle.mark)
        out.field("mark", ScaleMarks::rawValue(*needle.mark));
    out.key("alongside");
    out.beginArray(needle.alongside.size());
    for (const ScaleLayout::Line& line : needle.alongside)
        put(out, line);
    out.endArray();
    out.optional("more", needle.more);
    out.endObject();
}

template <typename Out>
void put(Out& out, const ScaleLayout::Tick& tick) {
    out.beginObject(2);
    out.field("x", tick.x).optional("label", tick.label);
    out.endObject();
}

template <typename Out>
void put(Out& out, const ScaleLayout::Segment& segment) {
    out.beginObject(5);
    out.field("segment", RankSegments::rawValue(segment.segment))
        .field("title", segment.title)
        .field("count", segment.count)
        .field("hue", Hues::rawValue(segment.hue))
        .field("help", segment.help);
    out.endObject();
}

template <typename Out>
void put(Out& out, const std::string& text) {
    out.value(text);
}

// The overloads for element types must stand above this template: they are in an unnamed
// namespace, where argument-dependent lookup would not find later ones.
template <typename Out, typename T>
void putList(Out& out, const std::vector<T>& values) {
    out.beginArray(values.size());
    for (const T& value : values)
        put(out, value);
    out.endArray();
}

template <typename Out>
void put(Out& out, const ScaleLayout& layout) {
    out.beginObject(9);
    out.key("needles");
    putList(out, layout.needles);
    out.key("ticks");
    putList(out, layout.ticks);
    out.field("band", layout.band)
        .field("unrankedCount", layout.unrankedCount)
        .field("unrankedTitle", layout.unrankedTitle);
    out.key("unrankedLines");
    putList(out, layout.unrankedLines);
    out.key("unrankedAll");
    putList(out, layout.unrankedAll);
    out.key("segments");
    putList(out, layout.segments);
    out.field("summary", layout.summary);
    out.endObject();
}

// Fills the given JSON value through the same put that serves the stream; the to_json functions
// below all end here.
template <typename T>
void tree(JSON& json, const T& value) {
    JSONTree out(json);
    put(out, value);
}

}  // namespace

void to_json(JSON& json, const ScaleLayout::Line& line) {
    tree(json, line);
}

void to_json(JSON& json, const ScaleLayout::Needle& needle) {
    tree(json, needle);
}

void to_json(JSON& json, const ScaleLayout::Tick& tick) {
    tree(json, tick);
}

void to_json(JSON& json, const ScaleLayout::Segment& segment) {
    tree(json, segment);
}

void to_json(JSON& json, const ScaleLayout& layout) {
    tree(json, layout);
}

// Writes straight to the stream, without building a JSON tree first.
void write(JSONStream& out, const ScaleLayout& layout) {
    put(out, layout);
}

}  // namespace quorvel
