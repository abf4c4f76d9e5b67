/*
 * Answers questions about notes and tags by going from phrase to concept and from concept to note.
 * The lookups for a single phrase share find(), while tags() walks the phrase map once for a whole
 * list. Tag lists end in KeywordTags::sortedDistinct(), which settles order and repeats.
 */
#include "QuorvelCore/Records/Search/KeywordNotes.h"

#include <algorithm>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Records/Search/KeywordTags.h"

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

// Null when either step finds nothing. The pointer leads into byConcept, so it holds only while
// that entry stays in the map.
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
    // The tag is lower-cased here because carries() lower-cases only the tags it reads from the
    // note.
    return !tag || carries(phraseID, lowercased(*tag));
}

bool KeywordNotes::carries(int64_t phraseID, std::string_view loweredTag) const {
    const KeywordNote* found = find(phraseID);
    if (!found)
        return false;
    for (const std::string& carried : found->tags)
        if (lowercased(carried) == loweredTag)
            return true;
    return false;
}

// One walk of the phrases in ID order beside the asked ones sorted, rather than a tree lookup for
// each asked phrase; each concept is then looked up once.
std::vector<std::string> KeywordNotes::tags(const std::vector<int64_t>& phraseIDs) const {
    // The copy is sorted because the walk below moves through it in one direction only, in step
    // with the map's keys.
    std::vector<int64_t> asked = phraseIDs;
    std::sort(asked.begin(), asked.end());
    std::vector<int64_t> concepts;
    auto next = asked.begin();
    for (auto phrase = conceptOfPhrase.begin(); phrase != conceptOfPhrase.end() && next != asked.end();
         ++phrase) {
        // Skips asked ids below this phrase, which the map does not hold. Asked 7, 3, 7 with
        // phrases 3, 5 and 7 matches 3 and 7 once each: the search stops at the first 7, and no
        // later phrase has that key.
        next = std::lower_bound(next, asked.end(), phrase->first);
        if (next != asked.end() && *next == phrase->first)
            concepts.push_back(phrase->second);
    }
    // Phrases can share a concept; sorting brings equal ids together so that unique() drops them
    // and each note is read once.
    std::sort(concepts.begin(), concepts.end());
    concepts.erase(std::unique(concepts.begin(), concepts.end()), concepts.end());
    std::vector<std::string> tags;
    for (int64_t conceptID : concepts) {
        auto found = byConcept.find(conceptID);
        if (found != byConcept.end())
            tags.insert(tags.end(), found->second.tags.begin(), found->second.tags.end());
    }
    return KeywordTags::sortedDistinct(std::move(tags));
}

}  // namespace quorvel
