#pragma once
// One thing to watch on the overview page: what it is about, its mark and colour, its text in plain
// and emphasised runs, and the keyword or name-watch page it opens.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelModels/Glyphs/Ph.h"
#include "QuorvelModels/Shared/Hue.h"

namespace quorvel {

struct AttentionItem {
    struct Run {
        std::string text{};
        bool strong = false;
        bool operator==(const Run&) const = default;
    };
    std::string id{};
    Ph glyph = Ph::info;
    Hue hue = Hue::ink;
    std::string title{};
    std::string detail{};
    std::optional<int64_t> phraseID{};
    std::optional<std::string> nameWatch{};
    bool isNew = false;
    std::vector<Run> runs{};

    bool operator==(const AttentionItem&) const = default;
};

}  // namespace quorvel
