#pragma once
// The openings list beside the niche map: which searched phrases of a run are openings and in what
// order, the list kept steady while the user works in it, the selection moved by steps, the phrases
// chosen by default and the chosen terms handed to a plan, and the rows with the selected row's top 10.
// Phrases are named by their ordinal everywhere. Pure functions: nothing here keeps state or fails.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Catalogue/NicheFinder.h"

namespace quorvel::NicheList {

// The most openings ranked, and how many of them are chosen by default.
inline constexpr int64_t limit = 8;
inline constexpr int64_t chosenFirst = 3;

// One place of a search's top 10; id 0 is the first place.
struct Tile {
    int64_t id = 0;
    std::optional<std::string> appID{};
    std::string name{};
    bool withinReach = false;  // a new app could take this place
    bool empty = false;        // no app holds it
    std::string help{};
    bool operator==(const Tile&) const = default;
};

// The selected row's detail: always ten tiles, and one to three short facts.
struct Detail {
    std::vector<Tile> tiles{};
    std::vector<std::string> lines{};
    bool operator==(const Detail&) const = default;
};

struct Row {
    int64_t id = 0;  // the phrase's ordinal
    std::string term{};
    std::string popularity{};
    std::string difficulty{};
    std::string withinReach{};  // "n of 10"
    bool estimated = true;
    bool openGround = false;
    bool chosen = false;
    bool selected = false;
    std::string label{};
    std::optional<Detail> detail{};  // on the selected row only
    bool operator==(const Row&) const = default;
};

// The scored, known, uncorrected phrases that are no app's name, best first: higher score, then
// higher popularity, then lower difficulty, then lower ordinal.
std::vector<NicheFinder::Phrase> openings(const std::vector<NicheFinder::Phrase>& phrases);
// The ordinals of the first `limit` openings, best first.
std::vector<int64_t> ranked(const std::vector<NicheFinder::Phrase>& phrases);
// The first `chosenFirst` of ranked().
std::set<int64_t> defaultChosen(const std::vector<NicheFinder::Phrase>& phrases);
// The listed rows, top to bottom: the frozen order when given, followed by the ranked ordinals it
// lacks; a selected ordinal not listed so comes last.
std::vector<int64_t> order(const std::vector<int64_t>& ranked,
                           const std::optional<std::vector<int64_t>>& frozen,
                           std::optional<int64_t> selected);
// The ordinal `step` rows from the current one, held at the ends; the first row when the current
// one is not listed; none for an empty order.
std::optional<int64_t> move(std::optional<int64_t> current, int64_t step, const std::vector<int64_t>& order);
// The terms of the chosen phrases (openings or not) in the openings' order; unknown ordinals ignored.
std::vector<std::string> chosenTerms(const std::vector<NicheFinder::Phrase>& phrases,
                                     const std::set<int64_t>& chosen);
// The rows of the order; an ordinal whose phrase has no popularity or no median ratings count yet
// gets none. `apps`: how many chart apps the run read.
std::vector<Row> rows(const std::vector<NicheFinder::Phrase>& phrases, std::optional<int64_t> apps,
                      const std::vector<int64_t>& order, std::optional<int64_t> selected,
                      const std::set<int64_t>& chosen);
Detail detail(const NicheFinder::Phrase& phrase, const NicheFinder::Facts& facts,
              std::optional<int64_t> apps);

// The phrase's difficulty from its median top-10 ratings count; none without one.
std::optional<int64_t> difficulty(const NicheFinder::Phrase& phrase);

void to_json(JSON& json, const Tile& tile);
void to_json(JSON& json, const Detail& detail);
void to_json(JSON& json, const Row& row);

}  // namespace quorvel::NicheList
