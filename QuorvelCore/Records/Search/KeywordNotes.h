#pragma once
// Every keyword note and tag, by concept, with the concept of every phrase.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Records/Search/KeywordNote.h"

namespace quorvel {

struct KeywordNotes {
    std::map<int64_t, KeywordNote> byConcept{};
    std::map<int64_t, int64_t> conceptOfPhrase{};

    static KeywordNotes empty() { return {}; }

    // Every tag in use on any concept, without repeats that differ only in case, sorted.
    std::vector<std::string> allTags() const;
    // The concept's note; an empty one when none is stored.
    KeywordNote note(int64_t conceptID) const;
    // The note of the phrase's concept; an empty one when the phrase or its concept has none.
    KeywordNote noteOfPhrase(int64_t phraseID) const;
    // True without a tag; else whether the phrase's concept carries the tag, case ignored.
    bool matches(int64_t phraseID, const std::optional<std::string>& tag) const;
    // Whether the phrase's concept carries the tag, case ignored, given the tag already lowercased():
    // for filtering many rows by one tag.
    bool carries(int64_t phraseID, std::string_view loweredTag) const;
    // The tags of the phrases' concepts, without repeats that differ only in case, sorted.
    std::vector<std::string> tags(const std::vector<int64_t>& phraseIDs) const;

    bool operator==(const KeywordNotes&) const = default;

  private:
    const KeywordNote* find(int64_t phraseID) const;
};

}  // namespace quorvel
