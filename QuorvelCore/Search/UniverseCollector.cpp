/*
 * Searches a day's keyword entries and files each result list in the store. run() reads the keys
 * the day already holds, splits the remaining entries into Google Play and everything else, and
 * gives each list to collect(), which calls search() per entry and turns the answer into counts or
 * a stop reason. Each family fills a Report of its own, and run() adds them up after waiting for
 * the group, so the counters need no lock. The fetcher, the store, the clock and the log are
 * shared by both families.
 */
#include "QuorvelCore/Search/UniverseCollector.h"

#include <exception>
#include <ostream>
#include <set>
#include <utility>

#include "QuorvelCore/AppStore/AppStoreNativeSearch.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/GooglePlay/PlaySearch.h"
#include "QuorvelCore/Search/UniverseStore.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Web/Fetcher.h"

namespace quorvel {

namespace {

constexpr int64_t progressEvery = 100;

void say(const UniverseCollector::Log& log, const std::string& line) {
    // An empty Log is allowed and means silence; calling an empty std::function would throw.
    if (!log)
        return;
    try {
        log(line);
    } catch (...) {
        logUnexpected("Universe: the log");
        // A log that fails must not end the collection.
    }
}

std::string errorText(const std::exception_ptr& error) {
    return Strings::Errors::plain(error);
}

}  // namespace

UniverseCollector::Outcome UniverseCollector::search(const UniverseEntry& entry) const {
    try {
        const Market market = entry.market();
        std::optional<HTTPRequest> request;
        switch (entry.store) {
            case Store::appStore:
            case Store::iPad:
                request = AppStoreNativeSearch::request(entry.keyword, market);
                break;
            case Store::googlePlay:
                request = PlaySearch::request(entry.keyword, market.playLanguage(), market.country);
                break;
            case Store::mac:
                return Outcome::failed("the Mac App Store isn't collected");
        }
        // An empty request ends the search before the fetcher is reached. The text is the stored
        // name of a FailureReason, the same form a failed fetch gives below.
        if (!request)
            return Outcome::failed(std::string(storedValue(FailureReason::runFailed)));

        const FetchOutcome fetched = fetcher->fetch(*request, std::nullopt, Fetcher::Patience::measure);
        switch (fetched.kind) {
            case FetchOutcome::Kind::offline:
                return Outcome::offline();
            case FetchOutcome::Kind::failed:
                return Outcome::failed(std::string(storedValue(fetched.reason)));
            case FetchOutcome::Kind::ok:
                break;
        }
        // The inner try sets an answer that arrived but doesn't parse apart from other errors, by
        // its "unreadable (...)" text. Both are Failed, so both count toward the failures in a row
        // in collect().
        try {
            const std::string& body = fetched.response.body;
            SearchPage page = entry.store == Store::googlePlay
                                  ? PlaySearch::parse(body, entry.keyword)
                                  : AppStoreNativeSearch::parse(body, entry.keyword, market.storefrontID);
            return Outcome::page(std::move(page));
        } catch (...) {
            logUnexpected("Universe: a results page");
            return Outcome::failed("unreadable (" + errorText(std::current_exception()) + ")");
        }
    } catch (...) {
        logUnexpected("Universe: a search");
        return Outcome::failed(errorText(std::current_exception()));
    }
}

UniverseCollector::Report UniverseCollector::collect(const std::vector<UniverseEntry>& entries, Store family,
                                                     Day day, std::optional<Instant> until,
                                                     const Log& log) const {
    Report report;
    const std::string familyName(displayName(family));
    const std::string total = std::to_string(entries.size());
    int64_t inARow = 0;
    int64_t done = 0;
    try {
        for (const UniverseEntry& entry : entries) {
            // Tested only between searches: a search already under way isn't cut short here, so a
            // family can end somewhat after the deadline.
            if (until && now() >= *until) {
                report.stopped[family] = "deadline";
                break;
            }
            if (Task::isCancelled()) {
                report.stopped[family] = "cancelled";
                break;
            }

            const Outcome outcome = search(entry);
            if (const auto* page = outcome.get<Outcome::Page>()) {
                orElse(
                    "Universe: keeping a results page",
                    [&] {
                        store->save(day, entry, page->page, now());
                        // Both counters change only after save() has returned. When it throws,
                        // inARow keeps its value: at 2 it stays 2, and the next failed search
                        // makes it 3.
                        ++report.saved;
                        inARow = 0;
                    },
                    [&](std::exception_ptr error) {
                        ++report.failed;
                        say(log, entry.key() + ": not kept, " + errorText(error));
                    });
            } else if (const auto* failed = outcome.get<Outcome::Failed>()) {
                ++report.failed;
                ++inARow;
                say(log, entry.key() + ": " + failed->text);
                // With a limit of 3, the run fail, fail, saved, fail, fail, fail stops at the
                // sixth entry, because the saved page set the count back to 0.
                if (inARow >= failuresInARow) {
                    report.stopped[family] =
                        std::to_string(inARow) + " failures in a row, the last: " + failed->text;
                    break;
                }
            } else {
                // Only Offline is left here. The entry counts as neither saved nor failed, and
                // since no row is written for it, a later run searches it again.
                report.stopped[family] = "offline";
                break;
            }

            // Failed entries count as done too, but one that stops the family breaks out before
            // this line. For 250 entries, progress is logged at 100 and 200, with no closing line.
            ++done;
            if (done % progressEvery == 0)
                say(log, familyName + ": " + std::to_string(done) + " of " + total);
        }
    } catch (...) {
        logUnexpected("Universe: the collection");
        // Only the clock can throw here; what was collected stays counted.
        report.stopped[family] = errorText(std::current_exception());
    }
    return report;
}

UniverseCollector::Report UniverseCollector::run(const std::vector<UniverseEntry>& entries, Day day,
                                                 std::optional<Instant> until, const Log& log) const {
    Report report;
    std::set<std::string> stored;
    try {
        stored = store->done(day);
    } catch (...) {
        logUnexpected("Universe: the day's done searches");
        // An unreadable day only means that nothing is skipped.
    }

    // Every store but Google Play goes into this list, Mac included. Mac entries fail in search()
    // and count toward the failures in a row, so a series of them can stop the App Store and iPad
    // entries behind it.
    std::vector<UniverseEntry> apple;
    std::vector<UniverseEntry> play;
    for (const UniverseEntry& entry : entries) {
        // The set isn't updated while splitting, so an entry listed twice is searched twice, and
        // its second save replaces the first row.
        if (stored.count(entry.key()) != 0) {
            ++report.skipped;
            continue;
        }
        (entry.store == Store::googlePlay ? play : apple).push_back(entry);
    }

    Report appleReport;
    Report playReport;
    {
        TaskGroup group;
        const auto start = [&](const std::vector<UniverseEntry>& list, Store family, Report& into) {
            if (list.empty())
                return;
            try {
                // family is start's own parameter and is gone once start returns, so the task
                // copies it. list and into are references to run()'s locals, which are declared
                // outside this block and outlive the group.
                group.spawn([&, family] { into = collect(list, family, day, until, log); });
            } catch (...) {
                logUnexpected("Universe: a family's thread");
                // No thread to spare: this family runs on the calling thread instead.
                into = collect(list, family, day, until, log);
            }
        };
        // If no task can be spawned for this family, its whole collection runs here before the
        // Google Play one is started.
        start(apple, Store::appStore, appleReport);
        start(play, Store::googlePlay, playReport);
        try {
            // The tasks may still be writing appleReport and playReport until this returns, so the
            // adding up has to come after it.
            group.wait();
        } catch (...) {
            logUnexpected("Universe: the families");
            // The families never throw; there is nothing to hand on.
        }
    }

    for (const Report* part : {&appleReport, &playReport}) {
        report.saved += part->saved;
        report.failed += part->failed;
        // insert() would keep an existing key, but each family records its stop under its own
        // store, so no reason is lost.
        report.stopped.insert(part->stopped.begin(), part->stopped.end());
    }
    return report;
}

// Stops follow in the map's key order, so the text doesn't depend on which family ended first.
std::ostream& operator<<(std::ostream& out, const UniverseCollector::Report& report) {
    out << "saved " << report.saved << ", failed " << report.failed << ", skipped " << report.skipped;
    for (const auto& [store, why] : report.stopped)
        out << ", " << storedValue(store) << " stopped: " << why;
    return out;
}

}  // namespace quorvel
