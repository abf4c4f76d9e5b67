#include "QuorvelCore/Catalogue/FaceFiller.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/GooglePlay/PlayDetails.h"
#include "QuorvelCore/Records/Common/StoreApp.h"
#include "QuorvelCore/Records/Listings/ListingSnapshot.h"
#include "QuorvelCore/Search/SearchService.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelCore/Web/Icons/IconCache.h"

namespace quorvel::FaceFiller {

namespace {

// The lookup takes at most this many ids in one request.
constexpr size_t lookupBatch = 100;
// The followed apps are asked for in at most this many countries.
constexpr size_t trackedCountries = 8;

// Google Play faces come from one fixed market.
constexpr std::string_view playLanguage = "en";
constexpr std::string_view playCountry = "us";

// Looks the ids up in the country, batch after batch, saving one App Store row per answer; answers
// how many answers came. A failed lookup answers nothing, which leaves its ids missing.
int64_t lookUp(const QuorvelDatabase& db, const SearchService& search, const std::vector<std::string>& ids,
               const std::string& country, Instant now) {
    int64_t answered = 0;
    const std::span<const std::string> all(ids);
    for (size_t start = 0; start < all.size(); start += lookupBatch) {
        Task::checkCancellation();
        const std::span<const std::string> slice =
            all.subspan(start, std::min(lookupBatch, all.size() - start));
        const std::map<std::string, LookupReading> readings =
            search.lookupApps(std::vector<std::string>(slice.begin(), slice.end()), country);
        std::vector<StoreApp> rows;
        rows.reserve(readings.size());
        for (const auto& [storeID, reading] : readings)
            rows.push_back(StoreApp{Store::appStore, storeID, country, reading.name, reading.face(), now});
        StoreAppStore::saveStoreApps(db, rows);
        answered += static_cast<int64_t>(readings.size());
    }
    return answered;
}

// The countries the followed App Store apps are asked in: the enabled markets' countries, "us" at
// the end when missing, the first few of them.
std::vector<std::string> trackedLookupCountries(const QuorvelDatabase& db) {
    std::vector<std::string> countries = StoreAppStore::marketCountries(db, Store::appStore);
    if (std::find(countries.begin(), countries.end(), "us") == countries.end())
        countries.push_back("us");
    if (countries.size() > trackedCountries)
        countries.resize(trackedCountries);
    return countries;
}

// The package's face from its details page, saved when the page shows an icon; answers whether it
// was saved. A page that does not arrive or cannot be read is skipped.
bool facePlayApp(const QuorvelDatabase& db, const Fetcher& fetcher, const std::string& package, Instant now) {
    const FetchOutcome outcome = fetcher.fetch(PlayDetails::request(package, playLanguage, playCountry),
                                               std::nullopt, Fetcher::Patience::background);
    if (!outcome.isOK())
        return false;
    const std::string& page = outcome.response.body;

    AppFace face;
    try {
        face = PlayDetails::face(page);
    } catch (const ParseError&) {
        return false;
    }
    if (!face.icon)
        return false;

    // An app whose page shows no name is kept under its package.
    std::string name = package;
    try {
        const ListingSnapshot listing = PlayDetails::parse(page);
        if (auto found = listing.fields.find(ListingField::name);
            found != listing.fields.end() && !found->second.empty())
            name = found->second;
    } catch (const ParseError&) {
    }

    StoreAppStore::saveStoreApps(db, {StoreApp{Store::googlePlay, package, std::string(playCountry),
                                               std::move(name), std::move(face), now}});
    return true;
}

}  // namespace

Report fill(const QuorvelDatabase& db, const SearchService& search, const IconCache& icons,
            const Fetcher& fetcher, int64_t iconLimit, Instant now) {
    Report report;
    // A std::map, so the countries come in ascending order of their code.
    for (const auto& [country, ids] : StoreAppStore::facelessAppStoreApps(db))
        report.lookedUp += lookUp(db, search, ids, country, now);

    report.lookedUp += faceTracked(db, search, fetcher, now);

    Task::checkCancellation();
    report.icons = icons.fetchMissing(StoreAppStore::iconsWanted(db), fetcher, iconLimit);
    return report;
}

int64_t faceTracked(const QuorvelDatabase& db, const SearchService& search, const Fetcher& fetcher,
                    Instant now) {
    const std::vector<std::pair<Store, std::string>> faceless = StoreAppStore::facelessTrackedApps(db);

    // The lookup writes iPhone App Store rows only, so iPad and Mac apps are not asked here.
    std::vector<std::string> remaining;
    for (const auto& [store, storeID] : faceless) {
        if (store == Store::appStore)
            remaining.push_back(storeID);
    }

    int64_t answered = 0;
    for (const std::string& country : trackedLookupCountries(db)) {
        if (remaining.empty())
            break;
        answered += lookUp(db, search, remaining, country, now);

        // An app that got an icon address here is not asked again in the next country; an id still
        // faceless under any store stays.
        std::set<std::string> stillFaceless;
        for (const auto& [store, storeID] : StoreAppStore::facelessTrackedApps(db))
            stillFaceless.insert(storeID);
        std::erase_if(remaining,
                      [&](const std::string& storeID) { return !stillFaceless.contains(storeID); });
    }

    for (const auto& [store, package] : faceless) {
        if (store != Store::googlePlay)
            continue;
        Task::checkCancellation();
        if (facePlayApp(db, fetcher, package, now))
            ++answered;
    }
    return answered;
}

}  // namespace quorvel::FaceFiller
