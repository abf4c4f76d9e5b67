// The state of an app's weekly better-keyword search, and the to-do page's lines for it.
#include <algorithm>
#include <cstddef>
#include <map>
#include <set>

#include "QuorvelCore/BetterKeywords/BetterKeywords.h"
#include "QuorvelCore/BetterKeywords/OpportunityScan.h"
#include "QuorvelCore/BetterKeywords/OpportunityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "QuorvelCore/Records/Search/SearchPage.h"
#include "QuorvelCore/Search/Demand.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/ToDo.h"
#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"

namespace quorvel::BetterKeywords {

namespace {

std::string countryText(const std::vector<std::string>& codes) {
    std::vector<std::string> names;
    for (const std::string& code : codes)
        names.push_back(Strings::countryName(code));
    return Strings::list(names);
}

// The texts whose difficulties are read at first for a market's count below; each later read takes
// four times as many.
constexpr size_t firstTexts = 8;

// Whether the market's tracked texts give fewer than fewestTracked popularities, or fewer than
// fewestTracked difficulties, to compare a find with: the counts of baseline() over the rows. The
// popularities of every text are read at once, and decide alone when they are too few; the
// difficulties (each text's stored results and the apps in them) a few texts at a time, until there
// are enough: a power user tracks hundreds of texts in a market, and three say as much as all.
bool fewToCompare(const QuorvelDatabase& db, const Market& market,
                  const std::vector<const TrackingRow*>& rows, Day today) {
    const std::vector<const TrackingRow*> texts = marketTexts(market, rows);
    const auto few = static_cast<size_t>(fewestTracked);
    Baseline figures;
    readPopularities(db, texts, figures);
    // Either kind of figure is enough by itself, but the two are not added together, because
    // judge() compares a find with its own kind alone.
    if (std::max(figures.apple.size(), figures.estimated.size()) < few)
        return true;
    // With 8 texts at first, the parts begin at 0, 8 and 40 and hold up to 8, 32 and 128 texts.
    // The figures add up in one Baseline, so the loop stops as soon as the parts read so far give
    // enough.
    for (size_t from = 0, count = firstTexts; from < texts.size() && figures.difficulty.size() < few;
         from += count, count *= 4) {
        const std::vector<const TrackingRow*> part(
            texts.begin() + static_cast<ptrdiff_t>(from),
            texts.begin() + static_cast<ptrdiff_t>(std::min(texts.size(), from + count)));
        std::vector<int64_t> phraseIDs;
        for (const TrackingRow* row : part)
            if (row->phrase.id)
                phraseIDs.push_back(*row->phrase.id);
        // Must stay alive through the next call, since topsRead() keeps a reference to it.
        const std::map<int64_t, std::vector<SearchEntry>> read = tops(db, phraseIDs, today);
        readDifficulties(db, market, part, topsRead(read), figures);
    }
    return figures.difficulty.size() < few;
}

}  // namespace

// Sums up one week's answered rows of the app in one store: the span of days, the number of
// distinct phrases and the countries. Gives nothing when no row qualifies, which week() takes as
// its cue to try the week before.
std::optional<Week::Searches> searches(const QuorvelDatabase& db, int64_t appID, Store store, Day week) {
    std::optional<Week::Searches> searches;
    std::set<std::string> phrases;
    std::vector<std::string> countries;
    for (const OpportunityStore::MarketFound& row : OpportunityStore::scanRows(db, appID, week)) {
        if (row.market.store != store || !row.found.answered)
            continue;
        // The first row that counts sets both ends of the span; the later ones can only widen it.
        if (!searches)
            searches = Week::Searches{week, 0, {}, row.found.day, row.found.day};
        searches->first = std::min(searches->first, row.found.day);
        searches->last = std::max(searches->last, row.found.day);
        // Market and term together make the phrase, so two rows of one term in one market count
        // once, and the same term under another market key counts again.
        phrases.insert(Demand::cacheKey(row.market) + "|" + key(row.found.term));
        countries.push_back(row.market.country);
    }
    if (!searches)
        return std::nullopt;
    searches->phrases = static_cast<int64_t>(phrases.size());
    searches->countries = ReadModels::sortedCountries(countries);
    return searches;
}

SearchedMarkets searchedMarkets(const TrackedApp& app, const std::vector<TrackingRow>& trackings, Day today) {
    return searchedMarkets(app, rowViews(trackings), today);
}

// The rows in the result point into the caller's trackings and are valid no longer than those.
// Rows of other apps, of another store or with a start day after today are left out before the
// markets are chosen, and the markets are then cut to marketsPerApp.
SearchedMarkets searchedMarkets(const TrackedApp& app, const std::vector<const TrackingRow*>& trackings,
                                Day today) {
    SearchedMarkets searched;
    for (const TrackingRow* row : trackings)
        if (row->app.id == app.id && row->since <= today && row->phrase.market.store == app.store)
            searched.rows.push_back(row);
    searched.markets = OpportunityScan::markets(app, searched.rows);
    if (static_cast<int64_t>(searched.markets.size()) > OpportunityScan::marketsPerApp)
        searched.markets.resize(OpportunityScan::marketsPerApp);
    return searched;
}

std::optional<Week> week(const QuorvelDatabase& db, const TrackedApp& app, Day today,
                         const std::set<int64_t>& unreleased, const std::vector<TrackingRow>& trackings,
                         bool reasons) {
    return week(db, app, today, unreleased, rowViews(trackings), reasons);
}

// Gives nothing for an app that is not the user's own, a draft, a Mac app, one without an id or
// one listed in `unreleased`. The id is tested before it is read, so that order has to stay.
std::optional<Week> week(const QuorvelDatabase& db, const TrackedApp& app, Day today,
                         const std::set<int64_t>& unreleased,
                         const std::vector<const TrackingRow*>& trackings, bool reasons) {
    if (!app.isMine || app.isDraft() || app.store == Store::mac || !app.id || unreleased.contains(*app.id))
        return std::nullopt;
    Week made;
    made.week = OpportunityScan::week(today);
    made.store = app.store;
    // The week is done once the stored setting holds this very week's text; an absent or older
    // value means the search is still to be finished.
    made.done = SettingStore::setting(db, OpportunityScan::weekKey) == made.week.string();
    made.latest = searches(db, *app.id, app.store, made.week);
    if (!made.latest)
        made.latest = searches(db, *app.id, app.store, made.week.adding(-7));
    // Left empty while the week is unfinished: summary() reads a missing `next` as a search still
    // under way.
    if (made.done)
        made.next = made.week.adding(14);
    made.storeBusy = !made.done && OpportunityScan::searchHostTroubled(db, app.store, today);
    // The comparison reads stored results for each market, so it is made only on request. Google
    // Play is passed over, as emptyLines() has a line of its own for that store.
    if (reasons && app.store != Store::googlePlay) {
        const SearchedMarkets searched = searchedMarkets(app, trackings, today);
        for (const Market& market : searched.markets)
            if (fewToCompare(db, market, searched.rows, today) &&
                std::find(made.fewToCompare.begin(), made.fewToCompare.end(), market.country) ==
                    made.fewToCompare.end())
                made.fewToCompare.push_back(market.country);
    }
    return made;
}

// Chooses the line from two facts: whether `latest` is this week's or an older one, and whether
// `next` is set. No `latest` and no `next` is a first search to come; an older `latest` with
// `next` set means that this week ended without an answered phrase, so it reads as nothing to
// search.
std::string Week::summary() const {
    namespace ToDo = Strings::ToDo;
    if (!latest)
        return next ? ToDo::nothingToSearch(Strings::shortDay(*next)) : ToDo::firstSearch();
    const std::string phrases = ToDo::phrases(latest->phrases);
    const std::string countries = countryText(latest->countries);
    if (latest->week == week) {
        if (!next)
            return ToDo::searching(phrases, countries);
        // A search that began and ended on one day names that day once, a longer one names both
        // ends.
        if (latest->first == latest->last)
            return ToDo::searchedOn(Strings::shortDay(latest->first), phrases, countries,
                                    Strings::shortDay(*next));
        return ToDo::searchedFrom(Strings::shortDay(latest->first), Strings::shortDay(latest->last), phrases,
                                  countries, Strings::shortDay(*next));
    }
    if (!next)
        return ToDo::lastSearched(Strings::shortDay(latest->last), phrases, countries);
    return ToDo::nothingToSearch(Strings::shortDay(*next));
}

std::string Week::emptyTitle() const {
    return done ? Strings::ToDo::noBetter() : Strings::ToDo::noBetterYet();
}

// Explains an empty list with up to three lines, in a fixed order. That nothing beats the user's
// keywords is said only when this week is done and its own search, not last week's, answered some
// phrase.
std::vector<std::string> Week::emptyLines() const {
    std::vector<std::string> lines;
    if (done && latest && latest->week == week && latest->phrases > 0)
        lines.push_back(Strings::ToDo::noneBeatsYours());
    if (store == Store::googlePlay)
        lines.push_back(Strings::ToDo::playTopThirtyOnly());
    else if (!fewToCompare.empty())
        lines.push_back(Strings::ToDo::fewToCompare(countryText(fewToCompare)));
    if (storeBusy)
        lines.push_back(Strings::ToDo::storeBusy(Strings::storeSubject(store)));
    return lines;
}

}  // namespace quorvel::BetterKeywords
