#pragma once
// The colour roles of the views. A view never carries a colour, only its role; the page gives each
// role its colour. Sent as the role's name.
#include <optional>
#include <string_view>

#include "QuorvelCore/Base/JSONFwd.h"

namespace quorvel {

enum class Hue { ink, graphite, gain, loss, amber, amberInk, signal };

namespace Hues {

// "ink", "graphite", "gain", "loss", "amber", "amberInk", "signal".
std::string_view rawValue(Hue hue);
// Exactly one of the names, case included; nothing for any other text.
std::optional<Hue> fromRawValue(std::string_view text);

}  // namespace Hues

void to_json(JSON& json, Hue hue);

}  // namespace quorvel
