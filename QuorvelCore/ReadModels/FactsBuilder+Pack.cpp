/*
 * Gathers what is known of one app's listing and words for a main country into a single pack. The
 * first country given decides the live listing and the other storefront languages, while all of
 * them go to words(), which fills the measured words. The id and the country list are checked
 * before the database is read.
 */
#include "QuorvelCore/ReadModels/FactsBuilder+Pack.h"

#include <algorithm>
#include <cctype>

#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Listings/FactsBuilder.h"
#include "QuorvelCore/Records/Listings/FactsPack.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Vocabulary/StorefrontLocales.h"

namespace quorvel::FactsBuilder {

namespace {

std::string lowered(std::string text) {
    // std::tolower needs a value that fits an unsigned char, hence the lambda's parameter type.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

ListingText liveText(Store store, const ListingSnapshot& snapshot) {
    ListingText text{store, {}};
    auto copy = [&](ListingField field, ListingSlot slot) {
        // A field the snapshot lacks gets no slot at all, and pack() relies on that absence.
        auto found = snapshot.fields.find(field);
        if (found != snapshot.fields.end())
            text.values[slot] = found->second;
    };
    if (store == Store::googlePlay) {
        copy(ListingField::name, ListingSlot::title);
        copy(ListingField::shortDescription, ListingSlot::shortDescription);
    } else {
        copy(ListingField::name, ListingSlot::name);
        copy(ListingField::subtitle, ListingSlot::subtitle);
        copy(ListingField::keywords, ListingSlot::keywords);
    }
    return text;
}

}  // namespace

FactsPack pack(const QuorvelDatabase& db, const TrackedApp& app, const std::vector<std::string>& countries,
               const std::string& locale, Day today) {
    if (!app.id)
        throw StorageError::corrupt("app without id");
    std::vector<std::string> codes;
    for (const std::string& country : countries)
        codes.push_back(lowered(country));
    if (codes.empty())
        throw StorageError::corrupt("no country");
    const UILanguage language = Strings::language();

    FactsPack pack;
    pack.app = app.displayName();
    pack.store = app.store;
    pack.country = codes.front();
    pack.locale = locale;
    pack.day = today.string();
    pack.live = ListingText{app.store, {}};
    // Today's read wins over an older one. With neither, the listing has no values and liveDay is
    // left unset.
    if (std::optional<ListingSnapshot> read = ListingStore::snapshot(db, *app.id, codes.front(), today)) {
        pack.live = liveText(app.store, *read);
        pack.liveDay = pack.day;
    } else if (auto older = ListingStore::lastSnapshot(db, *app.id, codes.front(), today)) {
        pack.live = liveText(app.store, older->second);
        pack.liveDay = older->first.string();
    }
    // Tests that the slot is there, not that it has text; Google Play listings never fill it.
    pack.keywordsKnown = pack.live.values.contains(ListingSlot::keywords);
    if (isApple(app.store)) {
        if (std::optional<StorefrontLanguages> storefront = StoreLocales::appStore(codes.front()))
            pack.otherLanguages = storefront->additional;
    }
    // The market list is given only when there is more than the main country.
    if (codes.size() > 1)
        pack.markets = codes;
    pack.words = words(db, app, codes, today);
    pack.explanations = language == UILanguage::fr ? "fr" : "en";
    return pack;
}

}  // namespace quorvel::FactsBuilder
