#pragma once
// The geometry and texts of the overview's rank scale: one needle per ranked keyword on a
// logarithmic axis from rank 1 (0) to the store's result depth (1), spread over four lanes so that
// close needles do not touch, the labelled ticks, the top-ten band, the segment tabs and the box
// that says why some keywords have no rank. Computed in one call from a RankScaleModel; positions
// are sent as computed, unrounded.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/ReadModels/RankScaleModel.h"
#include "QuorvelCore/ReadModels/RankSegment.h"
#include "QuorvelModels/Shared/Hue.h"

namespace quorvel {

struct ScaleLayout {
    // Lanes a needle can take, and the least distance to the last needle of a lane for it to fit.
    static constexpr int64_t lanes = 4;
    static constexpr double spacing = 0.015;

    // Another needle drawn at the same spot.
    struct Line {
        std::string keyword{};
        std::string detail{};

        bool operator==(const Line&) const = default;
    };

    enum class Mark { gain, loss };

    struct Needle {
        int64_t id = 0;  // the phrase
        std::string keyword{};
        std::string detail{};  // country, ordinal rank and the week's move
        double x = 0;
        int64_t level = 0;  // lane 0 to 3
        Hue hue = Hue::ink;
        std::optional<Mark> mark{};         // a move of 3 places or more
        std::vector<Line> alongside{};      // the others at exactly the same spot
        std::optional<std::string> more{};  // how many of those are not listed

        bool operator==(const Needle&) const = default;
    };

    struct Tick {
        double x = 0;
        std::optional<std::string> label{};  // the rank, on major ticks only

        bool operator==(const Tick&) const = default;
    };

    struct Segment {
        RankSegment segment = RankSegment::topThree;
        std::string title{};
        int64_t count = 0;
        Hue hue = Hue::ink;
        std::string help{};

        bool operator==(const Segment&) const = default;
    };

    std::vector<Needle> needles{};  // in the model's needle order
    std::vector<Tick> ticks{};      // the major ticks ascending, then the minor ones
    double band = 0;                // right edge of the top-ten band: rank 10.5
    int64_t unrankedCount = 0;
    std::string unrankedTitle{};
    std::vector<std::string> unrankedLines{};  // at most three
    std::vector<std::string> unrankedAll{};    // one per reason
    std::vector<Segment> segments{};
    std::string summary{};

    static ScaleLayout of(const RankScaleModel& model);

    bool operator==(const ScaleLayout&) const = default;
};

namespace ScaleMarks {
// "gain", "loss".
std::string_view rawValue(ScaleLayout::Mark mark);
}  // namespace ScaleMarks

// Keys in field order; a needle without mark or more, and a tick without label, leave the key out.
void to_json(JSON& json, const ScaleLayout::Line& line);
void to_json(JSON& json, const ScaleLayout::Needle& needle);
void to_json(JSON& json, const ScaleLayout::Tick& tick);
void to_json(JSON& json, const ScaleLayout::Segment& segment);
void to_json(JSON& json, const ScaleLayout& layout);
// The same text as the tree gives, written as it goes.
void write(JSONStream& out, const ScaleLayout& layout);

}  // namespace quorvel
