/*
 * Runs the weekly scan for better keywords over the user's released apps in steps that can be
 * resumed. run() builds a Launch, which takes each app's leading markets, searches the candidates
 * not yet stored this week, then fills in popularities for findings that rank or look easy enough.
 * Findings are saved as they come, so a launch cut short by budget, cancellation or a store
 * failure keeps them, and the next one goes on from the stored rows. The week is marked done once
 * a launch leaves nothing open.
 */
#include "QuorvelCore/BetterKeywords/OpportunityScan.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/BetterKeywords/OpportunityStore.h"
#include "QuorvelCore/Database/HostDayStore.h"
#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/DeveloperAccounts/AppleAdsClient.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "QuorvelCore/Records/Search/Competition.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"
#include "QuorvelCore/Search/AppTitle.h"
#include "QuorvelCore/Search/Demand.h"
#include "QuorvelCore/Search/PopularityEstimator.h"
#include "QuorvelCore/Search/SearchService.h"
#include "QuorvelCore/Search/SuggestionBook.h"
#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"
#include "QuorvelCore/Web/CircuitState.h"
#include "QuorvelCore/Web/Fetcher.h"

namespace quorvel::OpportunityScan {

namespace {

using BetterKeywords::Found;

// The day as zero-padded text, so month 3 and day 9 end in -03-09. run() compares it as text with
// the stored setting, so another format would make a finished week look open.
std::string weekText(Day day) {
    return fmt::format("{:04d}-{:02d}-{:02d}", day.year, day.month, day.day);
}

// The state of one launch: budget, report and flags run on across apps and markets and are not
// reset, so an object serves a single run(). It holds `apple` by reference, so the caller's
// function must outlive it.
class Launch {
  public:
    Launch(const std::shared_ptr<const QuorvelDatabase>& db,
           const std::shared_ptr<const SearchService>& search, Day today, Instant now,
           const ApplePopularity& apple, int64_t budget)
        : db_(db),
          search_(search),
          today_(today),
          now_(now),
          apple_(apple),
          budget_(budget),
          week_(week(today)) {}

    Report run() {
        const std::string weekString = weekText(week_);
        // A week already marked done costs one setting read; nothing is pruned or searched.
        if (SettingStore::setting(*db_, weekKey) == weekString)
            return {0, 0, true, std::nullopt};
        // Eight weeks of seven days back from the start of the scan week, not from today.
        OpportunityStore::pruneOpportunities(*db_, week_.adding(-56));
        const std::vector<TrackedApp> apps = db_->apps();
        const std::set<int64_t> unreleased = StoreAppStore::unreleasedApps(*db_);
        const std::vector<TrackingRow> trackings = db_->trackings();
        for (const TrackedApp& app : apps) {
            if (!app.isMine || app.isDraft() || !app.id || unreleased.contains(*app.id))
                continue;
            // The app's rows in its own store, without those whose tracking starts after today.
            // The baseline is measured on them, while the candidate search gets all trackings.
            std::vector<TrackingRow> rows;
            for (const TrackingRow& row : trackings)
                if (row.app.id == app.id && row.since <= today_ && row.phrase.market.store == app.store)
                    rows.push_back(row);
            std::vector<Market> scanned = markets(app, rows);
            // markets() puts those with the most keywords first, so the cut drops the ones where
            // the app tracks fewest.
            if (static_cast<int64_t>(scanned.size()) > marketsPerApp)
                scanned.resize(marketsPerApp);
            for (const Market& market : scanned) {
                if (std::optional<Stop> stop = marketWork(app, market, rows, apps, trackings)) {
                    // A stop ends the launch for the remaining apps and markets too, and returns
                    // before the week can be marked done.
                    report_.stopped = stop;
                    return report_;
                }
            }
        }
        // Skipped markets and open popularities leave the week unmarked, so a later launch comes
        // back to them.
        if (unfinished_)
            return report_;
        SettingStore::setSetting(*db_, weekKey, weekString);
        report_.weekDone = true;
        return report_;
    }

