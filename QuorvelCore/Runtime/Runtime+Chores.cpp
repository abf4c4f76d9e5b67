// The daily chores of a background launch, run once after the day's runs: one step after another,
// each catching its own failure so the next still runs. Every line goes to the process's log.
#include <exception>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "QuorvelCore/AppStore/CategoryChartsJob.h"
#include "QuorvelCore/Backups/BackupSync.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/BetterKeywords/OpportunityScan.h"
#include "QuorvelCore/Catalogue/FaceFiller.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/DeveloperAccounts/ASCAccounts.h"
#include "QuorvelCore/DeveloperAccounts/AppleAdsClient.h"
#include "QuorvelCore/DeveloperAccounts/AppleAdsCredentials.h"
#include "QuorvelCore/DeveloperAccounts/PopularityJob.h"
#include "QuorvelCore/DeveloperAccounts/ReviewsJob.h"
#include "QuorvelCore/GooglePlay/PlayServiceAccount.h"
#include "QuorvelCore/Listings/HistoryJob.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Search/LiveSearchService.h"
#include "QuorvelCore/Search/PopularityEstimates.h"
#include "QuorvelCore/Secrets/KeychainStore.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelCore/Web/Sleeper.h"

namespace quorvel {

namespace {

constexpr int64_t iconLimit = 400;
// The history import's archive captures a launch, and the time-outs of its own transports: report
// files are large and slow, the key checks quick.
constexpr int64_t archivePagesPerRun = 60;
constexpr double historyTimeout = 120, historyResourceTimeout = 480;
constexpr double keyTimeout = 60, keyResourceTimeout = 240;

// Runs one chore; a failure becomes "<label>: <text>", or nothing for the chores that cannot fail
// (unless it is a bug: that one is logged all the same).
template <typename Work>
void step(const char* label, Work&& work) {
    try {
        work();
    } catch (...) {
        if (label)
            Log::line(fmt::format("{}: {}{}", label, Strings::Errors::plain(std::current_exception()),
                                  Strings::Errors::detail(std::current_exception())));
        logUnexpected(label ? label : "A chore");
    }
}

}  // namespace

void Runtime::chores(const Day& day) const {
    // The backup service's work after the runs reports on its own and never fails.
    step(nullptr, [&] { backupSync()->afterRuns(day, *db); });

    step("Faces", [&] {
        const FaceFiller::Report report = FaceFiller::fill(*db, *search, icons(), *fetcher, iconLimit, now());
        if (report.lookedUp != 0 || report.icons != 0)
            Log::line(fmt::format("Faces: {} looked up, {} icons saved", report.lookedUp, report.icons));
    });

    step("Charts", [&] {
        const CategoryChartsJob job{db, fetcher, sleeper, [clock = sleeper] { return clock->now(); },
                                    CategoryChartsJob::agentGap};
        const CategoryChartsJob::Report report = job.run(day);
        if (report.charts > 0 || report.failed > 0)
            Log::line(fmt::format("Charts: {} read in {} countries, {} failed", report.charts,
                                  report.countries, report.failed));
    });

    // The import has no failure of its own: each app's failure is its state.
    step(nullptr, [&] {
        const auto keys = [db = db, transports = transports](const std::string& storeID) {
            const ASCAccounts accounts(std::make_shared<KeychainStore>());
            return accounts.credentials(storeID, db.get(), transports(keyTimeout, keyResourceTimeout));
        };
        const auto playAccount = []() -> std::optional<PlayServiceAccount> {
            try {
                return PlayServiceAccount::load(PlayServiceAccount::account);
            } catch (const CancellationError&) {
                throw;
            } catch (const Error&) {
                return std::nullopt;  // an entry that does not open or decode is no account
            }
        };
        const HistoryJob job(db, transports(historyTimeout, historyResourceTimeout), sleeper, keys,
                             playAccount, archivePagesPerRun);
        const HistoryReport report = job.run();
        if (report.appleFiles != 0 || report.playFiles != 0 || report.archiveCaptures != 0)
            Log::line(fmt::format("History: {} App Store files, {} Google Play files, {} archived pages",
                                  report.appleFiles, report.playFiles, report.archiveCaptures));
    });

    // Shares the day's suggestion lists with every other reader of the autocomplete.
    step("Estimates", [&] {
        const int64_t count = PopularityEstimates::run(db, search, day, now(), PopularityEstimates::perRun);
        if (count >= 1)
            Log::line(fmt::format("Estimates: {} popularity estimates", count));
    });

    // Developer accounts: the reviews of the user's own apps, then the weekly Apple Ads popularity.
    step(nullptr, [&] {
        const ReviewsReport report = ReviewsJob::live(db, Calendar::current(), transports).run();
        if (report.apps != 0 || report.reviews != 0)
            Log::line(fmt::format("Reviews: {} read for {} apps", report.reviews, report.apps));
    });
    std::optional<AppleAdsCredentials> adsKeys;
    std::exception_ptr adsKeysFailure;
    try {
        adsKeys = AppleAdsCredentials::load(AppleAdsCredentials::account);
    } catch (const Error&) {
        adsKeysFailure = std::current_exception();
    }
    // Without Apple Ads (or with unreadable keys) the scan estimates every popularity itself.
    step("Better keywords", [&] {
        const OpportunityScan::ApplePopularity apple =
            adsKeys ? OpportunityScan::applePopularity(AppleAdsClient{fetcher, *adsKeys}, day)
                    : OpportunityScan::ApplePopularity{};
        const OpportunityScan::Report report =
            OpportunityScan::run(db, search, day, now(), apple, OpportunityScan::searchesPerLaunch);
        if (report.searched > 0 || report.popularities > 0)
            Log::line(fmt::format("Better keywords: {} phrases searched, {} popularities", report.searched,
                                  report.popularities));
    });
    if (adsKeysFailure) {
        Log::line("Apple Ads: the keys couldn't be read: " + Strings::Errors::plain(adsKeysFailure));
    } else if (adsKeys) {
        step("Apple Ads", [&] {
            const int64_t rows = PopularityJob::run(*db, AppleAdsClient{fetcher, *adsKeys}, day);
            if (rows >= 1)
                Log::line(fmt::format("Apple Ads: {} popularity rows", rows));
        });
    }
}

}  // namespace quorvel
