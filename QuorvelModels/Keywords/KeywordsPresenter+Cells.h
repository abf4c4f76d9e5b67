#pragma once
// The small keyword cells that the keyword table, the market page and other screens share: the rank
// cell of the keyword grid, a keyword's position, its difficulty and popularity, and the popularity
// hint. Pure functions of their arguments.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"
#include "QuorvelCore/Records/Search/Competition.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"
#include "QuorvelModels/Glyphs/Ph.h"
#include "QuorvelModels/Shared/Hue.h"

namespace quorvel::KeywordsPresenter {

// One phrase's measurement as a grid cell. kind: "pending", "rank", "notRanked", "corrected",
// "suspect" or "hatch".
struct Cell {
    int64_t phraseID = 0;
    std::string kind{};
    std::string text{};
    Hue hue = Hue::graphite;
    bool pale = false;
    std::string help{};

    bool operator==(const Cell&) const = default;
};

struct Position {
    std::string text{};
    Hue hue = Hue::graphite;
    bool numeral = false;  // `text` is a rank number
    std::optional<Ph> glyph{};
    std::optional<std::string> help{};

    bool operator==(const Position&) const = default;
};

struct Difficulty {
    std::string value{};  // 0 to 100
    std::string label{};
    Hue hue = Hue::ink;
    std::string help{};

    bool operator==(const Difficulty&) const = default;
};

struct Popularity {
    std::string value{};
    std::optional<double> meter{};  // only Apple's own figure, divided by 100
    std::optional<std::string> word{};
    std::optional<std::string> help{};

    bool operator==(const Popularity&) const = default;
};

struct Hint {
    std::string text{};
    std::string connect{};

    bool operator==(const Hint&) const = default;
};

// Rank hues: signal through 10, ink through 50, graphite deeper.
Cell cell(int64_t phraseID, const std::optional<ObservationStatus>& status, bool pale, std::string help);
// `depth` is the store's search cap; a not-ranked status reads "not in top <depth>" whatever its own cap.
Position position(const std::optional<ObservationStatus>& status, int64_t depth);
Popularity popularity(const std::optional<PopularityFigure>& figure, std::string_view phrase, Store store);
Difficulty difficulty(const Competition& competition);
// A competition level's hue: low gain, medium ink, high amber, very high loss.
Hue hue(Competition::Level level);

void to_json(JSON& json, const Cell& cell);
void to_json(JSON& json, const Position& position);
void to_json(JSON& json, const Difficulty& difficulty);
void to_json(JSON& json, const Popularity& popularity);
void to_json(JSON& json, const Hint& hint);
void write(JSONStream& out, const Cell& cell);
void write(JSONStream& out, const Position& position);
void write(JSONStream& out, const Difficulty& difficulty);
void write(JSONStream& out, const Popularity& popularity);
void write(JSONStream& out, const Hint& hint);

}  // namespace quorvel::KeywordsPresenter
