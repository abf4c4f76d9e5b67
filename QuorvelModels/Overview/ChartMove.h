#pragma once
// The change a chart shows beside its figure, with its colour role.
#include <string>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelModels/Shared/Hue.h"

namespace quorvel {

struct ChartMove {
    std::string text{};
    Hue hue = Hue::graphite;

    // gain above 0, loss below, graphite for none.
    static Hue hueOf(double change) {
        return change > 0 ? Hue::gain : change < 0 ? Hue::loss : Hue::graphite;
    }

    bool operator==(const ChartMove&) const = default;
};

// {text, hue}.
void to_json(JSON& json, const ChartMove& move);

}  // namespace quorvel
