/*
 * Reads a niche's charts one after another and joins their rows into one list without repeats, or
 * names the ending that cut the reading short. All chart requests share one circuit key, and its
 * breaker is told whether each page that arrived could be parsed. A second part turns one search
 * page into its first ten apps and the facts computed from them, filling gaps from the database
 * and then from the chart rows.
 */
#include "QuorvelCore/Catalogue/NicheFinder.h"

#include <set>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Records/Search/SearchPage.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelCore/Web/ProbeBeside.h"

namespace quorvel {

namespace {

NicheFinder::ChartsRead ended(NicheFinder::Ending ending) {
    return NicheFinder::ChartsRead{{}, ending};
}

}  // namespace

NicheFinder::ChartsRead NicheFinder::readCharts(const Niche& niche, const ProgressReport& progress) const {
    const std::string circuit = AppStoreCharts::circuitKey();
    std::vector<AppStoreCharts::Entry> entries;
    int64_t readable = 0;
    bool sent = false;
    for (size_t index = 0; index < charts.size(); ++index) {
        if (Task::isCancelled())
            return ended(Ending::stopped);
        const std::optional<HTTPRequest> request =
            AppStoreCharts::request(charts[index], niche.genre, niche.country, niche.store);
        // A chart that yields no request for this niche is passed over without a pause, and the
        // next one can still count as the first sent.
        if (!request)
            continue;
        if (progress)
            progress(Progress{Phase::readingCharts, static_cast<int64_t>(index),
                              static_cast<int64_t>(charts.size())});
        // The pause stands between two requests only, so the first chart goes out at once.
        // Cancelling during the pause ends the reading as stopped.
        if (sent) {
            try {
                sleeper->sleep(chartGap);
            } catch (const CancellationError&) {
                return ended(Ending::stopped);
            }
        }
        // Offline, the first chart would fail only after its retries: the probe, asked beside it, tells
        // at once. Online it holds nothing up.
        FetchOutcome outcome = FetchOutcome::offline();
        // True when a server answered at all: a refusal with a status also shows that the network
        // is there.
        const auto fetch = [&] {
            outcome = fetcher->fetch(*request, circuit, Fetcher::Patience::background);
            return outcome.isOK() || outcome.refusedStatus.has_value();
        };
        // The probe is needed only beside the first request. When it finds the device offline, its
        // verdict replaces whatever the fetch left in `outcome`.
        if (sent)
            fetch();
        else if (ProbeBeside::offline(fetcher->probe(), fetch))
            outcome = FetchOutcome::offline();
        sent = true;
        switch (outcome.kind) {
            case FetchOutcome::Kind::offline:
                return ended(Ending::offline);
            // A block would meet the next charts too, as they share the circuit, so it ends the
            // reading. Another failure costs this one chart.
            case FetchOutcome::Kind::failed:
                if (outcome.reason == FailureReason::blocked)
                    return ended(Ending::blocked);
                continue;
            case FetchOutcome::Kind::ok:
                break;
        }
        try {
            // Parsing comes first: a page that throws is reported as unreadable, adds no rows and
            // does not raise `readable`.
            AppStoreCharts::Reading reading = AppStoreCharts::parse(outcome.response.body);
            fetcher->breaker().recordReadable(circuit);
            entries.insert(entries.end(), reading.entries.begin(), reading.entries.end());
            ++readable;
        } catch (const ParseError&) {
            fetcher->breaker().recordUnreadable(circuit);
        }
    }
    // Asked before the count below, so that a cancelled reading is not taken for one the store
    // left unanswered.
    if (Task::isCancelled())
        return ended(Ending::stopped);
    // Pages are counted, not rows: a chart that parses but is empty still makes a successful
    // reading.
    if (readable == 0)
        return ended(Ending::unanswered);
    return ChartsRead{unique(entries), std::nullopt};
}

// The first row of an id wins, so an app in two charts keeps its row from the earlier one.
std::vector<AppStoreCharts::Entry> NicheFinder::unique(const std::vector<AppStoreCharts::Entry>& entries) {
    std::vector<AppStoreCharts::Entry> out;
    std::set<std::string> seen;
    for (const AppStoreCharts::Entry& entry : entries)
        if (seen.insert(entry.id).second)
            out.push_back(entry);
    return out;
}

std::pair<std::vector<NicheFinder::TopApp>, std::optional<NicheFinder::Facts>> NicheFinder::reading(
    const SearchPage& page, const std::map<std::string, AppStoreCharts::Entry>& chart,
    const Market& market) const {
    // A corrected spelling means the page answers for another term, so neither apps nor facts are
    // taken from it.
    if (page.spellCorrection)
        return {{}, std::nullopt};
    const std::vector<std::string> first(
        page.ids.begin(),
        page.ids.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(10, page.ids.size())));
    std::map<std::string, std::string> names;
    for (const SearchEntry& entry : page.top)
        names.try_emplace(entry.id, entry.name);

    // An id is asked for when the page lacks either its name or its icon.
    std::vector<std::string> missing;
    for (const std::string& id : first) {
        const auto face = page.faces.find(id);
        if (!names.count(id) || face == page.faces.end() || !face->second.icon)
            missing.push_back(id);
    }
    // The database is asked only for what the page did not show.
    std::map<std::string, StoreApp> stored;
    if (!missing.empty())
        stored = StoreAppStore::storeApps(*db, market.store, missing, market.country);

    std::vector<TopApp> top;
    for (const std::string& id : first) {
        const auto name = names.find(id);
        const auto face = page.faces.find(id);
        const auto storedApp = stored.find(id);
        const auto entry = chart.find(id);
        TopApp app;
        app.id = id;
        // The page comes first, then a stored name that is not empty, then the chart. An app found
        // in none of them keeps an empty name.
        if (name != names.end())
            app.name = name->second;
        else if (storedApp != stored.end() && !storedApp->second.name.empty())
            app.name = storedApp->second.name;
        else if (entry != chart.end())
            app.name = entry->second.name;
        if (face != page.faces.end() && face->second.icon)
            app.icon = face->second.icon;
        else if (storedApp != stored.end() && storedApp->second.face.icon)
            app.icon = storedApp->second.face.icon;
        else if (entry != chart.end())
            app.icon = entry->second.artwork;
        // Ratings come from the page alone; stored or chart rows do not fill them in.
        if (face != page.faces.end()) {
            app.rating = face->second.rating;
            app.ratings = face->second.ratingCount;
        }
        top.push_back(std::move(app));
    }
    // Computed before `top` is moved out below. The second argument counts the whole page: with
    // 120 ids it is 120, though `top` holds 10.
    Facts facts = Facts::of(top, static_cast<int64_t>(page.ids.size()));
    return {std::move(top), facts};
}

}  // namespace quorvel
