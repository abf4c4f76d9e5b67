#pragma once
// What the system keeps about one tracked phrase looked at for a local word (one row of local_word):
// whether the AI service was asked and when, whether the phrase stays as written and why, the
// candidate words with their last store check, and the phrase that replaced it, if any.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

// Whether the store's autocomplete suggested a word in exactly this form, on that day.
struct StoreCheck {
    bool suggested = false;
    Day day{};
    bool operator==(const StoreCheck&) const = default;
};

// One candidate local word of a phrase.
struct LocalCandidate {
    enum class Source { agent, you };  // proposed by the AI service, or typed by the user

    std::string text{};  // the word as it would be tracked
    Source source = Source::agent;
    std::optional<StoreCheck> check{};  // absent until the first check

    // The comparison key of the text (LocalWords::key): two candidates with the same id are one word.
    // Defined in LocalWords/LocalWordRecord+Key.cpp, beside the key.
    std::string id() const;

    bool operator==(const LocalCandidate&) const = default;
};

struct LocalWordRecord {
    int64_t phraseID = 0;
    std::optional<Day> askedOn{};           // the last day the AI service answered about the phrase
    bool keep = false;                      // stays tracked as written: people there type it that way
    std::string reason{};                   // the AI service's sentence on why it stays; empty otherwise
    std::vector<LocalCandidate> words{};    // the AI service's words first, most typed first, then the user's
    std::optional<int64_t> usedPhraseID{};  // the phrase that replaced this one
    std::optional<Day> usedOn{};            // the day of that swap

    // Kept as written or already replaced: the phrase needs no local word any more.
    bool isDone() const { return keep || usedPhraseID.has_value(); }

    bool operator==(const LocalWordRecord&) const = default;
};

// What the keyword page shows on a phrase that replaced another one.
struct LocalWordReplaced {
    std::string was{};  // the replaced phrase's text
    Day until{};        // the day of the swap
    bool operator==(const LocalWordReplaced&) const = default;
};

// "agent", "you"; parseLocalCandidateSource answers nothing for any other text.
const char* storedValue(LocalCandidate::Source source);
std::optional<LocalCandidate::Source> parseLocalCandidateSource(std::string_view text);

// JSON: {"suggested": bool, "day": "yyyy-MM-dd"}, both required.
void to_json(JSON& json, const StoreCheck& check);
void from_json(const JSON& json, StoreCheck& check);
// JSON: {"text", "source", "check"}; "check" left out when absent and optional when read. Decoding
// throws DecodingError.
void to_json(JSON& json, const LocalCandidate& candidate);
void from_json(const JSON& json, LocalCandidate& candidate);

}  // namespace quorvel
