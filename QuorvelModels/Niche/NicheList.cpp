/*
 * Ranks phrases as openings, keeps the listed order steady and builds the rows with the selected
 * row's top 10. openings() filters and sorts, ranked() cuts the result to its first ordinals, and
 * defaultChosen() takes the head of that cut. order() merges such a ranking with a frozen one, and
 * rows() turns ordinals back into phrases, dropping those it cannot draw. chosenTerms() sorts with
 * the same comparison as openings(), so terms and list agree on what comes first.
 */
#include "QuorvelModels/Niche/NicheList.h"

#include <algorithm>
#include <limits>
#include <map>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Records/Search/Competition.h"
#include "QuorvelCore/Strings/NicheScreen.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/Niche/NicheMap.h"

namespace quorvel::NicheList {

namespace {

// The opening order; a phrase without a difficulty sorts after every phrase with one.
bool better(const NicheFinder::Phrase& a, const NicheFinder::Phrase& b) {
    // With -1 a phrase without a score sorts below one that scored 0. Openings always have a
    // score, but chosenTerms() sorts phrases that may lack one.
    const int64_t scoreA = a.score.value_or(-1), scoreB = b.score.value_or(-1);
    if (scoreA != scoreB)
        return scoreA > scoreB;
    const int64_t popularityA = a.popularity.value_or(-1), popularityB = b.popularity.value_or(-1);
    if (popularityA != popularityB)
        return popularityA > popularityB;
    // Difficulty sorts upwards, so a missing one takes the largest value here, not -1. With equal
    // score and popularity, difficulties of 20, 35 and none come in that order.
    constexpr int64_t unknown = std::numeric_limits<int64_t>::max();
    const int64_t difficultyA = difficulty(a).value_or(unknown),
                  difficultyB = difficulty(b).value_or(unknown);
    if (difficultyA != difficultyB)
        return difficultyA < difficultyB;
    // The last tie-break makes the result independent of the input order as long as the ordinals
    // differ.
    return a.ordinal < b.ordinal;
}

bool isOpening(const NicheFinder::Phrase& phrase) {
    // A score of 0 is not enough. Popularity and the median are the same figures rows() asks for,
    // so an opening is not dropped there for lack of them.
    return phrase.score && *phrase.score >= 1 && phrase.popularity && phrase.facts &&
           phrase.facts->medianRatings && !phrase.corrected && !phrase.isAppName();
}

}  // namespace

std::optional<int64_t> difficulty(const NicheFinder::Phrase& phrase) {
    return phrase.facts ? phrase.facts->difficulty() : std::nullopt;
}

std::vector<NicheFinder::Phrase> openings(const std::vector<NicheFinder::Phrase>& phrases) {
    std::vector<NicheFinder::Phrase> kept;
    std::copy_if(phrases.begin(), phrases.end(), std::back_inserter(kept), isOpening);
    std::stable_sort(kept.begin(), kept.end(), better);
    return kept;
}

std::vector<int64_t> ranked(const std::vector<NicheFinder::Phrase>& phrases) {
    std::vector<int64_t> ordinals;
    for (const NicheFinder::Phrase& phrase : openings(phrases)) {
        // With 12 openings this stops after 8 ordinals; with 5 the loop ends by itself.
        if (static_cast<int64_t>(ordinals.size()) == limit)
            break;
        ordinals.push_back(phrase.ordinal);
    }
    return ordinals;
}

std::set<int64_t> defaultChosen(const std::vector<NicheFinder::Phrase>& phrases) {
    const std::vector<int64_t> best = ranked(phrases);
    // Keeps the end iterator inside best: two openings give two chosen ordinals, none give an
    // empty set.
    const auto count = std::min<size_t>(best.size(), chosenFirst);
    return {best.begin(), best.begin() + static_cast<std::ptrdiff_t>(count)};
}

std::vector<int64_t> order(const std::vector<int64_t>& ranked,
                           const std::optional<std::vector<int64_t>>& frozen,
                           std::optional<int64_t> selected) {
    // With frozen 4, 7, ranked 7, 2, 4 and selected 9 the result is 4, 7, 2, 9.
    std::vector<int64_t> listed = frozen ? *frozen : ranked;
    // Searches listed as it stands, additions included, so an ordinal appended once is not
    // appended again.
    auto holds = [&listed](int64_t ordinal) {
        return std::find(listed.begin(), listed.end(), ordinal) != listed.end();
    };
    // Frozen ordinals keep their places even if ranked no longer has them; new ones only join
    // below, so no listed row shifts.
    if (frozen)
        for (int64_t ordinal : ranked)
            if (!holds(ordinal))
                listed.push_back(ordinal);
    if (selected && !holds(*selected))
        listed.push_back(*selected);
    return listed;
}

std::optional<int64_t> move(std::optional<int64_t> current, int64_t step, const std::vector<int64_t>& order) {
    if (order.empty())
        return std::nullopt;
    // No current ordinal and one missing from the order both end up at end(), and so at the first
    // row.
    const auto at = current ? std::find(order.begin(), order.end(), *current) : order.end();
    if (at == order.end())
        return order.front();
    const int64_t last = static_cast<int64_t>(order.size()) - 1;
    // In an order of 5, a step of 4 from index 3 asks for 7 and is held at 4; a step of -9 is held
    // at 0.
    const int64_t index = std::clamp<int64_t>((at - order.begin()) + step, 0, last);
    return order[static_cast<size_t>(index)];
}

std::vector<std::string> chosenTerms(const std::vector<NicheFinder::Phrase>& phrases,
                                     const std::set<int64_t>& chosen) {
    std::vector<NicheFinder::Phrase> picked;
    // Only the ordinal is tested, so a chosen phrase without a score or popularity still gives its
    // term; better() puts it after the scored ones.
    std::copy_if(phrases.begin(), phrases.end(), std::back_inserter(picked),
                 [&chosen](const NicheFinder::Phrase& phrase) { return chosen.contains(phrase.ordinal); });
    std::stable_sort(picked.begin(), picked.end(), better);
    std::vector<std::string> terms;
    terms.reserve(picked.size());
    for (const NicheFinder::Phrase& phrase : picked)
        terms.push_back(phrase.term);
    return terms;
}

std::vector<Row> rows(const std::vector<NicheFinder::Phrase>& phrases, std::optional<int64_t> apps,
                      const std::vector<int64_t>& order, std::optional<int64_t> selected,
                      const std::set<int64_t>& chosen) {
    std::map<int64_t, const NicheFinder::Phrase*> byOrdinal;
    for (const NicheFinder::Phrase& phrase : phrases)
        byOrdinal.emplace(phrase.ordinal, &phrase);  // the first phrase of an ordinal is kept
    std::vector<Row> listed;
    for (int64_t ordinal : order) {
        const auto found = byOrdinal.find(ordinal);
        if (found == byOrdinal.end())
            continue;
        const NicheFinder::Phrase& phrase = *found->second;
        // Guards the dereferences below. The order can hold ordinals that are not openings, such
        // as the selected one, so these figures cannot be taken for granted.
        if (!phrase.popularity || !phrase.facts || !phrase.facts->medianRatings)
            continue;
        const NicheFinder::Facts& facts = *phrase.facts;
        const int64_t popularity = *phrase.popularity;
        const int64_t d = Competition::difficulty(*facts.medianRatings);
        // Places a search left empty, plus the weak apps among those it filled.
        const int64_t reach = facts.withinReach();
        Row row;
        row.id = ordinal;
        row.term = phrase.term;
        row.popularity = std::to_string(popularity);
        row.difficulty = std::to_string(d);
        row.withinReach = Strings::NicheScreen::ofTen(reach);
        // Unknown origin counts as an estimate; only an explicit false marks the popularity as
        // measured.
        row.estimated = phrase.popularityIsEstimate.value_or(true);
        row.openGround = NicheMap::zone(popularity, d) == NicheMap::Zone::openGround;
        row.chosen = chosen.contains(ordinal);
        // An empty selection equals no ordinal, so without one no row is selected and none gets a
        // detail.
        row.selected = selected == ordinal;
        row.label = Strings::NicheScreen::rowLabel(phrase.term, popularity, d, reach);
        if (row.selected)
            row.detail = detail(phrase, facts, apps);
        listed.push_back(std::move(row));
    }
    return listed;
}

Detail detail(const NicheFinder::Phrase& phrase, const NicheFinder::Facts& facts,
              std::optional<int64_t> apps) {
    Detail shown;
    shown.tiles.reserve(10);
    for (int64_t place = 0; place < 10; ++place) {
        Tile tile;
        tile.id = place;
        // Kept apps fill the first places, places from facts.results on are empty, and those in
        // between stay plain. With 6 kept apps and 8 results, places 0 to 5 show apps, 6 and 7 are
        // plain, 8 and 9 are empty and within reach.
        if (place < static_cast<int64_t>(phrase.top.size())) {
            const NicheFinder::TopApp& app = phrase.top[static_cast<size_t>(place)];
            tile.appID = app.id;
            tile.name = app.name;
            // An app with 99 ratings is within reach, one with 100 is not, and neither is one
            // whose ratings are unknown.
            tile.withinReach = app.ratings && *app.ratings <= 99;
            tile.help = tile.withinReach ? Strings::NicheScreen::smallApp(app.name) : app.name;
        } else if (place >= facts.results) {
            tile.withinReach = true;
            tile.empty = true;
            tile.help = Strings::NicheScreen::emptyPlace();
        }
        // Otherwise the search showed an app here whose details were not kept.
        shown.tiles.push_back(std::move(tile));
    }
    if (apps)
        shown.lines.push_back(Strings::NicheScreen::usedInNames(phrase.sharedBy, *apps));
    if (facts.medianRatings)
        shown.lines.push_back(Strings::NicheScreen::medianTop10(Strings::grouped(*facts.medianRatings)));
    // An empty optional does not equal false, so an unknown origin is worded as an estimate, in
    // step with row.estimated. This line is added in every case, so lines is never empty.
    shown.lines.push_back(phrase.popularityIsEstimate == false ? Strings::NicheScreen::popularityFromApple()
                                                               : Strings::NicheScreen::popularityEstimated());
    return shown;
}

void to_json(JSON& json, const Tile& tile) {
    JSONFields fields(json, 6);
    fields.add("id", tile.id).optional("appID", tile.appID).add("name", tile.name);
    fields.add("withinReach", tile.withinReach).add("empty", tile.empty).add("help", tile.help);
}

void to_json(JSON& json, const Detail& detail) {
    JSONFields(json, 2).add("tiles", JSON(detail.tiles)).add("lines", JSON(detail.lines));
}

void to_json(JSON& json, const Row& row) {
    JSONFields fields(json, 11);
    fields.add("id", row.id).add("term", row.term).add("popularity", row.popularity);
    fields.add("difficulty", row.difficulty)
        .add("withinReach", row.withinReach)
        .add("estimated", row.estimated);
    fields.add("openGround", row.openGround).add("chosen", row.chosen).add("selected", row.selected);
    fields.add("label", row.label);
    // The key is left out entirely for rows without a detail.
    if (row.detail)
        fields.add("detail", JSON(*row.detail));
}

}  // namespace quorvel::NicheList
