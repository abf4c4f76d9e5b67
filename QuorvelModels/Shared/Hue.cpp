/*
 * Turns each colour role into its name and back, and writes a role to JSON as that name. The names
 * are spelled only in rawValue(), and fromRawValue() compares against them.
 */
#include "QuorvelModels/Shared/Hue.h"

#include <nlohmann/json.hpp>

namespace quorvel {

namespace Hues {

std::string_view rawValue(Hue hue) {
    switch (hue) {
        case Hue::ink:
            return "ink";
        case Hue::graphite:
            return "graphite";
        case Hue::gain:
            return "gain";
        case Hue::loss:
            return "loss";
        case Hue::amber:
            return "amber";
        case Hue::amberInk:
            return "amberInk";
        case Hue::signal:
            break;
    }
    return "signal";
}

std::optional<Hue> fromRawValue(std::string_view text) {
    // The roles are listed by hand: one missing here would still be written but never read back.
    for (Hue hue : {Hue::ink, Hue::graphite, Hue::gain, Hue::loss, Hue::amber, Hue::amberInk, Hue::signal})
        if (rawValue(hue) == text)
            return hue;
    return std::nullopt;
}

}  // namespace Hues

void to_json(JSON& json, Hue hue) {
    json = std::string(Hues::rawValue(hue));
}

}  // namespace quorvel
