#include "QuorvelCore/Competitors/MeasuredCompetitors.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>
#include <unordered_set>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Database/CompetitorFollow.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/PageCorrections.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppCountries.h"

namespace quorvel {

namespace {

std::vector<FoundCompetitor> notFollowed(std::vector<FoundCompetitor> competitors,
                                         const std::set<std::string>& followed) {
    std::erase_if(competitors, [&](const FoundCompetitor& competitor) {
        return followed.contains(competitor.app.storeID);
    });
    return competitors;
}

}  // namespace

std::vector<FoundCompetitor> MeasuredCompetitors::bestToFollow() const {
    return notFollowed(best(), followed);
}

std::vector<FoundCompetitor> MeasuredCompetitors::allToFollow() const {
    return notFollowed(found(), followed);
}

MeasuredCompetitors CompetitorFinder::measured(const QuorvelDatabase& db, const TrackedApp& app, Day today) {
    // The listing changes stand on nothing the rest reads: read beside it.
    std::optional<RivalChanges> changes;
    TaskGroup beside;
    beside.spawn([&] { changes = RivalChanges::read(db, app, today); });
    MeasuredCompetitors result = MeasuredCompetitors::withoutChanges(db, app, today);
    beside.wait();
    result.changes = std::move(changes);
    return result;
}

MeasuredCompetitors MeasuredCompetitors::withoutChanges(const QuorvelDatabase& db, const TrackedApp& app,
                                                        Day today) {
    using Pages = std::map<int64_t, std::vector<SearchEntry>>;
    const Day yesterday = today.adding(-1);
    // Only the pages of the app's own phrases: the day's pages of every app are many times as many.
    const auto pagesOf = [&](Day day) {
        return app.id ? ObservationStore::trackedSerps(db, day, *app.id) : Pages{};
    };
    // The pages are most of the wait: read in shares side by side.
    constexpr int64_t shares = 2;
    struct Share {
        Pages todays, yesterdays;
    };
    std::array<Share, shares> read;
    // The reads that stand on nothing else run beside the trackings: the day's pages, the followed
    // apps and, as long as today has no page at all (before the day's measurement), yesterday's
    // pages, which then stand in for every phrase. A share of today without a page reads its share
    // of yesterday's at once, kept only when no share of today has a page. The corrections of both
    // days are read beside them too, ahead of knowing which day's pages are used: the pages take
    // longer than both.
    Pages todays, yesterdays;
    bool yesterdaysRead = false;
    std::set<std::string> followed;
    // Only the app's own readings of the pages' days decide a page's correction.
    std::map<Day, std::map<int64_t, std::string>> corrections;
    std::vector<TrackingRow> rows;
    std::vector<TrackedApp> yours;
    {
        TaskGroup beside;
        for (int64_t part = 0; part < shares; ++part)
            beside.spawn([&, part] {
                if (!app.id)
                    return;
                Share& share = read[static_cast<size_t>(part)];
                share.todays = ObservationStore::trackedSerps(db, today, *app.id, part, shares);
                if (share.todays.empty())
                    share.yesterdays = ObservationStore::trackedSerps(db, yesterday, *app.id, part, shares);
            });
        beside.spawn([&] {
            followed = CompetitorFollow::followed(app.store, db);
            if (app.id)
                for (const Day day : {today, yesterday})
                    corrections.emplace(day, PageCorrections::of(db, *app.id, day));
        });
        for (const TrackedApp& candidate : db.apps())
            if (candidate.isMine && candidate.store == app.store)
                yours.push_back(candidate);
        // The app's own rows only: the rows of every app are many times as many to decode.
        if (app.id)
            for (TrackingRow& row : db.trackings(*app.id))
                if (!(today < row.since) && row.phrase.market.store == app.store)
                    rows.push_back(std::move(row));
        beside.wait();
    }
    for (Share& share : read)
        todays.merge(share.todays);
    if (todays.empty()) {
        for (Share& share : read)
            yesterdays.merge(share.yesterdays);
        yesterdaysRead = true;
    }

    std::vector<std::string> keywords;
    for (const TrackingRow& row : rows)
        keywords.push_back(row.phrase.text);
    std::sort(keywords.begin(), keywords.end());
    keywords.erase(std::unique(keywords.begin(), keywords.end()), keywords.end());

    if (yours.empty())
        yours.push_back(app);
    MeasuredCompetitors result{app, CompetitorFinder(keywords, yours), {}, {}, std::nullopt};
    CompetitorFinder& finder = result.finder;

    // Yesterday's pages stand in only for phrases without one today: most days there are none.
    const auto pageOf = [](const Pages& pages, int64_t phraseID) {
        const auto found = pages.find(phraseID);
        return found == pages.end() || found->second.empty() ? nullptr : &found->second;
    };
    struct Used {
        const TrackingRow* row;
        Day day;
        const std::vector<SearchEntry>* entries;
    };
    std::vector<Used> used;
    for (const TrackingRow& row : rows) {
        if (!row.phrase.id)
            continue;
        const int64_t phraseID = *row.phrase.id;
        if (const std::vector<SearchEntry>* entries = pageOf(todays, phraseID)) {
            used.push_back(Used{&row, today, entries});
            continue;
        }
        if (!yesterdaysRead) {
            yesterdays = pagesOf(yesterday);
            yesterdaysRead = true;
        }
        if (const std::vector<SearchEntry>* entries = pageOf(yesterdays, phraseID))
            used.push_back(Used{&row, yesterday, entries});
    }

    // The names and faces stored for the apps in the pages' first places, read beside the tally:
    // every app the finder tallies is among them, and describe() passes over the others. Each once:
    // the same few hundred apps fill tens of thousands of places. An app's description stands on its
    // own rows only, so they are read in shares beside each other, as long as the tally takes.
    std::array<std::vector<std::string>, shares> listed;
    {
        std::unordered_set<std::string_view> seen;
        size_t next = 0;
        for (const Used& page : used) {
            const size_t shown = std::min(page.entries->size(), static_cast<size_t>(CompetitorFinder::top));
            for (size_t i = 0; i < shown; ++i)
                if (seen.insert((*page.entries)[i].id).second)
                    listed[next++ % listed.size()].push_back((*page.entries)[i].id);
        }
    }
    std::set<std::string> countries;
    for (const TrackingRow& row : rows)
        countries.insert(row.phrase.market.country);
    std::array<std::map<std::string, StoreApp>, shares> described;
    TaskGroup beside;
    for (size_t part = 0; part < listed.size(); ++part)
        if (!listed[part].empty())
            beside.spawn([&, part] {
                described[part] = StoreAppCountries::described(db, app.store, listed[part], countries);
            });

    for (const Used& page : used) {
        const TrackingRow& row = *page.row;
        const int64_t phraseID = *row.phrase.id;
        result.days.insert(page.day);
        std::optional<std::string> correction;
        if (const auto day = corrections.find(page.day); day != corrections.end())
            if (const auto corrected = day->second.find(phraseID); corrected != day->second.end())
                correction = corrected->second;
        finder.addEntries(*page.entries, correction, row.phrase.text, row.phrase.market);
    }

    beside.wait();
    for (const std::map<std::string, StoreApp>& share : described)
        finder.describe(share, app.store);

    result.followed = std::move(followed);
    return result;
}

}  // namespace quorvel
