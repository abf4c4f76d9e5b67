/*
 * Turns the gathered detail of a name watch into display-ready values: a strip of result cards and
 * a chart for each country, plus the page's own texts. The page's two names are settled first,
 * since the strips, charts and titles are worded with them. Each chart splits its days into one
 * list of standings per app, and the lanes, flags and summary sentence are all derived from those
 * two lists. Indexes in ranges and in the first-seen mark count into the chart's days, so the
 * lists must keep the days' order and length.
 */
#include "QuorvelModels/AppModel/NameWatchPage.h"

#include <algorithm>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Strings/NameWatchDetail.h"
#include "QuorvelCore/Strings/Ratings.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel {

namespace {

// Scans once and takes each run as far as it goes, so ranges come out in order, never touch and
// are never empty. With qualifying entries at 0, 1 and 3 of four, the result is [0, 2) and [3, 4).
template <typename Qualifies>
std::vector<NameWatchPage::Range> runs(const std::vector<NameWatchDetail::Standing>& standings,
                                       Qualifies qualifies) {
    std::vector<NameWatchPage::Range> found;
    const auto count = static_cast<int64_t>(standings.size());
    int64_t index = 0;
    while (index < count) {
        if (!qualifies(standings[static_cast<size_t>(index)])) {
            ++index;
            continue;
        }
        int64_t end = index + 1;
        while (end < count && qualifies(standings[static_cast<size_t>(end)]))
            ++end;
        found.push_back({index, end});
        // The entry at end either failed the test or lies past the list, so the scan can resume
        // there without missing a run.
        index = end;
    }
    return found;
}

// Gives one standing for each point, with none left out, so that an index into the result is also
// an index into the days.
std::vector<NameWatchDetail::Standing> yours(const std::vector<NameWatchDetail::Point>& points) {
    std::vector<NameWatchDetail::Standing> standings;
    for (const NameWatchDetail::Point& point : points)
        standings.push_back(point.yours);
    return standings;
}

std::vector<NameWatchDetail::Standing> theirs(const std::vector<NameWatchDetail::Point>& points) {
    std::vector<NameWatchDetail::Standing> standings;
    for (const NameWatchDetail::Point& point : points)
        standings.push_back(point.theirs);
    return standings;
}

NameWatchPage::Strip strip(const NameWatchDetail& detail, const NameWatchDetail::Country& country,
                           const std::string& theirName) {
    NameWatchPage::Strip made;
    made.id = country.id();
    made.country = country.country;
    made.countryName = Strings::countryName(country.country);
    made.term = country.term;
    // Stays empty when the search has no recorded time, and the note is then worded from the day
    // alone.
    std::optional<std::string> at;
    if (country.searchedAt)
        at = Strings::clockTime(*country.searchedAt, Calendar::current());
    made.note = Strings::NameWatchDetail::searched(country.searchedOn, detail.today, at);
    bool listed = false;
    for (const NameWatchDetail::Result& result : country.results) {
        NameWatchPage::Card card;
        card.rank = result.rank;
        card.storeID = result.storeID;
        card.name = result.name;
        card.ratings = result.ratingCount ? Strings::Ratings::count(*result.ratingCount)
                                          : Strings::NameWatchDetail::noRatings();
        card.isYou = result.isYou;
        card.isNewcomer = result.isNewcomer;
        // The user's own app is tagged first, so a result with both flags reads as yours. A
        // newcomer gets a tag only when the country has a day to name in it.
        if (result.isYou)
            card.tag = Strings::NameWatchDetail::you();
        else if (result.isNewcomer && country.newSince)
            card.tag = Strings::NameWatchDetail::newSince(*country.newSince);
        card.beyond = result.rank > NameWatch::shownTop;
        made.cards.push_back(std::move(card));
        listed = listed || result.isNewcomer;
    }
    // Presence is judged by the newcomer flag, not by store id or name. With no result flagged,
    // which includes an empty result list, the strip says the other app is not there.
    if (!listed)
        made.absent = Strings::NameWatchDetail::notThereNow(theirName);
    return made;
}

NameWatchPage::Chart chart(const NameWatchDetail::Country& country, const std::string& theirName,
                           const std::string& yourName) {
    NameWatchPage::Chart made;
    const std::vector<NameWatchDetail::Point>& points = country.days;
    if (country.newSince && !points.empty()) {
        // Only the first point dated newSince is looked at. If the other app has no rank on that
        // day, the loop still stops and no mark is made. A match at the fourth point with rank 7
        // gives index 3 and rank 7.
        for (size_t index = 0; index < points.size(); ++index) {
            if (points[index].day != *country.newSince)
                continue;
            const NameWatchDetail::Standing& standing = points[index].theirs;
            if (standing.kind == NameWatchDetail::Standing::Kind::rank)
                made.firstSeen = NameWatchPage::FirstSeen{
                    static_cast<int64_t>(index), standing.rank,
                    Strings::NameWatchDetail::firstSeen(*country.newSince, standing.rank)};
            break;
        }
    }
    const std::vector<NameWatchDetail::Standing> mine = yours(points);
    const std::vector<NameWatchDetail::Standing> other = theirs(points);
    made.yoursOut = std::any_of(mine.begin(), mine.end(), [](const NameWatchDetail::Standing& standing) {
        return standing.kind == NameWatchDetail::Standing::Kind::notInTop;
    });
    // The other app's lane is present even when it has no ranges. The user's lane follows only if
    // at least one day was out of the top.
    made.lanes.push_back({theirName, false, NameWatchPage::out(other)});
    if (made.yoursOut)
        made.lanes.push_back({yourName, true, NameWatchPage::out(mine)});
    made.id = country.id();
    made.countryName = Strings::countryName(country.country);
    made.days = points;
    // front and back are undefined on an empty list, so a chart without days keeps empty start and
    // end labels.
    if (!points.empty()) {
        made.start = Strings::shortDay(points.front().day);
        made.end = Strings::shortDay(points.back().day);
    }
    // Judged from the other app's standings alone; the user's list is not consulted.
    made.unsearched = std::any_of(other.begin(), other.end(), [](const NameWatchDetail::Standing& standing) {
        return standing.kind == NameWatchDetail::Standing::Kind::notSearched;
    });
    made.summary = NameWatchPage::summary(other, theirName) + " " + NameWatchPage::summary(mine, yourName);
    return made;
}

}  // namespace

