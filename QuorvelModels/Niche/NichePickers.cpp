/*
 * Builds the two picker lists from the core's country codes and genres, with names from the
 * interface strings, and narrows them by the typed text. Both lists trim and fold the query in the
 * same way and return everything for a blank one, but a country must match at a start while a
 * category may match anywhere in its name. Categories are sorted by a collator made for each call;
 * countries keep the order of their source list.
 */
#include "QuorvelModels/Niche/NichePickers.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Catalogue/NicheFinder.h"
#include "QuorvelCore/Strings/Niche.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"

namespace quorvel::NichePickers {

namespace {

// The words of a country's name: cut at spaces, hyphens and both apostrophes.
std::vector<std::string> words(const std::string& name) {
    std::vector<std::string> found;
    std::string word;
    // Two separators in a row, or one at either end, add no empty word.
    auto cut = [&] {
        if (!word.empty())
            found.push_back(std::move(word));
        // A moved-from string has no specified value, so it is emptied before the next word
        // begins.
        word.clear();
    };
    for (size_t i = 0; i < name.size();) {
        if (name[i] == ' ' || name[i] == '-' || name[i] == '\'') {
            cut();
            ++i;
        } else if (name.compare(i, 3, "\u2019") == 0) {
            cut();
            // The typographic apostrophe takes three bytes in UTF-8. Other multibyte characters
            // are copied byte by byte and stay whole, because the ASCII separators never occur
            // inside them.
            i += 3;
        } else {
            word += name[i++];
        }
    }
    cut();
    return found;
}

// Names compared in the interface locale at primary strength: neither case nor accents count.
std::unique_ptr<icu::Collator> nameOrder() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(icu::Locale(Strings::locale().c_str()), status));
    // Without a collator the sort falls back to comparing folded names.
    if (U_FAILURE(status) || !collator)
        return nullptr;
    collator->setStrength(icu::Collator::PRIMARY);
    return collator;
}

void sortByName(std::vector<Category>& rows, icu::Collator* collator) {
    // Names that compare as equal keep the order of the genre list, since the sort is stable.
    std::stable_sort(rows.begin(), rows.end(), [collator](const Category& a, const Category& b) {
        if (!collator)
            return folded(a.name) < folded(b.name);
        UErrorCode status = U_ZERO_ERROR;
        return collator->compareUTF8(a.name, b.name, status) == UCOL_LESS;
    });
}

}  // namespace

std::vector<std::string> countries(std::string_view query) {
    const std::string typed = folded(trimmingWhitespace(query));
    const std::vector<std::string>& all = OnboardingCountries::all();
    if (typed.empty())
        return all;
    std::vector<std::string> kept;
    for (const std::string& code : all) {
        const std::string name = Strings::countryName(code);
        bool matches = folded(code).starts_with(typed);
        for (const std::string& word : words(name))
            matches = matches || folded(word).starts_with(typed);
        // The words hold no spaces, so a query such as "united s" can match only against the whole
        // name.
        matches = matches || folded(name).starts_with(typed);
        if (matches)
            kept.push_back(code);
    }
    return kept;
}

std::vector<Category> categories(std::string_view query) {
    const std::unique_ptr<icu::Collator> collator = nameOrder();
    std::vector<Category> tops;
    for (const NicheFinder::Category& category : NicheFinder::categories())
        if (!category.parent)
            tops.push_back(Category{category.genre, Strings::Niche::category(category.genre), false});
    sortByName(tops, collator.get());
    std::vector<Category> listed;
    for (const Category& top : tops) {
        listed.push_back(top);
        std::vector<Category> subs;
        for (const NicheFinder::Category& category : NicheFinder::categories())
            if (category.parent == top.id)
                subs.push_back(Category{category.genre, Strings::Niche::category(category.genre), true});
        sortByName(subs, collator.get());
        listed.insert(listed.end(), subs.begin(), subs.end());
    }
    const std::string typed = folded(trimmingWhitespace(query));
    if (typed.empty())
        return listed;
    std::vector<Category> kept;
    // The filter runs after grouping, so a sub-genre whose name matches stays indented even when
    // its parent is dropped.
    std::copy_if(listed.begin(), listed.end(), std::back_inserter(kept),
                 [&typed](const Category& row) { return folded(row.name).find(typed) != std::string::npos; });
    return kept;
}

void to_json(JSON& json, const Category& category) {
    JSONFields(json, 3).add("id", category.id).add("name", category.name).add("indented", category.indented);
}

}  // namespace quorvel::NichePickers
