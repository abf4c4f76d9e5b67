#pragma once
// The market page: how one app stands in one country of its store. Band counters of its tracked
// keywords, its listing with the tracked words lit, and one row per keyword. Pure functions of the
// market model the application model loaded.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/ReadModels/MarketModel.h"
#include "QuorvelModels/Glyphs/Ph.h"
#include "QuorvelModels/Keywords/KeywordsPresenter+Cells.h"
#include "QuorvelModels/Shared/Hue.h"

namespace quorvel {

class AppModel;

namespace MarketPresenter {

struct Gauge {
    int64_t value = 0;
    std::string label{};
    Hue hue = Hue::ink;
    bool faded = false;
    std::string help{};
    bool operator==(const Gauge&) const = default;
};

struct Run {
    std::string text{};
    bool lit = false;
    bool operator==(const Run&) const = default;
};

struct FicheLine {
    std::string label{};
    std::vector<Run> runs{};
    std::string count{};  // "27/30"
    bool over = false;
    std::string help{};
    bool operator==(const FicheLine&) const = default;
};

struct Fiche {
    std::string title{};
    std::string readOn{};
    std::vector<FicheLine> lines{};
    std::optional<std::string> missing{};
    std::optional<std::string> missingHelp{};
    std::optional<std::string> absent{};
    bool operator==(const Fiche&) const = default;
};

struct Row {
    struct Top {
        std::string storeID{};
        std::string name{};
        bool mine = false;
        bool operator==(const Top&) const = default;
    };
    int64_t phraseID = 0;
    std::string phrase{};
    std::optional<std::string> meaning{};
    std::optional<std::string> place{};
    std::optional<Hue> placeHue{};
    KeywordsPresenter::Cell rank{};
    std::optional<int64_t> delta{};
    std::optional<std::string> deltaHelp{};
    std::optional<KeywordsPresenter::Difficulty> difficulty{};
    std::string difficultyMissing{};  // written whether or not there is a difficulty
    std::vector<Top> top{};
    bool operator==(const Row&) const = default;
};

struct View {
    std::string key{};  // app id, "|", country
    std::string eyebrow{};
    std::string flag{};
    std::string country{};
    std::string top10{};
    std::string total{};
    std::string inTop10{};
    std::vector<Gauge> gauges{};
    std::vector<int64_t> bands{};
    std::optional<Fiche> fiche{};
    std::string tableTitle{};
    std::string tableDetail{};
    std::vector<std::string> headings{};
    std::string store{};
    std::vector<Row> rows{};
    Ph caretRight = Ph::caretRight;
    Ph caretUp = Ph::caretUp;
    Ph caretDown = Ph::caretDown;
    bool operator==(const View&) const = default;
};

// The view of the market page on screen; nothing on another page or before its model is loaded (or
// while the loaded one belongs to another app, store or country). On the main thread.
std::optional<View> present(const AppModel& model);
// The view of a loaded market model.
View view(const MarketModel& market);
// The listing block, the tracked words lit in each line.
Fiche fiche(const ListingFiche& listing, const std::vector<std::string>& words);
// The text cut into maximal pieces that are all lit or all unlit, in text order; together they give
// back the whole text.
std::vector<Run> runs(const std::string& text, const std::vector<std::string>& words);

void to_json(JSON& json, const Gauge& gauge);
void to_json(JSON& json, const Run& run);
void to_json(JSON& json, const FicheLine& line);
void to_json(JSON& json, const Fiche& fiche);
void to_json(JSON& json, const Row::Top& top);
void to_json(JSON& json, const Row& row);
void to_json(JSON& json, const View& view);

}  // namespace MarketPresenter

}  // namespace quorvel