NameWatchPage NameWatchPage::make(const NameWatchDetail& detail, const std::optional<std::string>& outside) {
    NameWatchPage page;
    page.detail = detail;
    page.yourName = detail.app.displayName();
    // The store id stands in as the name when none is known, so the texts below still have
    // something to call the other app.
    page.theirName = detail.name ? *detail.name : detail.storeID;

    std::string lead;
    // Without a since day the lead is just the reason text, with no leading space.
    if (const std::optional<Day> since = detail.since())
        lead = Strings::NameWatchDetail::since(*since, detail.newCountries());
    const std::string why = Strings::NameWatchDetail::why(detail.app.store);
    page.lead = lead.empty() ? why : lead + " " + why;

    for (const NameWatchDetail::Country& country : detail.countries) {
        page.strips.push_back(strip(detail, country, page.theirName));
        page.charts.push_back(chart(country, page.theirName, page.yourName));
    }

    page.back = Strings::NameWatchDetail::back(page.yourName);
    page.title = Strings::NameWatchDetail::title(page.theirName, detail.term());
    page.follow = Strings::NameWatchDetail::follow(page.theirName);
    // The listing opens in the first country of the detail. The "us" fallback also keeps front
    // from being called on an empty list.
    page.listing = listingAddress(detail.app.store, detail.storeID,
                                  detail.countries.empty() ? "us" : detail.countries.front().country);
    // Both texts exist only while the detail carries an alert, so outside has no effect on a page
    // without one.
    if (detail.alert) {
        page.dismiss = Strings::NameWatchDetail::dismiss();
        page.told = Strings::NameWatchDetail::told(detail.alert->notified, outside);
    }
    if (detail.countries.empty())
        page.empty = Strings::NameWatchDetail::nothingKept();
    return page;
}

std::vector<NameWatchPage::Range> NameWatchPage::out(
    const std::vector<NameWatchDetail::Standing>& standings) {
    return runs(standings, [](const NameWatchDetail::Standing& standing) {
        return standing.kind == NameWatchDetail::Standing::Kind::notInTop;
    });
}

// A day out of the top or not searched ends a run, so ranks on days 0, 1 and 3 with day 2
// unsearched give [0, 2) and [3, 4).
std::vector<NameWatchPage::Range> NameWatchPage::lines(
    const std::vector<NameWatchDetail::Standing>& standings) {
    return runs(standings, [](const NameWatchDetail::Standing& standing) {
        return standing.kind == NameWatchDetail::Standing::Kind::rank;
    });
}

// Best is the lowest rank number, and stays empty when no day was ranked. Ranks 8 and 3, one day
// out and one unsearched give inTop 2, best 3, out 1 and unsearched 1.
std::string NameWatchPage::summary(const std::vector<NameWatchDetail::Standing>& standings,
                                   std::string_view name) {
    int64_t inTop = 0;
    int64_t out = 0;
    int64_t unsearched = 0;
    std::optional<int64_t> best;
    for (const NameWatchDetail::Standing& standing : standings) {
        switch (standing.kind) {
            case NameWatchDetail::Standing::Kind::rank:
                ++inTop;
                best = best ? std::min(*best, standing.rank) : standing.rank;
                break;
            case NameWatchDetail::Standing::Kind::notInTop:
                ++out;
                break;
            case NameWatchDetail::Standing::Kind::notSearched:
                ++unsearched;
                break;
        }
    }
    return Strings::NameWatchDetail::standing(name, inTop, best, out, unsearched);
}

std::optional<std::string> NameWatchPage::listingAddress(Store store, std::string_view storeID,
                                                         std::string_view country) {
    // The store id comes from the page's request: encoded, it can never change the address's shape.
    std::string address;
    // The country is an uppercase query value for Google Play and a path segment for the App
    // Store: "de" becomes gl=DE in one and /de/app/id in the other.
    if (store == Store::googlePlay)
        address = "https://" + std::string(StoreHosts::googlePlayWeb) +
                  "/store/apps/details?id=" + WebAddress::percentEncoded(storeID) +
                  "&gl=" + uppercased(country);
    else
        address = "https://" + std::string(StoreHosts::appStoreWeb) + "/" +
                  WebAddress::percentEncoded(country) + "/app/id" + WebAddress::percentEncoded(storeID);
    if (!WebAddress::isWebAddress(address))
        return std::nullopt;
    return address;
}

}  // namespace quorvel