  private:
    // The reason the launch ends after this market, if it does.
    std::optional<Stop> marketWork(const TrackedApp& app, const Market& market,
                                   const std::vector<TrackingRow>& rows, const std::vector<TrackedApp>& apps,
                                   const std::vector<TrackingRow>& trackings) {
        // Trouble at the store's host skips this market, popularities included, but does not stop
        // the launch, since apps of another store may still be scanned.
        if (searchHostTroubled(*db_, market.store, today_)) {
            unfinished_ = true;
            return std::nullopt;
        }
        // Findings of earlier launches this week, unanswered ones included, use up the market's
        // quota. If the quota were 20 with 15 stored, room would be 5.
        const std::vector<Found> stored = OpportunityStore::opportunities(*db_, *app.id, market, week_);
        std::set<std::string> known;
        for (const Found& found : stored)
            known.insert(BetterKeywords::key(found.term));
        const int64_t room = std::max<int64_t>(0, candidatesPerMarket - static_cast<int64_t>(stored.size()));
        std::vector<BetterKeywords::Candidate> candidates;
        // Asks for the full quota rather than just `room`, because the best candidates may be the
        // ones already stored; the loop then takes the first new terms until room is filled.
        if (room > 0)
            for (BetterKeywords::Candidate& candidate : BetterKeywords::candidates(
                     *db_, app, market, apps, trackings, today_, candidatesPerMarket)) {
                if (static_cast<int64_t>(candidates.size()) >= room)
                    break;
                if (!known.contains(BetterKeywords::key(candidate.term)))
                    candidates.push_back(std::move(candidate));
            }
        // Needed even when there is no room left, as popularityWork may still have to fill figures
        // for findings stored earlier.
        const BetterKeywords::Baseline baseline = BetterKeywords::baseline(
            *db_, market, rows,
            [&](int64_t phraseID) { return BetterKeywords::top(*db_, phraseID, today_); });

        bool outOfBudget = false;
        for (const BetterKeywords::Candidate& candidate : candidates) {
            if (Task::isCancelled())
                return Stop::cancelled;
            // Tested before a search, so spending the last of the budget on the last candidate is
            // no stop. Breaking instead of returning lets popularityWork still handle what was
            // found.
            if (budget_ <= 0) {
                outOfBudget = true;
                unfinished_ = true;
                break;
            }
            const SearchResult result =
                Fetcher::interactive.withValue(true, [&] { return search_->search(candidate.term, market); });
            // Searches that fail count against the budget as well.
            --budget_;
            if (const SearchResult::Page* page = result.get<SearchResult::Page>()) {
                OpportunityStore::saveOpportunity(*db_, found(candidate, page->page, app, market, today_),
                                                  *app.id, market, week_, now_);
                ++report_.searched;
                continue;
            }
            if (result.isOffline())
                return Stop::offline;
            // The reasons that return store nothing for the term, so it stays a candidate for the
            // next launch. They also skip popularityWork for this market.
            switch (result.get<SearchResult::Failed>()->reason) {
                case FailureReason::blocked:
                case FailureReason::formatChanged:
                    return Stop::blocked;
                case FailureReason::transient:
                    return Stop::unanswered;
                case FailureReason::offline:
                    return Stop::offline;
                case FailureReason::invalidResponse:
                case FailureReason::appNotFound:
                case FailureReason::dayEnded:
                case FailureReason::runFailed: {
                    // A finding without figures is stored for these failures, so the term takes a
                    // place in the quota and is not searched again this week. With answered false,
                    // popularityWork passes over it.
                    Found unanswered;
                    unanswered.term = candidate.term;
                    unanswered.source = candidate.source;
                    unanswered.answered = false;
                    unanswered.depth = searchCap(market.store);
                    unanswered.day = today_;
                    OpportunityStore::saveOpportunity(*db_, unanswered, *app.id, market, week_, now_);
                    break;
                }
            }
        }
        popularityWork(app, market, baseline);
        if (outOfBudget)
            return Stop::budget;
        return std::nullopt;
    }

