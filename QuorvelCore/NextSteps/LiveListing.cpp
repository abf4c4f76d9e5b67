/*
 * Puts together, country by country, the listing text last read from the store. The name and
 * second line come from stored snapshots; for the App Store, the keyword field and kept words come
 * from the app's proposals and are matched by the locale of the country's language. The lookups by
 * slot then hide which store's fields fill the first and second line.
 */
#include "QuorvelCore/NextSteps/LiveListing.h"

#include <algorithm>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/ProposalStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Strings/Listing.h"
#include "QuorvelCore/Vocabulary/StorefrontLocales.h"

namespace quorvel {

ListingSlot LiveListing::firstSlot(Store store) {
    return store == Store::googlePlay ? ListingSlot::title : ListingSlot::name;
}

ListingSlot LiveListing::secondSlot(Store store) {
    return store == Store::googlePlay ? ListingSlot::shortDescription : ListingSlot::subtitle;
}

// A slot of the other store gives nothing: a subtitle asked of a Google Play listing matches
// neither of its two slots.
std::optional<std::string> LiveListing::text(ListingSlot slot) const {
    if (slot == firstSlot(store))
        return first;
    if (slot == secondSlot(store))
        return second;
    if (slot == ListingSlot::keywords)
        return keywords;
    return std::nullopt;
}

std::vector<FicheLine> LiveListing::lines() const {
    // These limits are written out here and repeat those of the same slots in
    // ListingDraft::Field::limit, so the two must change together.
    if (store == Store::googlePlay)
        return {{Strings::Listing::title(), first, 30}, {Strings::Listing::shortDescription(), second, 80}};
    return {{Strings::Listing::name(), first, 30}, {Strings::Listing::subtitle(), second, 30}};
}

// Whole entries are compared, whatever their case: "Photo" matches a kept "photo" but not a kept
// "photo editor".
bool LiveListing::isKept(std::string_view item) const {
    const std::string wanted = lowercased(composed(trimmingWhitespace(item)));
    for (const std::string& entry : keep)
        if (lowercased(composed(entry)) == wanted)
            return true;
    return false;
}

namespace {

// The keyword field as the newest proposal of a locale recorded it, the day it was made and the
// words kept with it.
struct RecordedField {
    std::string keywords;
    Day readOn;
    std::vector<std::string> keep;
};

// The first proposal met with a keyword field wins its locale, so this relies on
// ProposalStore::all giving the newest first. A proposal without that field is passed over, and an
// older one can still fill the locale.
std::map<std::string, RecordedField> recordedFields(const QuorvelDatabase& db, int64_t appID) {
    std::map<std::string, RecordedField> fields;
    const Calendar calendar = Calendar::current();
    for (const Proposal& proposal : ProposalStore::all(db, appID)) {
        if (fields.contains(proposal.locale))
            continue;
        const auto keywords = proposal.facts.live.values.find(ListingSlot::keywords);
        if (keywords == proposal.facts.live.values.end())
            continue;
        fields.emplace(proposal.locale,
                       RecordedField{keywords->second, Day::of(proposal.createdAt, calendar),
                                     proposal.facts.keep.value_or(std::vector<std::string>{})});
    }
    return fields;
}

// The first choice that covers the country wins. Without one, the storefront's default locale is
// taken, and for a country without a known storefront the country code itself stands in as the
// locale.
ProposalLanguage languageOf(const std::vector<ProposalLanguage>& languages, const std::string& country) {
    for (const ProposalLanguage& language : languages) {
        if (std::find(language.countries.begin(), language.countries.end(), country) !=
            language.countries.end())
            return language;
    }
    const std::optional<StorefrontLanguages> storefront = StoreLocales::appStore(country);
    return ProposalLanguage(country, storefront ? storefront->defaultLocale : country);
}

}  // namespace

// A country is left out of the map rather than returned half filled: when it has no snapshot, when
// the snapshot read has no name, or when no second line turns up in the older ones.
std::map<std::string, LiveListing> LiveListing::read(const QuorvelDatabase& db, const TrackedApp& app,
                                                     const std::set<std::string>& countries, Day today) {
    std::map<std::string, LiveListing> listings;
    if (!app.id)
        return listings;
    const std::vector<ProposalLanguage> languages = ProposalLanguage::choices(db, app, today);
    const std::map<std::string, RecordedField> recorded =
        app.store == Store::googlePlay ? std::map<std::string, RecordedField>{} : recordedFields(db, *app.id);
    const ListingField secondField =
        app.store == Store::googlePlay ? ListingField::shortDescription : ListingField::subtitle;
    for (const std::string& country : countries) {
        std::optional<std::pair<Day, ListingSnapshot>> read;
        if (std::optional<ListingSnapshot> ofToday = ListingStore::snapshot(db, *app.id, country, today))
            read.emplace(today, std::move(*ofToday));
        else
            read = ListingStore::lastSnapshot(db, *app.id, country, today);
        if (!read)
            continue;
        const auto name = read->second.fields.find(ListingField::name);
        if (name == read->second.fields.end())
            continue;
        LiveListing listing;
        listing.store = app.store;
        // The day of the snapshot that gave the name, even when the second line below comes from
        // an older one.
        listing.day = read->first;
        listing.first = name->second;
        // An older snapshot may still hold the second line when the newest read missed it.
        std::optional<std::string> second;
        std::pair<Day, ListingSnapshot> looked = *read;
        // Looks at 31 snapshots at most: the one just read and up to 30 before it. They are
        // counted as snapshots, not days, so gaps between them can take the search back further
        // than 30 days.
        for (int earlier = 0; earlier <= 30; ++earlier) {
            const auto found = looked.second.fields.find(secondField);
            if (found != looked.second.fields.end()) {
                second = found->second;
                break;
            }
            if (earlier == 30)
                break;
            // Each round passes the day of the snapshot just looked at, so the walk moves on only
            // because lastSnapshot answers with an earlier day than the one given.
            std::optional<std::pair<Day, ListingSnapshot>> before =
                ListingStore::lastSnapshot(db, *app.id, country, looked.first);
            if (!before)
                break;
            looked = std::move(*before);
        }
        if (!second)
            continue;
        listing.second = *second;
        listing.language = languageOf(languages, country);
        // Copied rather than moved out, since several countries can share one locale and each
        // needs the same field.
        if (auto field = recorded.find(listing.language.locale); field != recorded.end()) {
            listing.keywords = field->second.keywords;
            listing.keywordsReadOn = field->second.readOn;
            listing.keep = field->second.keep;
        }
        listings.emplace(country, std::move(listing));
    }
    return listings;
}

}  // namespace quorvel
