/*
 * Gathers what is known about one other app on the name searches of a tracked app and arranges it
 * per market. detail reads the stored rows of the shown days once, picks one term for each market,
 * and then builds that market's result list and day-by-day standing from the chosen term's rows.
 * latest, showing and points work on rows alone, so their results depend on nothing but what they
 * are given. The member functions at the top summarise the finished countries and rely on the
 * order and the newSince values that detail has set.
 */
#include "QuorvelCore/Measurement/NameWatchDetail.h"

#include <algorithm>
#include <map>
#include <set>

#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/CanaryStore.h"
#include "QuorvelCore/Database/CompetitorFollow.h"
#include "QuorvelCore/Database/NameWatchStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppStore.h"

namespace quorvel {

std::optional<Day> NameWatchDetail::since() const {
    std::optional<Day> earliest;
    for (const Country& country : countries)
        if (country.newSince && (!earliest || *country.newSince < *earliest))
            earliest = country.newSince;
    // The alert's day is used only when no country has a known start, which is also the case when
    // the stay reaches back to the oldest shown day.
    if (earliest)
        return earliest;
    if (alert)
        return alert->day;
    return std::nullopt;
}

std::vector<std::string> NameWatchDetail::newCountries() const {
    std::vector<std::string> codes;
    for (const Country& country : countries)
        if (country.newSince)
            codes.push_back(country.country);
    return codes;
}

std::optional<std::string> NameWatchDetail::term() const {
    if (countries.empty())
        return std::nullopt;
    for (const Country& country : countries)
        if (country.term != countries.front().term)
            return std::nullopt;
    return countries.front().term;
}

namespace NameWatch {

namespace {

using Standing = NameWatchDetail::Standing;

// The pointer leads into the given rows and is valid only as long as they are. With several rows
// for one app, the order of the rows decides which is found.
const NameResult* firstOf(const std::vector<NameResult>& rows, const std::string& storeID) {
    const auto found =
        std::find_if(rows.begin(), rows.end(), [&](const NameResult& row) { return row.storeID == storeID; });
    return found == rows.end() ? nullptr : &*found;
}

const NameResult* firstSelf(const std::vector<NameResult>& rows) {
    const auto found =
        std::find_if(rows.begin(), rows.end(), [](const NameResult& row) { return row.isSelf; });
    return found == rows.end() ? nullptr : &*found;
}

// No row means the day was searched but the app was not among the kept rows, so it counts as
// outside the top, as does rank 6 or lower. A day without a search must be handled by the caller.
Standing standing(const NameResult* row) {
    return row && row->rank <= shownTop ? Standing::at(row->rank) : Standing::notInTop();
}

// One searched text of one market, rated for the choice of the market's text.
struct TermGroup {
    std::string term;
    std::vector<NameResult> rows;
    bool showing = false;
    int64_t attempt = 0;
};

// The first day of the other app's current stay in the top, walking back from the newest point;
// unsearched days do not interrupt it, and a stay that reaches the oldest point has no known start.
std::optional<Day> newSince(const std::vector<NameWatchDetail::Point>& days) {
    // With the app outside the top on day 1, at 4 on day 2, no search on day 3 and at 2 on day 4,
    // the walk remembers day 4, passes over day 3, remembers day 2 and returns it at day 1. If the
    // newest searched day is already outside the top, nothing has been remembered and there is no
    // current stay.
    std::optional<Day> remembered;
    for (auto point = days.rbegin(); point != days.rend(); ++point) {
        if (point->theirs.kind == Standing::Kind::notSearched)
            continue;
        if (point->theirs.kind == Standing::Kind::notInTop)
            return remembered;
        remembered = point->day;
    }
    return std::nullopt;
}

}  // namespace

std::vector<NameResult> latest(const std::vector<NameResult>& rows) {
    // max_element returns the end iterator for an empty range, and the line below reads through
    // its result.
    if (rows.empty())
        return {};
    const Day newest =
        std::max_element(rows.begin(), rows.end(), [](const NameResult& a, const NameResult& b) {
            return a.day < b.day;
        })->day;
    std::vector<NameResult> result;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(result),
                 [&](const NameResult& row) { return row.day == newest; });
    std::stable_sort(result.begin(), result.end(),
                     [](const NameResult& a, const NameResult& b) { return a.rank < b.rank; });
    return result;
}

// Meant for the rows of a single search, since ranks of different days cannot be compared. Rank 7
// shows when the user's app is at 9, but not when it is at 6 or has no row.
bool showing(const std::string& storeID, const std::vector<NameResult>& rows) {
    const NameResult* theirs = firstOf(rows, storeID);
    if (!theirs)
        return false;
    if (theirs->rank <= shownTop)
        return true;
    const NameResult* yours = firstSelf(rows);
    return yours && theirs->rank < yours->rank;
}

std::vector<NameWatchDetail::Point> points(const std::vector<NameResult>& rows, const std::string& newcomer,
                                           Day from, Day to) {
    // Only days from the range are looked up below, so rows outside it have no effect.
    std::map<Day, std::vector<NameResult>> byDay;
    for (const NameResult& row : rows)
        byDay[row.day].push_back(row);
    std::vector<NameWatchDetail::Point> result;
    for (const Day& day : from.through(to)) {
        const auto found = byDay.find(day);
        // A single stored row is enough to count the day as searched; without one, both apps get
        // the same "not searched" mark.
        if (found == byDay.end()) {
            result.push_back({day, Standing::notSearched(), Standing::notSearched()});
            continue;
        }
        result.push_back(
            {day, standing(firstSelf(found->second)), standing(firstOf(found->second, newcomer))});
    }
    return result;
}

std::optional<NameWatchDetail> detail(const QuorvelDatabase& db, const TrackedApp& app,
                                      const std::string& storeID, Day today) {
    if (!app.id)
        return std::nullopt;
    NameWatchDetail result;
    result.app = app;
    result.storeID = storeID;
    result.today = today;

    // Both ends count, so 14 shown days begin 13 days before today.
    const Day from = today.adding(-(shownDays - 1));
    const std::vector<NameResult> rows = NameWatchStore::nameResults(db, *app.id, from, today);

    const std::string wanted = subject(app, storeID);
    // Only alerts of the last seven days, today included, are considered, a shorter span than that
    // of the rows.
    for (const Alert& alert : AlertStore::alerts(db, today.adding(-6), today)) {
        if (alert.kind != AlertKind::anotherAppOnName || alert.subject != wanted)
            continue;
        // The latest day wins, and on the same day the higher id; an alert without an id counts as
        // 0.
        if (!result.alert || alert.day > result.alert->day ||
            (alert.day == result.alert->day && alert.id.value_or(0) > result.alert->id.value_or(0)))
            result.alert = alert;
    }

    // The name comes from the newest row that has one, in whatever market or term, so a newer row
    // without a name does not erase it.
    std::optional<Day> namedDay;
    for (const NameResult& row : rows)
        if (row.storeID == storeID && row.name && (!namedDay || row.day > *namedDay)) {
            namedDay = row.day;
            result.name = row.name;
        }

    std::map<std::string, std::map<std::string, std::vector<NameResult>>> byMarket;
    for (const NameResult& row : rows)
        byMarket[row.market][row.term].push_back(row);

    std::vector<std::pair<std::string, TermGroup>> chosen;
    for (auto& [market, terms] : byMarket) {
        std::optional<TermGroup> best;
        for (auto& [term, termRows] : terms) {
            // showing is judged on the term's own latest day, which may lie before today. The
            // attempt starts from the first row, which exists because a term enters the map with a
            // row.
            TermGroup group{term, termRows, showing(storeID, latest(termRows)), termRows.front().attempt};
            for (const NameResult& row : termRows)
                group.attempt = std::min(group.attempt, row.attempt);
            // A term where the app was in the top on some shown day stays a candidate, so that an
            // app that has left the top still has a page.
            const bool everInTop = std::any_of(termRows.begin(), termRows.end(), [&](const NameResult& row) {
                return row.storeID == storeID && row.rank <= shownTop;
            });
            if (!group.showing && !everInTop)
                continue;
            // The map walks terms in text order, so a tie keeps the term that sorts first.
            if (!best || (group.showing && !best->showing) ||
                (group.showing == best->showing && group.attempt < best->attempt))
                best = std::move(group);
        }
        if (best)
            chosen.emplace_back(market, std::move(*best));
    }
    // Markets with only a past appearance are dropped as soon as one market still shows the app.
    // When none does, they all stay, as otherwise the page would have no countries.
    if (std::any_of(chosen.begin(), chosen.end(), [](const auto& entry) { return entry.second.showing; }))
        std::erase_if(chosen, [](const auto& entry) { return !entry.second.showing; });

    std::map<Day, std::vector<CanaryRecord>> checks;  // read once per day
    const std::string checkKind = "name:" + app.storeID;
    for (const auto& [market, group] : chosen) {
        const std::vector<NameResult> newest = latest(group.rows);
        if (newest.empty())
            continue;
        NameWatchDetail::Country country;
        country.market = market;
        country.country = NameWatch::country(market);
        country.term = group.term;
        country.searchedOn = newest.front().day;

        // The newest rows are sorted by rank, so taking the top first and the two apps' lower rows
        // after it keeps rank order: with the newcomer at 7 and the user's app at 9, the list is 1
        // to 5, then 7, then 9.
        std::vector<const NameResult*> lines;
        for (const NameResult& row : newest)
            if (row.rank <= shownTop)
                lines.push_back(&row);
        for (const NameResult& row : newest)
            if (row.rank > shownTop && (row.isSelf || row.storeID == storeID))
                lines.push_back(&row);

        std::vector<std::string> ids;
        for (const NameResult* line : lines)
            ids.push_back(line->storeID);
        const auto cached = StoreAppStore::storeApps(db, app.store, ids, country.country);
        for (const NameResult* line : lines) {
            const StoreApp* entry = nullptr;
            const auto found = cached.find(line->storeID);
            // Google Play shows the same app in every country; App Store entries count only for their own.
            if (found != cached.end() &&
                (app.store == Store::googlePlay || found->second.country == country.country))
                entry = &found->second;
            // The name found by the search itself comes first, then the cached one; the store id
            // is the last resort, so a line is not left without a label.
            std::string name;
            if (line->name)
                name = *line->name;
            else if (entry && !entry->name.empty())
                name = entry->name;
            else if (line->isSelf)
                name = app.name;
            else
                name = line->storeID;
            country.results.push_back({line->rank, line->storeID, std::move(name),
                                       entry ? entry->face.ratingCount : std::nullopt, line->isSelf,
                                       line->storeID == storeID});
        }

        // Markets can differ in their latest search day, so the records are looked up by that day
        // and not by today.
        auto dayChecks = checks.find(country.searchedOn);
        if (dayChecks == checks.end())
            dayChecks =
                checks.emplace(country.searchedOn, CanaryStore::canaries(db, country.searchedOn)).first;
        // The first record of this market and kind gives the time; without one, searchedAt stays
        // empty.
        for (const CanaryRecord& record : dayChecks->second)
            if (record.market == market && record.kind == checkKind) {
                country.searchedAt = record.checkedAt;
                break;
            }

        // All shown days of the chosen term go in, not just the newest, because newSince has to
        // walk back through them.
        country.days = points(group.rows, storeID, from, today);
        country.newSince = newSince(country.days);
        result.countries.push_back(std::move(country));
    }

    std::stable_sort(result.countries.begin(), result.countries.end(),
                     [](const NameWatchDetail::Country& a, const NameWatchDetail::Country& b) {
                         // Countries with a known start come first, the earliest start leading,
                         // and equal starts go by market key. newCountries and the page follow
                         // this order.
                         if (a.newSince.has_value() != b.newSince.has_value())
                             return a.newSince.has_value();
                         if (a.newSince && *a.newSince != *b.newSince)
                             return *a.newSince < *b.newSince;
                         return a.market < b.market;
                     });

    result.followed = CompetitorFollow::followed(app.store, db).contains(storeID);
    return result;
}

}  // namespace NameWatch

}  // namespace quorvel