    // Fills the missing popularities of this week's findings, reading them back from the database
    // so that those of earlier launches get their turn. Apple is asked for all terms in one call;
    // what is left tries a stored Apple figure, then a recent stored estimate, and last a new
    // estimate.
    void popularityWork(const TrackedApp& app, const Market& market,
                        const BetterKeywords::Baseline& baseline) {
        const std::optional<double> medianDifficulty = BetterKeywords::median(baseline.difficulty);
        const bool enoughFigures =
            static_cast<int64_t>(baseline.apple.size()) >= BetterKeywords::fewestTracked ||
            static_cast<int64_t>(baseline.estimated.size()) >= BetterKeywords::fewestTracked;
        std::vector<Found> needing;
        for (Found& found : OpportunityStore::opportunities(*db_, *app.id, market, week_)) {
            if (found.popularity || !found.answered || found.corrected)
                continue;
            const bool ranks = found.rank && *found.rank <= BetterKeywords::rankedWithin;
            // Worth a figure without ranking when no harder than the app's median keyword. With
            // tracked difficulties 20, 40 and 60 the median is 40, so a finding at 35 passes and
            // one at 45 does not. Fewer than fewestTracked difficulties give no median, and then
            // ranking alone counts.
            const bool comparable = found.difficulty && medianDifficulty &&
                                    *medianDifficulty >= static_cast<double>(*found.difficulty) &&
                                    enoughFigures;
            if (ranks || comparable)
                needing.push_back(std::move(found));
        }
        if (needing.empty())
            return;
        auto set = [&](const Found& found, int64_t value, bool estimated) {
            OpportunityStore::setOpportunityPopularity(*db_, value, estimated, found.term, *app.id, market,
                                                       week_);
            ++report_.popularities;
        };

        // Pointers into `needing`, which must not grow or be reordered from here on.
        std::vector<const Found*> remaining;
        if (hasAppleAdsPopularity(market.store) && apple_) {
            std::vector<std::string> terms;
            for (const Found& found : needing)
                terms.push_back(found.term);
            // Matched by folded key, so a different case or accent in the answer still finds its
            // term. Without an answer the map stays empty and all terms go on to the steps below.
            std::map<std::string, int64_t> byKey;
            if (std::optional<std::map<std::string, int64_t>> answer = apple_(terms, market))
                for (const auto& [term, value] : *answer)
                    byKey[BetterKeywords::key(term)] = value;
            for (const Found& found : needing) {
                const auto figure = byKey.find(BetterKeywords::key(found.term));
                if (figure != byKey.end())
                    set(found, figure->second, false);
                else
                    remaining.push_back(&found);
            }
        } else {
            for (const Found& found : needing)
                remaining.push_back(&found);
        }

        for (const Found* found : remaining) {
            // Once estimating has failed, later markets still get Apple's answer above, but their
            // remaining terms end here and wait for another launch.
            if (!estimating_ || Task::isCancelled()) {
                unfinished_ = true;
                return;
            }
            if (PopularityFigure::applesFigureCounts(market.store))
                if (const std::optional<int64_t> figure =
                        PopularityStore::popularity(*db_, found->term, market.country)) {
                    set(*found, *figure, false);
                    continue;
                }
            // An estimate made six days ago is still used; one made seven days ago is made anew.
            if (const std::optional<PopularityEstimate> stored =
                    PopularityStore::popularityEstimate(*db_, found->term, market.store, market.country);
                stored && stored->day > today_.adding(-7)) {
                set(*found, stored->value, true);
                continue;
            }
            // One book per market key, kept for the whole launch and shared by the terms and apps
            // that meet in that market.
            const std::string bookKey = Demand::cacheKey(market);
            auto book = books_.find(bookKey);
            if (book == books_.end())
                book = books_
                           .emplace(bookKey,
                                    std::make_unique<SuggestionBook>(db_, search_, market, today_, now_))
                           .first;
            const std::optional<PopularityEstimator::Finding> finding =
                PopularityEstimator::find(found->term, *book->second);
            // No finding at all ends estimating for the launch and leaves the term open. A finding
            // without a suggestion is a result and goes on below.
            if (!finding) {
                estimating_ = false;
                unfinished_ = true;
                return;
            }
            const PopularityEstimator::Finding::Suggested* suggested = finding->suggested();
            // A term that is not suggested still gets an estimate, made from empty inputs, so it
            // does not stay open.
            const PopularityEstimate estimate =
                suggested
                    ? PopularityEstimate::made(suggested->letters, suggested->place, suggested->typed, today_)
                    : PopularityEstimate::made(std::nullopt, std::nullopt, std::nullopt, today_);
            // Saved by store and country without the language, so the same term in another market
            // of that country, or for another app, can reuse it through the check above.
            PopularityStore::savePopularityEstimate(*db_, estimate, found->term, market.store, market.country,
                                                    now_);
            set(*found, estimate.value, true);
        }
    }

