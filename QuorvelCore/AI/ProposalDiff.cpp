/*
 * Compares two texts by their distinct words, so moving or repeating a word inside a field is no
 * change. A separate lookup then tells which other slot holds a given word.
 */
#include "QuorvelCore/AI/ProposalDiff.h"

#include <algorithm>
#include <set>

#include "QuorvelCore/Listings/Fiche.h"

namespace quorvel {

namespace {

std::vector<std::string> distinctWords(std::string_view text) {
    std::vector<std::string> words;
    std::set<std::string> seen;
    for (std::string& word : Fiche::words(text)) {
        // insert copies the word into the set before the move empties it, so later repeats are
        // still recognised.
        if (seen.insert(word).second)
            words.push_back(std::move(word));
    }
    return words;
}

bool holds(const std::vector<std::string>& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

}  // namespace

ProposalDiff::ProposalDiff(const std::optional<std::string>& live, std::string_view proposed) {
    // Without a live text both lists stay empty, whereas a live text that is empty makes every
    // proposed word an added one.
    if (!live)
        return;
    const std::vector<std::string> before = distinctWords(*live);
    const std::vector<std::string> after = distinctWords(proposed);
    // Live "photo editor" against proposed "photo studio" adds "studio" and removes "editor".
    for (const std::string& word : after) {
        if (!holds(before, word))
            added.push_back(word);
    }
    for (const std::string& word : before) {
        if (!holds(after, word))
            removed.push_back(word);
    }
}

std::map<std::string, ListingSlot> ProposalDiff::destinations(const std::vector<std::string>& words,
                                                              ListingSlot leaving, const ListingText& text) {
    std::map<std::string, ListingSlot> found;
    for (const std::string& word : words) {
        for (ListingSlot slot : slotsFor(text.store)) {
            // The break keeps the first match, so a word held by two other slots maps to the one
            // slotsFor lists first.
            if (slot != leaving && holds(Fiche::words(text.text(slot)), word)) {
                found.emplace(word, slot);
                break;
            }
        }
    }
    return found;
}

}  // namespace quorvel
