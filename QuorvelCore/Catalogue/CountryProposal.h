#pragma once
// Why the first-run flow proposes a country for the user's app.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace quorvel {

struct CountryProposal {
    struct Reason {
        // The app's review count in that country.
        struct Ratings {
            int64_t count = 0;
            bool operator==(const Ratings&) const = default;
        };
        // The language codes of the app's listing that are spoken there.
        struct Languages {
            std::vector<std::string> codes;
            bool operator==(const Languages&) const = default;
        };
        // The country is the region of the user's computer.
        struct MacRegion {
            bool operator==(const MacRegion&) const = default;
        };

        std::variant<Ratings, Languages, MacRegion> value{MacRegion{}};

        static Reason ratings(int64_t count) { return {Ratings{count}}; }
        static Reason languages(std::vector<std::string> codes) { return {Languages{std::move(codes)}}; }
        static Reason macRegion() { return {MacRegion{}}; }
        bool operator==(const Reason&) const = default;
    };
};

}  // namespace quorvel