    const std::shared_ptr<const QuorvelDatabase> db_;
    const std::shared_ptr<const SearchService> search_;
    const Day today_;
    const Instant now_;
    const ApplePopularity& apple_;
    int64_t budget_;
    const Day week_;
    Report report_;
    // Set when work is left for a later launch, and not cleared again, so one skipped market is
    // enough to keep the week open.
    bool unfinished_ = false;
    bool estimating_ = true;
    std::map<std::string, std::unique_ptr<SuggestionBook>> books_;
};

}  // namespace

// Days that share a last complete week get the same start. Findings, the done mark and the Apple
// figures asked for all hang on that one week.
Day week(Day of) {
    return AppleAdsPopularity::lastCompleteWeek(of).start;
}

// No stored state means no trouble; an opening or a stop on that day does. A state that cannot be
// read or parsed counts as trouble, so the scan holds back when in doubt.
bool searchHostTroubled(const QuorvelDatabase& db, Store store, Day day) {
    try {
        const std::optional<std::string> text = HostDayStore::hostDayState(db, day, searchHost(store));
        if (!text)
            return false;
        const HostDayState state = parseHostDayState(*text);
        return state.openings != 0 || state.stopped.has_value();
    } catch (const JSONError&) {
        return true;
    } catch (const DecodingError&) {
        return true;
    } catch (const SQLiteError&) {
        return true;
    }
}

Report run(const std::shared_ptr<const QuorvelDatabase>& db,
           const std::shared_ptr<const SearchService>& search, Day today, Instant now,
           const ApplePopularity& apple, int64_t budget) {
    return Launch(db, search, today, now, apple, budget).run();
}

std::vector<Market> markets(const TrackedApp& app, const std::vector<TrackingRow>& rows) {
    return markets(app, BetterKeywords::rowViews(rows));
}

// Groups the app's rows by market and sorts by the number of distinct keywords, then country
// order, then language, so the result does not depend on row order. Mac rows are dropped, which
// leaves a Mac app with no markets.
std::vector<Market> markets(const TrackedApp& app, const std::vector<const TrackingRow*>& rows) {
    struct Group {
        Market market;
        std::set<std::string> terms;
    };
    std::vector<std::string> order;
    std::map<std::string, Group> groups;
    for (const TrackingRow* view : rows) {
        const TrackingRow& row = *view;
        if (row.app.id != app.id || row.phrase.market.store != app.store ||
            row.phrase.market.store == Store::mac)
            continue;
        const std::string key = Demand::cacheKey(row.phrase.market);
        auto [group, added] = groups.try_emplace(key, Group{row.phrase.market, {}});
        if (added)
            order.push_back(key);
        // A set of folded keys, so "Photo Editor" and "photo  editor" count as one keyword.
        group->second.terms.insert(BetterKeywords::key(row.phrase.text));
    }
    // The map is complete by now and does not move its nodes, so pointers to the groups stay valid
    // while sorting.
    std::vector<const Group*> sorted;
    for (const std::string& key : order)
        sorted.push_back(&groups.at(key));
    std::stable_sort(sorted.begin(), sorted.end(), [](const Group* a, const Group* b) {
        if (a->terms.size() != b->terms.size())
            return a->terms.size() > b->terms.size();
        if (a->market.country != b->market.country)
            return ReadModels::countryPrecedes(a->market.country, b->market.country);
        return a->market.language < b->market.language;
    });
    std::vector<Market> result;
    for (const Group* group : sorted)
        result.push_back(group->market);
    return result;
}

// Turns a results page into the finding to store. Popularity stays empty here and is filled by
// popularityWork; the two early returns leave rank and difficulty empty as well.
Found found(const BetterKeywords::Candidate& candidate, const SearchPage& page, const TrackedApp& app,
            const Market& market, Day day) {
    Found found;
    found.term = candidate.term;
    found.source = candidate.source;
    found.depth = searchCap(market.store);
    found.day = day;
    std::vector<std::string> titles;
    for (size_t i = 0; i < page.top.size() && i < 10; ++i)
        titles.push_back(page.top[i].name);
    // Tested before the spelling correction, so a term that names a top-ten app is marked
    // unanswered even when the store also corrected it.
    if (AppTitle::isName(candidate.term, titles)) {
        found.answered = false;
        found.corrected = page.spellCorrection;
        return found;
    }
    if (page.spellCorrection) {
        found.corrected = page.spellCorrection;
        return found;
    }
    const auto at = std::find(page.ids.begin(), page.ids.end(), app.storeID);
    // Ranks count from 1: an app at index 2 of the ids has rank 3. An app missing from the ids has
    // no rank.
    if (at != page.ids.end())
        found.rank = (at - page.ids.begin()) + 1;
    // Google Play findings get no difficulty, so popularityWork picks them up by rank alone.
    if (market.store != Store::googlePlay) {
        std::vector<std::optional<AppFace>> faces;
        for (size_t i = 0; i < page.ids.size() && i < 10; ++i) {
            const auto face = page.faces.find(page.ids[i]);
            // An id without a face keeps its place as an empty entry instead of being left out.
            faces.push_back(face == page.faces.end() ? std::nullopt : std::optional<AppFace>(face->second));
        }
        if (const std::optional<Competition> competition = Competition::of(faces))
            found.difficulty = Competition::difficulty(competition->medianReviews);
    }
    return found;
}

// The week is fixed when the function is made, so calls made after midnight still ask for the same
// week. The function owns its client.
ApplePopularity applePopularity(AppleAdsClient client, Day today) {
    return [client = std::move(client), week = AppleAdsPopularity::lastCompleteWeek(today)](
               const std::vector<std::string>& terms,
               const Market& market) -> std::optional<std::map<std::string, int64_t>> {
        AppleAdsClient::Answer answer;
        try {
            answer = client.popularity(terms, std::vector<std::vector<std::string>>{{market.country}}, week);
        } catch (const CancellationError&) {
            // Cancellation passes through instead of being turned into a missing answer, which
            // would send the terms on to estimating.
            throw;
        } catch (const Error&) {
            return std::nullopt;
        }
        // Keyed by folded term; if two rows fold to the same key, the later one wins.
        std::map<std::string, int64_t> figures;
        for (const PopularityRow& row : answer.rows)
            if (row.country == market.country)
                figures[BetterKeywords::key(row.term)] = row.popularity;
        return figures;
    };
}

}  // namespace quorvel::OpportunityScan
