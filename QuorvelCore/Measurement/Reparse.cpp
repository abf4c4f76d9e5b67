/*
 * Reads a day's archived search answers again with the present parsers and derives the
 * observations and results anew. walk does the reading and parsing without touching the database
 * and returns all observations, the changed ones separately, the store apps met and the counts.
 * day loads the input for it, computes the day's results from the walked observations and only
 * then writes. An answer that cannot be read or parsed leaves its observation as it was.
 */
#include "QuorvelCore/Measurement/Reparse.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "QuorvelCore/AppStore/AppStoreNativeSearch.h"
#include "QuorvelCore/AppStore/AppStoreWebSearch.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/GooglePlay/PlaySearch.h"
#include "QuorvelCore/Measurement/DayResults.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"
#include "QuorvelCore/Records/Search/SearchPage.h"
#include "QuorvelCore/Search/RawArchive.h"
#include "QuorvelCore/Search/SampleStatus.h"

namespace quorvel::Reparse {

namespace {

// How many of a first sample's results become store apps, as the measurement keeps them.
constexpr size_t storeAppsPerPage = 10;

std::optional<std::string> load(const RawArchive& archive, const std::string& rawRef) {
    try {
        return archive.load(rawRef);
    } catch (const Error&) {
        // FileError (gone, unreadable, not a reference of the archive) or ArchiveError (damaged,
        // truncated): either way the answer is no longer there to read.
        return std::nullopt;
    }
}

// Takes the first ten ids in page order. An id without an entry in the page's top or faces still
// becomes a store app, with an empty name or face.
std::vector<StoreApp> topApps(const SearchPage& page, const Market& market, Instant seenAt) {
    std::vector<StoreApp> apps;
    const size_t count = std::min(page.ids.size(), storeAppsPerPage);
    for (size_t index = 0; index < count; ++index) {
        const std::string& id = page.ids[index];
        StoreApp app{market.store, id, market.country, {}, {}, seenAt};
        const auto named = std::find_if(page.top.begin(), page.top.end(),
                                        [&](const SearchEntry& entry) { return entry.id == id; });
        if (named != page.top.end())
            app.name = named->name;
        if (const auto face = page.faces.find(id); face != page.faces.end())
            app.face = face->second;
        apps.push_back(std::move(app));
    }
    return apps;
}

}  // namespace

SearchPage parse(std::string_view body, const Phrase& phrase) {
    switch (phrase.market.store) {
        case Store::appStore:
        case Store::iPad:
            return AppStoreNativeSearch::parse(body, phrase.text, phrase.market.storefrontID);
        case Store::mac:
            return AppStoreWebSearch::page(body, phrase.text);
        // Leaves the switch for the Play parser below it, so the function returns a page on every
        // path.
        case Store::googlePlay:
            break;
    }
    return PlaySearch::parse(body, phrase.text, phrase.market.playLanguage());
}

Walk walk(const std::vector<RankObservation>& observations, const std::map<int64_t, Phrase>& phrases,
          const std::map<int64_t, TrackedApp>& apps, const RawArchive& archive) {
    Walk result;
    // Works on a copy of all observations: those skipped below stay in it unchanged, and the day's
    // results are computed from the full set.
    result.observations = observations;
    std::set<std::string> pagesMet;
    for (RankObservation& observation : result.observations) {
        // Rows with a negative sample number are left alone and not counted in the report.
        if (observation.sample < 0)
            continue;
        const auto phrase = phrases.find(observation.phraseID);
        const auto app = apps.find(observation.appID);
        if (phrase == phrases.end() || app == apps.end())
            continue;
        if (!observation.rawRef) {
            // A failed observation without a stored answer is not counted as missing; any other
            // status without one is.
            if (!observation.status.get<ObservationStatus::Failed>())
                ++result.report.missing;
            continue;
        }
        const std::optional<std::string> body = load(archive, *observation.rawRef);
        if (!body) {
            ++result.report.missing;
            continue;
        }
        SearchPage page;
        try {
            // The observation is changed only after this succeeds, so a parse error keeps the old
            // status and total.
            page = parse(*body, phrase->second);
        } catch (const Error&) {
            ++result.report.failed;
            continue;
        }
        const Store store = phrase->second.market.store;
        observation.status = sampleStatus(page, app->second.storeID, searchCap(store));
        observation.totalCount = page.totalCount;
        result.rebuilt.push_back(observation);
        ++result.report.reparsed;

        // Several observations can share one archived answer, so its apps are collected once. The
        // sample is tested first: a later sample with the same reference must not mark the page as
        // met and keep its apps out.
        if (observation.sample == 0 && pagesMet.insert(*observation.rawRef).second) {
            std::vector<StoreApp> top = topApps(page, phrase->second.market, observation.measuredAt);
            result.storeApps.insert(result.storeApps.end(), std::make_move_iterator(top.begin()),
                                    std::make_move_iterator(top.end()));
        }
    }
    return result;
}

Report day(Day day, const QuorvelDatabase& db, const RawArchive& archive, Day today) {
    // The parameter named day hides the function of that name, so the call has to be qualified.
    return Reparse::day(day, db, archive, today, quorvel::now());
}

Report day(Day day, const QuorvelDatabase& db, const RawArchive& archive, Day today, Instant now) {
    std::map<int64_t, Phrase> phrases;
    for (Phrase& phrase : db.phrases())
        if (phrase.id)
            phrases.emplace(*phrase.id, std::move(phrase));
    std::map<int64_t, TrackedApp> apps;
    for (TrackedApp& app : db.apps())
        if (app.id)
            apps.emplace(*app.id, std::move(app));

    Walk walked = walk(ObservationStore::observations(db, day), phrases, apps, archive);
    const std::vector<TrackingRow> rows = db.trackings();
    // Uses the walked observations and not the stored ones, because the new statuses are not
    // written yet.
    const DayResults::Results results =
        DayResults::results(day, rows, day < today, walked.observations, db, now);

    // All reading, parsing and computing is done by now, so an error there leaves the database
    // untouched. The rebuilt samples go in first, then the store apps, then the finals derived
    // from the samples.
    db.write([&](SQLiteConnection& connection) {
        for (const RankObservation& observation : walked.rebuilt)
            ObservationStore::insert(connection, observation);
        StoreAppStore::insertStoreApps(connection, walked.storeApps);
        for (const RankObservation& observation : results.finals)
            ObservationStore::insert(connection, observation);
    });
    return walked.report;
}

}  // namespace quorvel::Reparse
