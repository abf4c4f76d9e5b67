#pragma once
// A storefront country the first-run flow proposes for the user's app, with why: ratings there, the
// app's languages spoken there, the user's own region; reasons always in that order, never none.
#include <cstdint>
#include <optional>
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

    std::string country{};  // lower-case storefront code
    std::vector<Reason> reasons{};

    const std::string& id() const { return country; }
    // The count of the first ratings reason; none without one.
    std::optional<int64_t> ratings() const {
        for (const Reason& reason : reasons)
            if (const auto* counted = std::get_if<Reason::Ratings>(&reason.value))
                return counted->count;
        return std::nullopt;
    }

    bool operator==(const CountryProposal&) const = default;
};

}  // namespace quorvel
