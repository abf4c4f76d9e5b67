// The wasted-characters rule: items of the App Store keyword field that the listing already carries
// (in the name, the subtitle, another item, or as the plural of another item), empty items and
// spaces around commas; advise the cleaned field.
#include <algorithm>

#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Listings/ListingRules.h"
#include "QuorvelCore/NextSteps/NextSteps.h"
#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"

namespace quorvel::NextSteps {

namespace {

// An empty word list passes, so wasted sets aside items without words before it asks.
bool allIn(const std::vector<std::string>& words, const std::set<std::string>& in) {
    return std::all_of(words.begin(), words.end(), [&](const std::string& w) { return in.contains(w); });
}

}  // namespace

// Works in two passes: the first marks items for removal by position, the second joins the
// survivors. With "Photo Editor" as the name, "photo, filters,filter,,collage" loses "photo" (in
// the name), "filters" (plural of "filter") and the empty item, leaving "filter,collage": 30
// characters become 14, so freed is 16.
std::optional<std::pair<WastedReading, std::string>> wasted(std::string_view field,
                                                            const LiveListing& listing, Day readOn) {
    const std::vector<std::string> items = ListingRules::keywordItems(field);
    const std::set<std::string> nameWords = wordSet(listing.first);
    const std::set<std::string> subtitleWords = wordSet(listing.second);
    std::vector<bool> removed(items.size(), false);
    WastedReading reading;
    reading.locale = listing.language.locale;
    reading.readOn = readOn;
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string item = trimmingWhitespace(items[i]);
        const std::vector<std::string> words = Fiche::words(item);
        if (words.empty()) {
            // A lone item without words has no comma to give back, so it is neither marked nor
            // counted.
            if (items.size() >= 2) {
                removed[i] = true;
                ++reading.commas;
            }
            continue;
        }
        // Items already removed no longer vouch for the others. In "photo,photo" the first copy
        // goes because of the second, and the second then finds no other copy and stays; without
        // this test both would go.
        std::set<std::string> others;
        for (size_t j = 0; j < items.size(); ++j)
            if (j != i && !removed[j])
                for (std::string& word : Fiche::words(items[j]))
                    others.insert(std::move(word));
        // Past the chain below, either list points at the reading's bucket or singular holds a
        // word; an item that matches nothing has left the loop.
        std::vector<std::string>* list = nullptr;
        std::optional<std::string> singular;
        std::set<std::string> nameOrSubtitle = nameWords;
        nameOrSubtitle.insert(subtitleWords.begin(), subtitleWords.end());
        // The first match decides the bucket, so an item held by both name and subtitle is filed
        // under the name. The combined set catches words spread over the two: "photo collage" with
        // "Photo Editor" and "Collage Maker".
        if (!nameWords.empty() && allIn(words, nameWords))
            list = &reading.inName;
        else if (allIn(words, subtitleWords))
            list = &reading.inSubtitle;
        else if (allIn(words, nameOrSubtitle))
            list = &reading.inNameAndSubtitle;
        else if (allIn(words, others))
            list = &reading.duplicates;
        else if (words.size() == 1 && Graphemes::count(words[0]) >= 4 && words[0].back() == 's' &&
                 ListingRules::isLatin(words[0]) && others.contains(words[0].substr(0, words[0].size() - 1)))
            singular = words[0].substr(0, words[0].size() - 1);
        else
            continue;
        // Asked only of items that would otherwise go. A kept item is reported but not marked, so
        // it stays in the cleaned field and its words still count against the other items.
        if (listing.isKept(item)) {
            reading.kept.push_back(item);
            continue;
        }
        removed[i] = true;
        reading.removed.push_back(item);
        // For a plural, list is still null, so singular has to be tested first.
        if (singular)
            reading.plurals.push_back({item, *singular});
        else
            list->push_back(item);
    }
    std::string cleaned;
    bool first = true;
    for (size_t i = 0; i < items.size(); ++i) {
        if (removed[i])
            continue;
        const std::string item = trimmingWhitespace(items[i]);
        // Only surviving items add to spaces; the blanks around a removed item show up in freed
        // alone.
        if (items.size() >= 2)
            reading.spaces += Graphemes::count(items[i]) - Graphemes::count(item);
        cleaned += (first ? "" : ",") + item;
        first = false;
    }
    // Comparing whole fields takes in removed items, their commas and trimmed blanks at once. When
    // nothing is gained there is no reading at all, even if kept has items.
    reading.freed = Graphemes::count(field) - Graphemes::count(cleaned);
    if (reading.freed <= 0)
        return std::nullopt;
    return std::pair{std::move(reading), std::move(cleaned)};
}

std::vector<NextStep> wastedCharacters(const NextStepsContext& context) {
    if (context.app.store == Store::googlePlay)
        return {};
    std::vector<std::string> countries;
    for (const auto& [country, listing] : context.listings)
        countries.push_back(country);
    countries = ReadModels::sortedCountries(countries);
    std::set<std::string> seen;
    std::vector<NextStep> steps;
    for (const std::string& country : countries) {
        const LiveListing& listing = context.listings.at(country);
        if (!listing.keywords || !listing.keywordsReadOn)
            continue;
        // A locale is advised once, from the first country in sorted order whose keywords were
        // read. The test comes after the keywords check, so a country without them does not use up
        // its locale.
        if (!seen.insert(listing.language.locale).second)
            continue;
        std::optional<std::pair<WastedReading, std::string>> found =
            wasted(*listing.keywords, listing, *listing.keywordsReadOn);
        if (!found)
            continue;
        auto& [reading, cleaned] = *found;
        std::vector<std::string> keys;
        for (const std::string& item : reading.removed)
            keys.push_back(lowercased(composed(item)));
        // Sorting the folded items makes the id independent of their order in the field.
        std::sort(keys.begin(), keys.end());
        std::string removedKey;
        for (size_t i = 0; i < keys.size(); ++i)
            removedKey += (i ? "," : "") + keys[i];
        std::vector<std::string> served;
        for (const std::string& shared : listing.language.countries)
            if (context.listings.contains(shared))
                served.push_back(shared);
        // The id spells out the waste, as in "wasted|42|en-US|filters,photo|0|1", so a different
        // set of removed items, spaces or commas gives a different step.
        NextStep step(
            "wasted|" + std::to_string(context.appID) + "|" + listing.language.locale + "|" + removedKey +
                "|" + std::to_string(reading.spaces) + "|" + std::to_string(reading.commas),
            NextStep::Kind::wastedCharacters, context.app, std::nullopt, ReadModels::sortedCountries(served));
        // precedes sorts order upwards, so the negative puts the larger gain first: -16 comes
        // before -3.
        step.order = {-static_cast<double>(reading.freed)};
        ListingDraft clean;
        clean.appID = context.appID;
        clean.store = Store::appStore;
        clean.language = listing.language;
        // Copies reading.removed, so this has to come before reading is moved into the step.
        clean.fields = {{ListingSlot::keywords, listing.keywords, cleaned, {}, reading.removed}};
        clean.readOn = listing.keywordsReadOn;
        step.drafts.push_back(std::move(clean));
        step.wasted = std::move(reading);
        steps.push_back(std::move(step));
    }
    return steps;
}

}  // namespace quorvel::NextSteps
