#pragma once
// A line of text with its colour role, as the overview's header and sections show it.
#include <optional>
#include <string>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelModels/Glyphs/Ph.h"
#include "QuorvelModels/Shared/Hue.h"

namespace quorvel {

struct Line {
    std::string text{};
    Hue hue = Hue::ink;
    std::optional<Ph> glyph{};
    bool bold = false;
    bool medium = false;  // medium weight

    bool operator==(const Line&) const = default;
};

// {text, hue, glyph?, bold, medium}; the glyph as its code point.
void to_json(JSON& json, const Line& line);

}  // namespace quorvel
