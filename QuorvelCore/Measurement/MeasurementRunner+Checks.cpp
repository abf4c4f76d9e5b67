// The self-checks of a run, the keeping of their name searches for the name watch, and the naming of
// App Store results that came back without a name.
#include <algorithm>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/AppStore/CrossCheck.h"
#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/CanaryStore.h"
#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/NameWatchStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Measurement/Canaries.h"
#include "QuorvelCore/Measurement/DayResults.h"
#include "QuorvelCore/Measurement/MeasurementRunner.h"
#include "QuorvelCore/Measurement/NameWatch.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/StoreApp.h"
#include "QuorvelCore/Records/Listings/ListingSnapshot.h"
#include "QuorvelCore/Records/Measurement/CanaryRecord.h"
#include "QuorvelCore/Records/Measurement/NameResult.h"
#include "QuorvelCore/Search/SampleStatus.h"
#include "QuorvelCore/Search/SearchService.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Failures.h"
#include "QuorvelCore/Web/CircuitState.h"
#include "QuorvelCore/Web/CircuitStore.h"

namespace quorvel {

namespace {

std::optional<std::string> listedName(const ListingSnapshot& snapshot) {
    auto found = snapshot.fields.find(ListingField::name);
    if (found == snapshot.fields.end() || found->second.empty())
        return std::nullopt;
    return found->second;
}

// How many results the phrase's latest answer listed: its top list of the day, else of its last day
// before with an answered first sample. The top list holds ten at most, more than the check needs.
size_t listedResults(const QuorvelDatabase& db, const TrackingRow& row, Day day) {
    const int64_t phraseID = *row.phrase.id;
    std::vector<SearchEntry> top = ObservationStore::serp(db, day, phraseID);
    if (!top.empty() || !row.app.id || !(row.since < day))
        return top.size();
    std::optional<Day> last;
    for (const RankObservation& observation :
         ObservationStore::observations(db, *row.app.id, phraseID, row.since, day.adding(-1), 0)) {
        const std::string_view kind = observation.status.caseName();
        if (kind == "measured" || kind == "notRanked" || kind == "corrected")
            last = observation.day;
    }
    return last ? ObservationStore::serp(db, *last, phraseID).size() : 0;
}

// The first phrase text of the rows in text order.
std::optional<std::string> firstTerm(const std::vector<TrackingRow>& rows) {
    std::optional<std::string> term;
    for (const TrackingRow& row : rows) {
        if (!term || row.phrase.text < *term)
            term = row.phrase.text;
    }
    return term;
}

// The first phrase text of the rows in text order whose latest answer listed enough results to
// compare with the web page; else the first.
std::optional<std::string> crossCheckTerm(const QuorvelDatabase& db, const std::vector<TrackingRow>& rows,
                                          Day day) {
    std::vector<const TrackingRow*> ordered;
    for (const TrackingRow& row : rows)
        ordered.push_back(&row);
    std::stable_sort(ordered.begin(), ordered.end(), [](const TrackingRow* a, const TrackingRow* b) {
        return a->phrase.text < b->phrase.text;
    });
    for (const TrackingRow* row : ordered) {
        if (row->phrase.id && listedResults(db, *row, day) >= CrossCheck::fewestWebIDs)
            return row->phrase.text;
    }
    return firstTerm(rows);
}

}  // namespace

void MeasurementRunner::runCanaries(Day day, const std::vector<TrackingRow>& rows, RunReport& report,
                                    SideOutcomes& side) const {
    std::vector<CanaryRecord> passedToday;
    for (CanaryRecord& record : CanaryStore::canaries(*db, day)) {
        if (record.passed == true)
            passedToday.push_back(std::move(record));
    }

    std::vector<TrackingRow> dayRows;
    for (const TrackingRow& row : rows) {
        if (!(day < row.since))
            dayRows.push_back(row);
    }
    const std::set<int64_t> unreleased = StoreAppStore::unreleasedApps(*db);
    const std::vector<TrackedApp> dayApps = ownApps(dayRows, unreleased);

    // By key, so Google Play comes first, then App Store, iPad and Mac, each by country.
    std::map<std::string, Market> markets;
    for (const TrackingRow& row : dayRows)
        markets.emplace(row.phrase.market.key(), row.phrase.market);

    try {
        for (const auto& [key, market] : markets) {
            std::vector<TrackingRow> marketRows;
            for (const TrackingRow& row : dayRows) {
                if (row.phrase.market == market)
                    marketRows.push_back(row);
            }
            Canaries::OwnApps own;
            for (const TrackedApp& app : ownApps(marketRows, unreleased))
                own.emplace_back(app, Canaries::names(canaryName(app, market.country, day), app));
            std::set<std::string> skip;
            for (const CanaryRecord& record : passedToday) {
                if (record.market == key)
                    skip.insert(record.kind);
            }

            // Only the iPhone App Store is cross-checked: no other market reads the answers' lengths.
            const std::optional<std::string> term = market.store == Store::appStore
                                                        ? crossCheckTerm(*db, marketRows, day)
                                                        : firstTerm(marketRows);
            const Canaries::Outcome outcome = Canaries::check(market, own, term, skip, *search);
            report.searches += outcome.searches;
            side.webAnswered += outcome.webAnswered;
            side.webUnanswered += outcome.webUnanswered;

            for (const CanaryResult& result : outcome.results) {
                std::optional<TrackedApp> app;
                for (const auto& [candidate, candidateNames] : own) {
                    if (Canaries::nameKind(candidate) == result.kind) {
                        app = candidate;
                        break;
                    }
                }
                const Instant at = now();
                // A check that failed only on answers listing nothing is undecided until the
                // samples tell what those answers were (settleChecks).
                const bool held = result.passed == false && !result.emptied.empty();
                CanaryStore::recordCanary(
                    *db, CanaryRecord{day, result.market.key(), result.kind,
                                      held ? std::nullopt : result.passed, result.detail, at});
                for (const NamePage& named : result.names)
                    side.storefronts.note(result.market, named.page);
                // A held check's pages are kept once the samples tell what they were.
                if (held) {
                    side.heldChecks.push_back(result);
                    continue;
                }
                if (result.passed == false)
                    raiseCheckAlert(result, day, at);
                // So are the pages of a check that passed on featured cards alone: a store whose
                // lists are gone can still show the app's own card on its name.
                if (!result.names.empty() &&
                    std::all_of(result.names.begin(), result.names.end(),
                                [](const NamePage& named) { return listsNoResults(named.page); })) {
                    side.heldNames.push_back(result);
                    continue;
                }
                keepNames(result.names, app, day, result.market);
            }
            if (outcome.offline) {
                report.stoppedOffline = true;
                break;
            }
        }
    } catch (...) {
        watchNames(dayApps, day);
        throw;
    }
    watchNames(dayApps, day);
}

void MeasurementRunner::settleChecks(const SideOutcomes& side, Day day) const {
    if (side.heldChecks.empty() && side.heldNames.empty())
        return;
    DatabaseCircuitStore circuits(db);
    // A storefront's answers changed where the line recorded them as a changed format, or where it
    // listed nothing of its own on a day its host stopped for one.
    const auto changed = [&](const Market& market) {
        if (side.storefronts.changed(market))
            return true;
        const std::optional<HostDayState> host = circuits.load(std::string(searchHost(market.store)), day);
        return host && host->stopped == FailureReason::formatChanged && !side.storefronts.listed(market);
    };
    // The store searches a name and a phrase that differ only by case, accents or width as one term,
    // so they are compared folded.
    std::set<std::pair<std::string, std::string>> emptied;
    for (const auto& [market, phrase] : DayResults::emptiedPhrases(day, *db))
        emptied.emplace(market, folded(phrase));
    const std::vector<TrackedApp> apps = db->apps();
    std::vector<TrackedApp> watched;
    // The name pages of a check enter the name watch only where its storefront's answers listed
    // results in the run and did not change.
    const auto keepFor = [&](const CanaryResult& result) {
        const auto app = std::find_if(apps.begin(), apps.end(), [&](const TrackedApp& candidate) {
            return candidate.isMine && Canaries::nameKind(candidate) == result.kind;
        });
        if (app == apps.end())
            return;
        keepNames(result.names, *app, day, result.market);
        if (std::find(watched.begin(), watched.end(), *app) == watched.end())
            watched.push_back(*app);
    };
    for (const CanaryResult& result : side.heldChecks) {
        const std::string key = result.market.key();
        const bool storeChanged = changed(result.market);
        const bool phrasesEmptied =
            std::all_of(result.emptied.begin(), result.emptied.end(), [&](const std::string& term) {
                return emptied.contains({key, folded(term)});
            });
        const bool listed = side.storefronts.listed(result.market);
        // Featured cards alone that are the store's answer to the name: read, and the app not in its
        // first places.
        const bool cardsRead =
            !storeChanged && !phrasesEmptied && !result.names.empty() &&
            std::all_of(result.names.begin(), result.names.end(), [&](const NamePage& named) {
                return cardsOnly(named.page) && side.storefronts.cardsAnswer(result.market, named.term);
            });
        const Instant at = now();
        if (cardsRead) {
            CanaryStore::recordCanary(*db, CanaryRecord{day, key, result.kind, false, result.detail, at});
            raiseCheckAlert(result, day, at);
            keepFor(result);
            continue;
        }
        // The notes are read by people diagnosing a store, in one fixed text. An answer listing
        // nothing is never on its own an app gone from its name's results or a different order.
        const std::string why = storeChanged     ? "undecided: the store's answers changed"
                                : phrasesEmptied ? "undecided: the answer was emptied"
                                                 : "undecided: the answer listed nothing";
        CanaryStore::recordCanary(
            *db, CanaryRecord{day, key, result.kind, std::nullopt,
                              result.detail.empty() ? why : result.detail + " \u00B7 " + why, at});
        if (!storeChanged && !phrasesEmptied && listed)
            keepFor(result);
    }
    for (const CanaryResult& result : side.heldNames) {
        if (side.storefronts.listed(result.market) && !changed(result.market))
            keepFor(result);
    }
    if (!watched.empty())
        watchNames(watched, day);
}

void MeasurementRunner::raiseCheckAlert(const CanaryResult& result, Day day, Instant at) const {
    Alert alert;
    alert.day = day;
    alert.kind = AlertKind::canaryFailed;
    alert.subject = result.market.key();
    alert.message = Strings::canaryFailed(result.market.store, result.market.country,
                                          result.kind == Canaries::crossCheckKind ? "crosscheck" : "name");
    alert.createdAt = at;
    AlertStore::raise(*db, alert);
}

std::vector<TrackedApp> MeasurementRunner::ownApps(const std::vector<TrackingRow>& rows,
                                                   const std::set<int64_t>& unreleased) {
    std::vector<TrackedApp> apps;
    for (const TrackingRow& row : rows) {
        const TrackedApp& app = row.app;
        if (!app.isMine || (app.id && unreleased.contains(*app.id)))
            continue;
        if (std::find(apps.begin(), apps.end(), app) == apps.end())
            apps.push_back(app);
    }
    return apps;
}

std::optional<std::string> MeasurementRunner::canaryName(const TrackedApp& app, std::string_view country,
                                                         Day day) const {
    if (!app.id)
        return std::nullopt;
    const std::string code(country);
    if (const std::optional<ListingSnapshot> today = ListingStore::snapshot(*db, *app.id, code, day)) {
        if (std::optional<std::string> name = listedName(*today))
            return name;
    }
    if (const auto earlier = ListingStore::lastSnapshot(*db, *app.id, code, day))
        return listedName(earlier->second);
    return std::nullopt;
}

void MeasurementRunner::keepNames(const std::vector<NamePage>& pages, const std::optional<TrackedApp>& app,
                                  Day day, const Market& market) const {
    if (!app || !app->id || pages.empty())
        return;
    const std::string key = market.key();
    orElse(
        "keeping the name's results",
        [&] {
            for (const NamePage& page : pages)
                NameWatchStore::keepNameSearch(*db, NameWatch::results(page, *app, *app->id, day, key), day,
                                               key, *app->id, page.term);
        },
        [&](std::exception_ptr error) {
            Log::line(day.string() +
                      " checks: the name's results couldn't be kept: " + Strings::Errors::plain(error));
        });
}

void MeasurementRunner::watchNames(const std::vector<TrackedApp>& apps, Day day) const {
    orElse(
        "writing the names' alerts", [&] { NameWatch::raise(apps, day, *db, now()); },
        [&](std::exception_ptr error) {
            Log::line(day.string() +
                      " checks: the names' alerts couldn't be written: " + Strings::Errors::plain(error));
        });
}

void MeasurementRunner::name(const Unnamed& unnamed, Day day) const {
    // Unnamed is a map keyed by country, so it is already in country order.
    for (const auto& [country, idSet] : unnamed) {
        if (idSet.empty())
            continue;
        const std::vector<std::string> ids(idSet.begin(), idSet.end());
        const std::map<std::string, LookupReading> readings = search->lookupApps(ids, country);
        if (readings.empty())
            continue;
        std::map<std::string, std::string> names;
        std::vector<StoreApp> seen;
        const Instant at = now();
        for (const auto& [storeID, reading] : readings) {
            names[storeID] = reading.name;
            StoreApp app;
            app.store = Store::appStore;
            app.storeID = storeID;
            app.country = country;
            app.name = reading.name;
            app.face.icon = reading.icon;
            app.face.rating = reading.rating;
            app.face.ratingCount = reading.ratingCount;
            app.seenAt = at;
            seen.push_back(std::move(app));
        }
        ObservationStore::fillSerpNames(*db, day, names);
        StoreAppStore::saveStoreApps(*db, seen);
    }
}

}  // namespace quorvel
