/*
 * Finds notes and tags for phrases in two steps: conceptOfPhrase leads from a phrase to its
 * concept, and byConcept from the concept to its note. Phrases of one concept therefore share one
 * note. A link missing at either step means no note, not an error.
 */
#include "QuorvelCore/Records/KeywordNotes.h"

#include <set>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Records/KeywordTags.h"

namespace quorvel {

std::vector<std::string> KeywordNotes::allTags() const {
    std::vector<std::string> tags;
    for (const auto& [conceptID, note] : byConcept)
        tags.insert(tags.end(), note.tags.begin(), note.tags.end());
    return KeywordTags::sortedDistinct(std::move(tags));
}

KeywordNote KeywordNotes::note(int64_t conceptID) const {
    auto found = byConcept.find(conceptID);
    return found == byConcept.end() ? KeywordNote{} : found->second;
}

// The pointer leads into byConcept, so it must not be used after that entry is removed;
// noteOfPhrase returns a copy instead.
const KeywordNote* KeywordNotes::find(int64_t phraseID) const {
    auto concept_ = conceptOfPhrase.find(phraseID);
    if (concept_ == conceptOfPhrase.end())
        return nullptr;
    auto found = byConcept.find(concept_->second);
    return found == byConcept.end() ? nullptr : &found->second;
}

KeywordNote KeywordNotes::noteOfPhrase(int64_t phraseID) const {
    const KeywordNote* found = find(phraseID);
    return found ? *found : KeywordNote{};
}

bool KeywordNotes::matches(int64_t phraseID, const std::optional<std::string>& tag) const {
    // Without a tag every phrase matches, even one that has no note.
    return !tag || carries(phraseID, lowercased(*tag));
}

// Only the note's own tags are folded here, so the caller must pass loweredTag already in lower
// case; "Games" would never match.
bool KeywordNotes::carries(int64_t phraseID, std::string_view loweredTag) const {
    const KeywordNote* found = find(phraseID);
    if (!found)
        return false;
    for (const std::string& carried : found->tags)
        if (lowercased(carried) == loweredTag)
            return true;
    return false;
}

std::vector<std::string> KeywordNotes::tags(const std::vector<int64_t>& phraseIDs) const {
    // A set, so phrases sharing a concept contribute its tags once.
    std::set<int64_t> concepts;
    for (int64_t phraseID : phraseIDs) {
        auto concept_ = conceptOfPhrase.find(phraseID);
        if (concept_ != conceptOfPhrase.end())
            concepts.insert(concept_->second);
    }
    std::vector<std::string> tags;
    for (int64_t conceptID : concepts) {
        auto found = byConcept.find(conceptID);
        if (found != byConcept.end())
            tags.insert(tags.end(), found->second.tags.begin(), found->second.tags.end());
    }
    return KeywordTags::sortedDistinct(std::move(tags));
}

}  // namespace quorvel
