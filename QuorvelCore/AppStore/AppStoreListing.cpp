/*
 * Merges the product page and the lookup of one app into one snapshot, each field having its own
 * rule for which reading supplies it. A field that neither reading can supply is left unset
 * instead of being filled with a blank, so a missing value stays distinct from an empty one. The
 * promotional text alone needs both readings, as it is what remains of the page's text once the
 * lookup's description is cut from its end.
 */
#include "QuorvelCore/AppStore/AppStoreListing.h"

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "QuorvelCore/Base/ListingHash.h"
#include "QuorvelCore/Base/TextFolding.h"

namespace quorvel::AppStoreListing {

namespace {

// The page shows the promotional text ahead of the description in one text; the lookup gives the
// description alone.
std::optional<std::string> promotionalText(std::string_view shown, std::string_view description) {
    if (shown == description)
        return std::string();
    if (!shown.ends_with(description))
        return std::nullopt;
    // "New look! Plan your day" with the description "Plan your day" gives "New look!". An empty
    // description ends every text, so the whole shown text then counts as promotional.
    return trimmingWhitespace(shown.substr(0, shown.size() - description.size()));
}

// Tests whether a value is present, not what it is: a first rating of 0.0 still wins over the
// second.
template <typename T>
std::optional<T> either(const std::optional<T>& first, const std::optional<T>& second) {
    return first ? first : second;
}

}  // namespace

std::optional<ListingSnapshot> snapshot(const std::optional<ProductPageReading>& page,
                                        const std::optional<LookupReading>& lookup) {
    if (!page && !lookup)
        return std::nullopt;

    ListingSnapshot snapshot;
    auto& fields = snapshot.fields;
    // The lookup is dereferenced only when the page is absent, and the return above guarantees
    // that it is there then.
    fields[ListingField::name] = page ? page->name : lookup->name;
    if (page)
        fields[ListingField::subtitle] = page->subtitle;
    if (lookup)
        fields[ListingField::descriptionHash] = ListingHash::text(lookup->description);
    if (page && page->text && lookup) {
        if (auto promotion = promotionalText(*page->text, lookup->description))
            fields[ListingField::promotionalText] = std::move(*promotion);
    }

    const std::optional<std::string> none;
    if (auto version = either(lookup ? lookup->version : none, page ? page->version : none))
        fields[ListingField::version] = std::move(*version);

    // Points into the chosen reading, so the list is not copied. Still null after both tests means
    // no screenshots, and the field stays unset instead of holding the hash of an empty list.
    const std::vector<std::string>* screenshots = nullptr;
    if (lookup && !lookup->screenshots.empty())
        screenshots = &lookup->screenshots;
    else if (page && !page->screenshots.empty())
        screenshots = &page->screenshots;
    if (screenshots != nullptr)
        fields[ListingField::screenshotsHash] = ListingHash::screenshots(*screenshots);

    // fmt formats without any locale: one decimal and a point wherever the program runs.
    if (auto rating = either(lookup ? lookup->rating : std::nullopt, page ? page->rating : std::nullopt))
        fields[ListingField::rating] = fmt::format("{:.1f}", *rating);
    if (auto count =
            either(lookup ? lookup->ratingCount : std::nullopt, page ? page->ratingCount : std::nullopt))
        fields[ListingField::ratingCount] = std::to_string(*count);
    return snapshot;
}

}  // namespace quorvel::AppStoreListing
