/*
 * Turns a seed word into keyword ideas and checks one idea against the store's search. find()
 * merges two suggestion requests into one list without repeats, check() reads status and
 * competition from a single results page, and conceptFor() picks the label that ideas are tracked
 * under. Texts are matched through key(), so the seed, the tracked words and the suggestions must
 * all pass through it before they are compared.
 */
#include "QuorvelCore/Search/Ideas.h"

#include <algorithm>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Search/AppTitle.h"
#include "QuorvelCore/Search/SampleStatus.h"
#include "QuorvelCore/Search/SearchService.h"

namespace quorvel::Ideas {

namespace {

// How many leading results the competition is judged on.
constexpr size_t competitionDepth = 10;

}  // namespace

std::string key(std::string_view text) {
    return lowercased(composed(text));
}

Found find(std::string_view seed, const Market& market, const SearchService& search,
           const std::set<std::string>& tracked) {
    const std::string trimmed = trimmingWhitespace(seed);
    if (trimmed.empty())
        return Found::of({});
    const std::optional<std::vector<std::string>> first = search.suggestions(trimmed, market);
    // For "photo" the second request is "photo " with the space kept. One answer is enough to go
    // on; only two missing ones make the seed unavailable.
    const std::optional<std::vector<std::string>> second = search.suggestions(trimmed + " ", market);
    if (!first && !second)
        return Found::unavailable();

    std::set<std::string> trackedKeys;
    for (const std::string& text : tracked)
        trackedKeys.insert(key(text));
    std::set<std::string> seen;
    std::vector<WordIdea> ideas;
    // Pointers, so that neither list is copied. The plain seed's answer goes first and its
    // spelling wins when both hold the same idea.
    for (const std::optional<std::vector<std::string>>* answer : {&first, &second}) {
        if (!*answer)
            continue;
        for (const std::string& suggestion : **answer) {
            std::string text = trimmingWhitespace(suggestion);
            if (text.empty() || AppTitle::looksLikeATitle(text))
                continue;
            std::string id = key(text);
            if (!seen.insert(id).second)
                continue;
            const bool known = trackedKeys.contains(id);
            ideas.push_back(WordIdea{std::move(text), known});
        }
    }
    return Found::of(std::move(ideas));
}

Checked check(std::string_view text, const Market& market, std::string_view appStoreID,
              const SearchService& search) {
    const SearchResult result = search.search(text, market);
    const SearchResult::Page* page = result.get<SearchResult::Page>();
    // Offline and failed searches alike end as unavailable; the reason is not passed on.
    if (!page)
        return Checked::unavailable();
    const ObservationStatus status = sampleStatus(page->page, appStoreID, searchCap(market.store));
    std::vector<std::optional<AppFace>> faces;
    const size_t depth = std::min(page->page.ids.size(), competitionDepth);
    for (size_t i = 0; i < depth; ++i) {
        auto face = page->page.faces.find(page->page.ids[i]);
        // An app without a known face still takes its place as an empty entry: ten ids with seven
        // faces give ten entries, three of them empty.
        faces.push_back(face == page->page.faces.end() ? std::nullopt : std::optional(face->second));
    }
    return Checked::of(status, Competition::of(faces));
}

std::string conceptFor(std::string_view seed, const Market& market, const TrackedApp& app,
                       const QuorvelDatabase& db) {
    const std::string trimmed = trimmingWhitespace(seed);
    const std::string wanted = key(trimmed);
    // The language is not compared, so a phrase tracked in the same store and country under
    // another language still gives its label.
    for (const TrackingRow& row : db.trackings()) {
        if (row.app.id == app.id && row.phrase.market.store == market.store &&
            row.phrase.market.country == market.country && key(row.phrase.text) == wanted)
            return row.concept_.label;
    }
    return trimmed;
}

}  // namespace quorvel::Ideas
