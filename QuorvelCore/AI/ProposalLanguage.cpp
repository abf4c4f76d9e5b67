#include "QuorvelCore/AI/ProposalLanguage.h"

#include <map>
#include <set>
#include <utility>

#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/TrackingKeys.h"
#include "QuorvelCore/Strings/ProposalText.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"
#include "QuorvelCore/Vocabulary/StorefrontLocales.h"

namespace quorvel {

namespace {

// The phrase markets of the app's trackings, in tracking order, repeats kept.
std::vector<Market> inTrackingOrder(const QuorvelDatabase& db, int64_t appID) {
    // The app's own rows, read alone, in the order of all of them; their keys only, as a whole row
    // costs several strings and a large app tracks thousands of phrases.
    const TrackingKeys keys = db.trackingKeys(appID);
    std::vector<Market> markets;
    markets.reserve(keys.rows.size());
    for (const TrackingKeys::Row& row : keys.rows)
        markets.push_back(keys.markets[row.market]);
    return markets;
}

// What firstPerCountry needs of the app's trackings in `store`: each market once while no country of
// the store has two (the trackings' order cannot change which one a country takes then), else every
// row's market in the trackings' order, whose first of a country names its language.
std::vector<Market> marketsOf(const QuorvelDatabase& db, const TrackedApp& app, Store store) {
    if (!app.id)
        return {};
    std::vector<Market> markets = db.trackedMarkets(*app.id);
    std::set<std::string> countries;
    for (const Market& market : markets)
        if (market.store == store && !countries.insert(market.country).second)
            return inTrackingOrder(db, *app.id);
    return markets;
}

// The store's markets, the first met of each country, in the country order.
std::vector<Market> firstPerCountry(Store store, const std::vector<Market>& markets) {
    std::map<std::string, Market> first;
    for (const Market& market : markets)
        if (market.store == store)
            first.try_emplace(market.country, market);
    std::vector<std::string> countries;
    for (const auto& [country, market] : first)
        countries.push_back(country);
    std::vector<Market> ordered;
    for (const std::string& country : ReadModels::inCountryOrder(std::move(countries)))
        ordered.push_back(first.at(country));
    return ordered;
}

// The listing a Google Play country shows: its name, U+001F, its short description.
std::optional<std::string> listingKey(const QuorvelDatabase& db, int64_t appID, const std::string& country,
                                      Day today) {
    std::optional<ListingSnapshot> snapshot = ListingStore::snapshot(db, appID, country, today);
    if (!snapshot) {
        if (std::optional<std::pair<Day, ListingSnapshot>> last =
                ListingStore::lastSnapshot(db, appID, country, today))
            snapshot = std::move(last->second);
    }
    if (!snapshot)
        return std::nullopt;
    const auto name = snapshot->fields.find(ListingField::name);
    if (name == snapshot->fields.end())
        return std::nullopt;
    const auto description = snapshot->fields.find(ListingField::shortDescription);
    return name->second + "\x1f" +
           (description == snapshot->fields.end() ? std::string() : description->second);
}

}  // namespace

ProposalLanguage::ProposalLanguage(std::string country, std::string locale,
                                   std::optional<std::vector<std::string>> countries)
    : country(std::move(country)), locale(std::move(locale)) {
    this->countries = countries ? std::move(*countries) : std::vector<std::string>{this->country};
}

std::vector<ProposalLanguage> ProposalLanguage::choices(const QuorvelDatabase& db, const TrackedApp& app,
                                                        Day today) {
    if (app.store == Store::googlePlay)
        return ListingGroups::play(db, app, today);
    return tabs(app.store, marketsOf(db, app, app.store));
}

std::vector<ProposalLanguage> ProposalLanguage::tabs(Store store, const std::vector<Market>& markets) {
    std::vector<ProposalLanguage> tabs;
    for (const Market& market : firstPerCountry(store, markets)) {
        if (store == Store::googlePlay) {
            tabs.emplace_back(market.country, StoreLocales::playLanguage(market));
        } else if (const std::optional<StorefrontLanguages> storefront =
                       StoreLocales::appStore(market.country)) {
            tabs.emplace_back(market.country, storefront->defaultLocale);
        }
    }
    return tabs;
}

std::optional<std::string> ProposalLanguage::sharedNote() const {
    if (countries.size() < 2)
        return std::nullopt;
    std::vector<std::string> names;
    for (const std::string& code : countries)
        names.push_back(Strings::countryName(code));
    return Strings::ProposalText::shared(Strings::list(names), locale,
                                         static_cast<int64_t>(countries.size()));
}

namespace ListingGroups {

std::vector<ProposalLanguage> play(const QuorvelDatabase& db, const TrackedApp& app, Day today) {
    if (!app.id)
        return {};
    struct Group {
        std::optional<std::string> key;
        Market first;
        std::vector<std::string> countries;
    };
    std::vector<Group> groups;
    for (const Market& market : firstPerCountry(Store::googlePlay, marketsOf(db, app, Store::googlePlay))) {
        std::optional<std::string> key = listingKey(db, *app.id, market.country, today);
        Group* joined = nullptr;
        if (key)
            for (Group& group : groups)
                if (group.key == key) {
                    joined = &group;
                    break;
                }
        if (joined)
            joined->countries.push_back(market.country);
        else
            groups.push_back(Group{std::move(key), market, {market.country}});
    }
    std::vector<ProposalLanguage> languages;
    for (Group& group : groups)
        languages.emplace_back(group.first.country, StoreLocales::playLanguage(group.first),
                               std::move(group.countries));
    return languages;
}

}  // namespace ListingGroups

}  // namespace quorvel
