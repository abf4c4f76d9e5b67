#pragma once
// How few letters of a term must be typed before the store's autocomplete suggests it, found by
// typing as a user would: the whole term first, then halving the number of letters, reusing every
// list the suggestion book already knows. A term suggested after some letters is taken to stay
// suggested for every longer prefix. Terms and suggestions are compared by their term key
// (PopularityEstimate::termKey).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvel {

class SuggestionBook;

namespace PopularityEstimator {

// What is typed after each letter: the term's first k letters (characters, not counting the spaces),
// its words joined by single spaces, in its own case and accents. "new york" gives "n" … "new york".
std::vector<std::string> prefixes(std::string_view term);

// Where a typed text stands among a term's prefixes: after `letters` letters, or, when `spaced`, after
// those letters and the space before the term's next word.
struct Cut {
    int64_t letters = 0;
    bool spaced = false;
    bool operator==(const Cut&) const = default;
};
// Nothing when the typed text is not the beginning of the term the prefixes belong to.
std::optional<Cut> cut(std::string_view typed, const std::vector<std::string>& prefixes);

// The 1-based place of the term in the list by term key; nothing when it is not there.
std::optional<int64_t> place(std::string_view term, const std::vector<std::string>& list);

struct Finding {
    struct Suggested {
        int64_t letters = 0;
        int64_t place = 0;
        std::string typed{};
        bool operator==(const Suggested&) const = default;
    };
    struct Never {
        bool operator==(const Never&) const = default;
    };
    std::variant<Suggested, Never> value;

    static Finding suggested(int64_t letters, int64_t place, std::string typed) {
        return {Suggested{letters, place, std::move(typed)}};
    }
    static Finding never() { return {Never{}}; }
    const Suggested* suggested() const { return std::get_if<Suggested>(&value); }
    bool operator==(const Finding&) const = default;
};

// The fewest letters after which the store suggests the term, with its place then; never when the
// list of the whole term lacks it; nothing when the store gave no usable answer (or the term has no
// letters). Blocks while the book asks the store.
std::optional<Finding> find(std::string_view term, SuggestionBook& book);

}  // namespace PopularityEstimator
}  // namespace quorvel
