/*
 * Turns a phrase's observation status, popularity figure and competition into small display
 * records (text, hue, sometimes a glyph or help) and writes those records as JSON. The builders
 * keep no state between calls, so they need no particular order. Serialization goes through one
 * put template per record, which to_json runs against a JSON tree and write runs against the
 * caller's stream. A field added to a record must be added to its put to reach either output.
 */
#include "QuorvelModels/Keywords/KeywordsPresenter+Cells.h"

#include <utility>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/Competition.h"
#include "QuorvelCore/Strings/Estimate.h"
#include "QuorvelCore/Strings/Keywords.h"

namespace quorvel::KeywordsPresenter {

namespace {

// Both bounds are inclusive: rank 10 is still signal, 11 to 50 are ink, and 51 onwards is
// graphite.
Hue cellHue(int64_t rank) {
    if (rank <= 10)
        return Hue::signal;
    return rank <= 50 ? Hue::ink : Hue::graphite;
}

}  // namespace

Cell cell(int64_t phraseID, const std::optional<ObservationStatus>& status, bool pale, std::string help) {
    // Starts as the pending cell, which is returned unchanged when there is no status. Branches
    // below that set no hue, notRanked and hatch, keep this graphite; pale and help pass through
    // for every kind.
    Cell cell{phraseID, "pending", "…", Hue::graphite, pale, std::move(help)};
    if (!status)
        return cell;
    if (const auto* measured = status->get<ObservationStatus::Measured>()) {
        cell.kind = "rank";
        cell.text = std::to_string(measured->rank);
        cell.hue = cellHue(measured->rank);
    } else if (const auto* notRanked = status->get<ObservationStatus::NotRanked>()) {
        cell.kind = "notRanked";
        // The limit comes from the status itself, so a cap of 250 reads ">250".
        cell.text = ">" + std::to_string(notRanked->cap);
    } else if (const auto* corrected = status->get<ObservationStatus::Corrected>()) {
        cell.kind = "corrected";
        cell.text = corrected->to;
        cell.hue = Hue::amberInk;
    } else if (const auto* suspect = status->get<ObservationStatus::Suspect>()) {
        cell.kind = "suspect";
        // A suspect reading may carry no rank: rank 12 gives "12?", none gives a bare "?".
        cell.text = suspect->rank ? std::to_string(*suspect->rank) + "?" : "?";
        cell.hue = Hue::amber;
    } else {
        // Any status not matched above ends here; the text is emptied so that the pending ellipsis
        // doesn't show.
        cell.kind = "hatch";
        cell.text = "";
    }
    return cell;
}

// Unlike cell, this has no graphite step for low ranks: a measured 60 is ink here and graphite
// there. The numeral flag is true for a measured rank alone, as the other results are words or a
// store's text.
Position position(const std::optional<ObservationStatus>& status, int64_t depth) {
    if (!status)
        return {Strings::Keywords::notMeasured(), Hue::graphite, false};
    if (const auto* measured = status->get<ObservationStatus::Measured>())
        return {"#" + std::to_string(measured->rank), measured->rank <= 10 ? Hue::signal : Hue::ink, true};
    // The depth named in the text is the caller's; the status's own cap is not read here, so the
    // two agree only if the caller passes a matching depth.
    if (status->get<ObservationStatus::NotRanked>())
        return {Strings::Keywords::notInTop(depth), Hue::graphite, false};
    if (const auto* corrected = status->get<ObservationStatus::Corrected>())
        return {corrected->to, Hue::amberInk, false, Ph::arrowUUpRight,
                Strings::Keywords::storeShowsHelp(corrected->to)};
    if (status->get<ObservationStatus::Suspect>())
        return {Strings::Keywords::doubtful(), Hue::amberInk, false};
    return {Strings::Keywords::notMeasured(), Hue::graphite, false};
}

Popularity popularity(const std::optional<PopularityFigure>& figure, std::string_view phrase, Store store) {
    if (!figure)
        return {"—", std::nullopt, std::nullopt, Strings::Estimate::notYet()};
    // An Apple figure is scaled to a fraction for the meter: 45 gives the text "45" and a meter of
    // 0.45. It carries no word or help.
    if (const int64_t* apple = figure->apple())
        return {std::to_string(*apple), static_cast<double>(*apple) / 100.0};
    // Reached only when apple() gave null, so the dereference relies on the figure then holding an
    // estimate. An estimate of 45 reads "~45" and has no meter, which keeps it distinct from a
    // measured 45.
    const PopularityEstimate& estimate = *figure->estimate();
    return {"~" + std::to_string(estimate.value), std::nullopt, Strings::Estimate::word(),
            Strings::Estimate::explanation(estimate, phrase, store)};
}

Hue hue(Competition::Level level) {
    switch (level) {
        case Competition::Level::low:
            return Hue::gain;
        case Competition::Level::medium:
            return Hue::ink;
        case Competition::Level::high:
            return Hue::amber;
        case Competition::Level::veryHigh:
            return Hue::loss;
    }
    // Needed for a value outside the four levels. With no default label in the switch, compilers
    // that check enum switches can point out a newly added level.
    return Hue::ink;
}

Difficulty difficulty(const Competition& competition) {
    Difficulty cell;
    // The number is computed from the median reviews, while label and hue follow the competition's
    // level, so a change to one scale doesn't move the other.
    cell.value = std::to_string(Competition::difficulty(competition.medianReviews));
    cell.label = competition.label();
    cell.hue = hue(competition.level);
    cell.help = Strings::Competition::difficultyHelp(competition);
    return cell;
}

namespace {

// Out can be any type offering beginObject, field, optional and endObject with these shapes; field
// and optional must return the writer for the chaining to work.
template <typename Out>
void put(Out& out, const Cell& cell) {
    out.beginObject(6);
    out.field("phraseID", cell.phraseID)
        .field("kind", cell.kind)
        .field("text", cell.text)
        .field("hue", Hues::rawValue(cell.hue))
        .field("pale", cell.pale)
        .field("help", cell.help);
    out.endObject();
}

template <typename Out>
void put(Out& out, const Position& position) {
    // The count includes glyph and help, which may be absent, so it is the most members this
    // object can have. Raise it when adding a field.
    out.beginObject(5);
    out.field("text", position.text)
        .field("hue", Hues::rawValue(position.hue))
        .field("numeral", position.numeral);
    // The glyph is tested here because it must be dereferenced to get its raw value; help can be
    // handed over as an optional.
    if (position.glyph)
        out.field("glyph", rawValue(*position.glyph));
    out.optional("help", position.help);
    out.endObject();
}

template <typename Out>
void put(Out& out, const Difficulty& difficulty) {
    out.beginObject(4);
    out.field("value", difficulty.value)
        .field("label", difficulty.label)
        .field("hue", Hues::rawValue(difficulty.hue))
        .field("help", difficulty.help);
    out.endObject();
}

template <typename Out>
void put(Out& out, const Popularity& popularity) {
    out.beginObject(4);
    out.field("value", popularity.value)
        .optional("meter", popularity.meter)
        .optional("word", popularity.word)
        .optional("help", popularity.help);
    out.endObject();
}

template <typename Out>
void put(Out& out, const Hint& hint) {
    out.beginObject(2);
    out.field("text", hint.text).field("connect", hint.connect);
    out.endObject();
}

// Each cell's tree and text come from its one put.
template <typename T>
void toTree(JSON& json, const T& value) {
    JSONTree tree(json);
    put(tree, value);
}

}  // namespace

void to_json(JSON& json, const Cell& cell) {
    toTree(json, cell);
}
void to_json(JSON& json, const Position& position) {
    toTree(json, position);
}
void to_json(JSON& json, const Difficulty& difficulty) {
    toTree(json, difficulty);
}
void to_json(JSON& json, const Popularity& popularity) {
    toTree(json, popularity);
}
void to_json(JSON& json, const Hint& hint) {
    toTree(json, hint);
}

void write(JSONStream& out, const Cell& cell) {
    put(out, cell);
}
void write(JSONStream& out, const Position& position) {
    put(out, position);
}
void write(JSONStream& out, const Difficulty& difficulty) {
    put(out, difficulty);
}
void write(JSONStream& out, const Popularity& popularity) {
    put(out, popularity);
}
void write(JSONStream& out, const Hint& hint) {
    put(out, hint);
}

}  // namespace quorvel::KeywordsPresenter
