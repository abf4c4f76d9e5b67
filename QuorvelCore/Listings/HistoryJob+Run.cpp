// One run of the history import: the store accounts' traffic of the user's own apps, then the web
// archive's old listings within the run's budget of captures.
#include <algorithm>
#include <sstream>
#include <vector>

#include "QuorvelCore/AppStore/AppReference.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Database/HistoryStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/DeveloperAccounts/ASCAccounts.h"
#include "QuorvelCore/DeveloperAccounts/AnalyticsReportsClient.h"
#include "QuorvelCore/GooglePlay/PlayReportsBucket.h"
#include "QuorvelCore/Listings/HistoryJob.h"
#include "QuorvelCore/Listings/ListingArchive.h"
#include "QuorvelCore/Records/DeveloperAccounts/AppleHolder.h"
#include "QuorvelCore/Web/Sleeper.h"

namespace quorvel {

namespace {

using Checked = std::map<int64_t, std::pair<HistoryStatus, Instant>>;

// Turns a failure into the text stored with its state, through its stream operator.
template <typename Failure>
std::string textOf(const Failure& failure) {
    std::ostringstream text;
    text << failure;
    return text.str();
}

// Whether this source is to be asked about this app. The two traffic sources take the user's own
// apps of their store only, while the archive also reads competitors.
bool admitted(const TrackedApp& app, HistorySource source, const std::vector<TrackedApp>& apps) {
    // An app without an id is refused here, which is what lets the code after an admitted() check
    // dereference app.id.
    if (!app.id || app.storeID.starts_with("draft-") || !holdsItsFigures(app, apps))
        return false;
    switch (source) {
        case HistorySource::appStoreSearch:
            return app.isMine && isApple(app.store);
        case HistorySource::playListing:
            return app.isMine && app.store == Store::googlePlay;
        case HistorySource::archive:
            return true;
    }
    return false;
}

// The states of one run: all written at the run's instant, a failure to write ignored (the next run
// writes again), and an offline failure never over a state that was ready when the run began.
class States {
  public:
    // Reads the earlier states of every source before the run writes any, so later decisions rest
    // on the previous runs and not on this one.
    States(const QuorvelDatabase& db, Instant now) : db_(db), now_(now) {
        for (HistorySource source : allHistorySources) {
            try {
                before_[source] = historyChecked(db, source);
            } catch (const CancellationError&) {
                throw;
            } catch (const Error&) {
                // A source that cannot be read gets an empty map, so before() finds an entry for
                // each source; its apps then count as never checked.
                before_[source] = {};
            }
        }
    }

    const Checked& before(HistorySource source) const { return before_.at(source); }
    Instant now() const { return now_; }

    // The time of the check is written with the state, and for the archive that time sets the
    // app's place in the next run's order.
    void keep(const TrackedApp& app, HistorySource source, const HistoryStatus& status) const {
        try {
            HistoryStore::setHistoryStatus(db_, *app.id, source, status, now_);
        } catch (const CancellationError&) {
            // Cancellation must end the run, so it is passed on ahead of the broader catch that
            // ignores write errors.
            throw;
        } catch (const Error&) {
        }
    }
    // Leaving a ready state in place when offline also leaves its old check time, so the app does
    // not count as checked by this run. Any other failure text replaces whatever was stored.
    void keepFailure(const TrackedApp& app, HistorySource source, const std::string& text) const {
        if (text == "offline") {
            const Checked& checked = before(source);
            const auto found = checked.find(*app.id);
            if (found != checked.end() && found->second.first.kind() == HistoryStatusKind::ready)
                return;
        }
        keep(app, source, HistoryStatus::failed(text));
    }

