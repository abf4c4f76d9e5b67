#pragma once
// The move of the running application into an Applications folder. This build never moves itself
// (AppPlacement::current() is always `applications`); the refusal stays for the texts that word it.
#include <string>
#include <utility>

namespace quorvel {

struct AppMove {
    // Why a move cannot be planned.
    struct Refusal {
        enum class Kind { anotherAppIsThere, nowhereToWrite };
        Kind kind = Kind::nowhereToWrite;
        // The URL of the item of the same name already at the destination (anotherAppIsThere).
        std::string url;

        static Refusal anotherAppIsThere(std::string url) {
            return {Kind::anotherAppIsThere, std::move(url)};
        }
        static Refusal nowhereToWrite() { return {Kind::nowhereToWrite, {}}; }
        bool operator==(const Refusal&) const = default;
    };
};

}  // namespace quorvel
