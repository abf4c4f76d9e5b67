/*
 * Holds exactly one outcome of looking for an app in a search: a place, absence from a list of
 * known length, or a corrected term; the static makers build each.
 */
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace quorvel {

// Where the user's app stands in one search.
struct YourPlace {
    struct Ranked {
        int64_t place = 0;  // from 1
        bool operator==(const Ranked&) const = default;
    };
    struct Absent {
        int64_t shown = 0;  // entries the list had
        bool operator==(const Absent&) const = default;
    };
    struct Corrected {
        std::string term{};
        bool operator==(const Corrected&) const = default;
    };
    // Starts as Absent with 0 entries, although Ranked is the first alternative.
    std::variant<Ranked, Absent, Corrected> value{Absent{}};

    static YourPlace ranked(int64_t place) { return {Ranked{place}}; }
    static YourPlace absent(int64_t shown) { return {Absent{shown}}; }
    static YourPlace corrected(std::string term) { return {Corrected{std::move(term)}}; }

    bool operator==(const YourPlace&) const = default;
};

}  // namespace quorvel
