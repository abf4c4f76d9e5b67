#pragma once
// Which terms a competitor keyword run searches, in which order: its measured searches, then the
// two-word phrases and words of its name and subtitle, then the store's suggestions taken in turns,
// never a term twice by its folded key, never one the user tracks, up to a limit.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Records/Competitors/TheirKeywords+Source.h"

namespace quorvel::TheirKeywords {

// Store searches in one run of one app, competitor, country and day.
inline constexpr int64_t searchesPerRun = 60;
// Autocomplete questions in one run.
inline constexpr int64_t suggestionsPerRun = 20;

struct Candidate {
    std::string term;  // white space collapsed
    TheirKeywords::Source source = TheirKeywords::Source::measured;
    bool operator==(const Candidate&) const = default;
};

struct Words {
    std::vector<std::string> pairs;  // neighbouring words of one part
    std::vector<std::string> words;  // lower-cased, long enough, no little word
    bool operator==(const Words&) const = default;
};

// The words of a name or subtitle and the pairs they make; an absent text gives none.
Words words(const std::optional<std::string>& text);
// Split at white space, empty pieces dropped, joined by single spaces, folded without case, accents
// or locale: two terms with the same key are the same term.
std::string foldedKey(std::string_view term);
// The words joined by single spaces, nothing else changed.
std::string collapsed(std::string_view term);

// The run's terms: measured, then name pairs, subtitle pairs, name words, subtitle words, then the
// suggestion lists (`suggested` before `yours`) one place at a time; terms looking like app titles
// are not offered. At most max(limit, 0), none with the key of a tracked term.
std::vector<Candidate> candidates(const std::string& name, const std::optional<std::string>& subtitle,
                                  const std::vector<std::string>& measured,
                                  const std::vector<std::vector<std::string>>& suggested,
                                  const std::vector<std::vector<std::string>>& yours,
                                  const std::vector<std::string>& tracked, int64_t limit);

}  // namespace quorvel::TheirKeywords