  private:
    const QuorvelDatabase& db_;
    Instant now_;
    std::map<HistorySource, Checked> before_;
};

std::optional<std::string> dayText(const std::optional<Day>& day) {
    return day ? std::optional(day->string()) : std::nullopt;
}

}  // namespace

// Maps app id to its state and check time for one source. A row whose state or stamp does not
// parse is left out, and its app then looks never checked.
std::map<int64_t, std::pair<HistoryStatus, Instant>> historyChecked(const QuorvelDatabase& db,
                                                                    HistorySource source) {
    return db.read([&](SQLiteConnection& connection) {
        Checked checked;
        connection
            .query("SELECT app_id, status, checked_at FROM history_status WHERE source = ?",
                   std::string(storedValue(source)))
            .forEach([&](const SQLiteRow& row) {
                std::optional<HistoryStatus> status = HistoryStatus::parse(row.text(1));
                std::optional<Instant> at = parseDatabaseStamp(row.text(2));
                if (status && at)
                    checked.insert_or_assign(row.int64(0), std::pair{std::move(*status), *at});
            });
        return checked;
    });
}

HistoryJob::HistoryJob(std::shared_ptr<QuorvelDatabase> db, std::shared_ptr<HTTPTransport> transport,
                       std::shared_ptr<Sleeper> sleeper, AppleCredentials appleCredentials,
                       PlayAccount playAccount, int64_t archivePagesPerRun)
    : db_(std::move(db)),
      transport_(std::move(transport)),
      sleeper_(std::move(sleeper)),
      appleCredentials_(std::move(appleCredentials)),
      playAccount_(std::move(playAccount)),
      archivePagesPerRun_(archivePagesPerRun) {}

// Goes through the apps twice: first for the store traffic, then for the archive under a shared
// budget. A failure with one app is stored as its state and the loop moves on; when the app list
// itself cannot be read, the report comes back empty and no state is written.
HistoryReport HistoryJob::run() const {
    HistoryReport report;
    std::vector<TrackedApp> apps;
    try {
        apps = db_->apps();
    } catch (const CancellationError&) {
        throw;
    } catch (const Error&) {
        return report;
    }
    const States states(*db_, sleeper_->now());
    const Instant now = states.now();
    // The clients get the run's fixed instant rather than a moving clock, so their work and the
    // stored check times agree however long the run takes.
    const auto clock = [now] { return now; };

    for (const TrackedApp& app : apps) {
        // Looked at between apps; what was counted so far is still returned.
        if (Task::isCancelled())
            return report;
        if (admitted(app, HistorySource::appStoreSearch, apps)) {
            const HistorySource source = HistorySource::appStoreSearch;
            std::optional<ASCCredentials> credentials;
            // Three different outcomes are kept apart: the accounts gave no answer, reading the
            // credentials failed, or there are none for this app. Only the last means
            // notConnected.
            try {
                credentials = appleCredentials_(app.storeID);
            } catch (const ASCAccounts::Unanswered& unanswered) {
                states.keepFailure(app, source, unanswered.reason());
                continue;
            } catch (const CancellationError&) {
                throw;
            } catch (const Error&) {
                states.keep(app, source, HistoryStatus::failed("keychain"));
                continue;
            }
            if (!credentials) {
                states.keep(app, source, HistoryStatus::notConnected());
                continue;
            }
            const AnalyticsImport answer = AnalyticsReportsClient(*credentials, transport_, clock)
                                               .importSearchTraffic(app.storeID, *app.id, *db_);
            switch (answer.kind) {
                case AnalyticsImport::Kind::imported:
                    states.keep(app, source, HistoryStatus::ready(dayText(answer.lastDay)));
                    // Added only after an import succeeded, so the report counts no files for a
                    // failed or still preparing one.
                    report.appleFiles += answer.files;
                    break;
                case AnalyticsImport::Kind::failed:
                    // The first text comes from the failure itself, which may be the offline one
                    // that keepFailure() treats apart; "unreadable" stands in when the answer
                    // carries no failure.
                    states.keepFailure(app, source, answer.failure ? textOf(*answer.failure) : "unreadable");
                    break;
                case AnalyticsImport::Kind::preparing:
                    states.keep(app, source, HistoryStatus::preparing());
                    break;
                case AnalyticsImport::Kind::roleMissing:
                    states.keep(app, source, HistoryStatus::roleMissing());
                    break;
            }
        } else if (admitted(app, HistorySource::playListing, apps)) {
            const HistorySource source = HistorySource::playListing;
            const std::optional<PlayServiceAccount> account = playAccount_();
            std::optional<std::string> bucket;
            // A setting that is absent, does not parse or cannot be read leaves the bucket empty,
            // and the app ends as notConnected below.
            try {
                if (const std::optional<std::string> stored =
                        SettingStore::setting(*db_, std::string(playBucketSetting)))
                    bucket = PlayReportsBucket::parse(*stored);
            } catch (const CancellationError&) {
                throw;
            } catch (const Error&) {
            }
            if (!account || !bucket) {
                states.keep(app, source, HistoryStatus::notConnected());
                continue;
            }
            const PlayImport answer = PlayReportsClient(*account, transport_, clock)
                                          .importListingTraffic(app.storeID, *bucket, *app.id, *db_);
            if (const PlayImport::Imported* imported = answer.asImported()) {
                states.keep(app, source, HistoryStatus::ready(dayText(imported->lastDay)));
                report.playFiles += imported->files;
            } else if (const PlayImport::Failure* failure = answer.failure()) {
                // A missing permission has a state of its own; every other failure is stored by
                // its text.
                if (failure->kind() == PlayImport::Failure::Kind::permissionMissing)
                    states.keep(app, source, HistoryStatus::permissionMissing());
                else
                    states.keepFailure(app, source, failure->text());
            } else {
                // Neither an import nor a failure: the source counts as ready, with no last day to
                // show.
                states.keep(app, source, HistoryStatus::ready());
            }
        }
    }

    // The archive: the apps checked longest ago first, those never checked before all others.
    const Checked& archived = states.before(HistorySource::archive);
    // The earliest possible instant stands for never checked, which sorts such apps to the front
    // without a separate case.
    auto checkedAt = [&](const TrackedApp& app) {
        const auto found = app.id ? archived.find(*app.id) : archived.end();
        return found == archived.end() ? Instant::min() : found->second.second;
    };
    // Sorted in a copy because admitted() is still given the full list below. The stable sort
    // keeps apps with equal times, such as all those never checked, in the order the database gave
    // them.
    std::vector<TrackedApp> order = apps;
    std::stable_sort(order.begin(), order.end(),
                     [&](const TrackedApp& a, const TrackedApp& b) { return checkedAt(a) < checkedAt(b); });
    int64_t budget = archivePagesPerRun_;
    for (const TrackedApp& app : order) {
        // The budget is shared by all apps. Once it is used up, the apps left over keep their old
        // check times and so come earlier in the next run.
        if (budget <= 0 || Task::isCancelled())
            break;
        if (!admitted(app, HistorySource::archive, apps))
            continue;
        // Only a finished result, ready or noCaptures, earns a pause until archiveRecheck seconds
        // have passed. An app still being read or one that failed is tried again in the next run
        // that reaches it.
        if (const auto found = archived.find(*app.id); found != archived.end()) {
            const HistoryStatusKind kind = found->second.first.kind();
            const bool settled = kind == HistoryStatusKind::ready || kind == HistoryStatusKind::noCaptures;
            if (settled && durationToSeconds(now - found->second.second) < archiveRecheck)
                continue;
        }
        // Looked up for Apple stores only; a Google Play app is imported without a name.
        const std::optional<std::string> name =
            isApple(app.store) ? slug(app, *db_, *transport_) : std::nullopt;
        // The import is told what is left of the budget, not the full allowance of the run.
        const ArchiveImport answer =
            ListingArchive(transport_, sleeper_).importHistory(app, name, *db_, budget);
        const HistorySource source = HistorySource::archive;
        if (const ArchiveImport::Imported* counts = answer.counts()) {
            // Captures that gave no usable listing cost budget too, though the report counts only
            // the good ones. From 40, an import with 25 captures, 3 unreadable and 2 in another
            // language leaves 10.
            budget -= counts->captures + counts->unreadable + counts->otherLanguage;
            report.archiveCaptures += counts->captures;
            std::optional<ArchiveProgress> progress;
            try {
                progress = HistoryStore::archiveProgress(*db_, *app.id);
            } catch (const CancellationError&) {
                throw;
            } catch (const Error&) {
            }
            // With 120 captures in total and 30 examined, 90 remain and the state is reading, so
            // the next run takes the app up again without the recheck pause. An unknown total
            // counts as 0 and never gives reading.
            if (progress && progress->total.value_or(0) - progress->examined > 0) {
                states.keep(app, source, HistoryStatus::reading());
                continue;
            }
            // The day is only a detail of the ready state: if it cannot be read, the state is
            // stored without it.
            std::optional<Day> latest;
            try {
                latest = HistoryStore::latestArchivedDay(*db_, *app.id);
            } catch (const CancellationError&) {
                throw;
            } catch (const Error&) {
            }
            states.keep(app, source, HistoryStatus::ready(dayText(latest)));
        } else if (answer.isNoCaptures()) {
            states.keep(app, source, HistoryStatus::noCaptures());
        } else if (const ArchiveImport::Failure* failure = answer.failure()) {
            switch (failure->kind()) {
                case ArchiveImport::Failure::Kind::busy:
                    // Written with keep(), so unlike an offline failure it replaces an earlier
                    // ready state.
                    states.keep(app, source, HistoryStatus::failed("busy"));
                    // Every app is read from the same archive, so when it is busy the others are
                    // not tried: a budget of 0 ends the loop at its next check.
                    budget = 0;
                    break;
                case ArchiveImport::Failure::Kind::offline:
                case ArchiveImport::Failure::Kind::server:
                    states.keepFailure(app, source, failure->code());
                    // Being offline or a server failure would meet the next app as well, so the
                    // archive part of the run ends here.
                    budget = 0;
                    break;
                case ArchiveImport::Failure::Kind::unreadable:
                    // This failure concerns one app's answer, so the budget stays as it is and the
                    // next app is tried.
                    states.keepFailure(app, source, failure->code());
                    break;
            }
        }
    }
    return report;
}

}  // namespace quorvel
