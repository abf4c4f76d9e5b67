// Reading the store history page's app's old listings from the web archive, and stopping it.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Database/HistoryStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/DeveloperAccounts/StoreHistoryModel.h"
#include "QuorvelCore/Listings/HistoryJob.h"
#include "QuorvelCore/Listings/ListingArchive.h"
#include "QuorvelCore/Strings/Coherence.h"
#include "QuorvelCore/Strings/StoreHistory.h"
#include "QuorvelCore/Web/CurlTransport.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelModels/AppModel/AppModel+Archive.h"
#include "QuorvelModels/AppModel/AppModel.h"

namespace quorvel {

namespace {

// The archive's pages are slow to come: a minute per request before curl gives up on one.
constexpr double archiveRequestTimeout = 60;

// How a reading ended, worked out off the main thread with the database reads and writes it needs.
struct ArchiveEnd {
    // The defaults hold only until concluded fills them in. complete is read only when
    // result.counts(), so its default says nothing about a failure or an app without captures.
    ArchiveImport result = ArchiveImport::noCaptures();
    int64_t examined = 0;
    int64_t total = 0;
    bool complete = true;
};

// Records the archive state of the app; a failed write is left for the next reading to redo.
void keepStatus(const QuorvelDatabase& db, int64_t appID, const HistoryStatus& status, Instant at) {
    // Only Error is swallowed here. Another exception leaves concluded as well and is logged in
    // readArchive, where no end is then kept.
    try {
        HistoryStore::setHistoryStatus(db, appID, HistorySource::archive, status, at);
    } catch (const Error&) {
    }
}

// After the import: the progress read again and the state it gives recorded.
ArchiveEnd concluded(ArchiveImport result, const QuorvelDatabase& db, int64_t appID, Instant now) {
    // The counts come from the database after the import, not from the import's own result. If
    // that read throws, both stay 0.
    ArchiveEnd end{std::move(result)};
    bool read = true;
    try {
        const ArchiveProgress progress = HistoryStore::archiveProgress(db, appID);
        end.examined = progress.examined;
        end.total = progress.total.value_or(0);
    } catch (const Error&) {
        read = false;
    }
    if (end.result.counts()) {
        // With 40 of 100 examined, 60 remain and the history is not complete; with 100 of 100,
        // none remain. An unknown total counts as 0, so it also ends as complete, and so does a
        // progress read that failed.
        end.complete = !read || end.total - end.examined <= 0;
        if (end.complete) {
            // The day only adds detail to the ready status: if it can't be read, ready is still
            // recorded, without a day.
            std::optional<Day> last;
            try {
                last = HistoryStore::latestArchivedDay(db, appID);
            } catch (const Error&) {
            }
            keepStatus(db, appID, HistoryStatus::ready(last ? std::optional(last->string()) : std::nullopt),
                       now);
        } else {
            // A history with captures left keeps the reading status, so a partly read one is not
            // recorded as ready.
            keepStatus(db, appID, HistoryStatus::reading(), now);
        }
    } else if (const ArchiveImport::Failure* failure = end.result.failure()) {
        keepStatus(db, appID, HistoryStatus::failed(failure->code()), now);
    } else {
        keepStatus(db, appID, HistoryStatus::noCaptures(), now);
    }
    return end;
}

}  // namespace

// One reading runs at a time for the whole model, whichever app it is for, and archiveTask_ is the
// guard. A call during a reading starts nothing: it returns quietly if the page shows that app,
// and otherwise names the busy app in a notice.
void AppModel::readArchiveNow() {
    if (archiveTask_) {
        const std::optional<ArchiveReading> reading = archiveReading.untracked();
        if (!reading)
            return;
        const std::optional<StoreHistoryModel> shown = storeHistory();
        if (shown && shown->app.id == reading->appID)
            return;  // the page already shows the progress
        // Stays empty if the app being read is no longer among the followed ones; the notice is
        // shown all the same.
        std::string name;
        for (const TrackedApp& app : allApps())
            if (app.id == reading->appID) {
                name = app.displayName();
                break;
            }
        show(Strings::Coherence::archiveBusy(name));
        return;
    }
    if (!runtime_)
        return;
    const std::optional<StoreHistoryModel> history = storeHistory();
    if (!history || !history->app.id)
        return;
    // The last outcome goes before the new reading starts, so the page doesn't show an old message
    // beside new progress.
    archiveOutcome = std::nullopt;
    // Begins at the progress already stored, so a reading resumed at 40 of 100 shows that before
    // its first report. An unknown total shows as 0.
    archiveReading =
        ArchiveReading{*history->app.id, history->archive.examined, history->archive.total.value_or(0)};
    // Copies of a stop_source share one state, so a cancel through the handle reaches the work
    // that readArchive runs with its own copy.
    std::stop_source stop;
    // Set before the start, because readArchive clears the handle at its end and a second call
    // must find it in place.
    archiveTask_ = Task::Handle(stop);
    startOnMain(main_, readArchive(shared_from_this(), history->app, std::move(stop)));
}

// Only asks for the stop. The handle stays set until readArchive has finished, so no new reading
// can begin while the old one is still winding down.
void AppModel::stopArchive() {
    if (archiveTask_)
        archiveTask_->cancel();
}

// Holds the model by shared pointer for its whole run and takes its arguments by value, so they
// outlive the caller across the waits. app must have an id, which readArchiveNow checks before
// starting.
MainTask<void> AppModel::readArchive(std::shared_ptr<AppModel> model, TrackedApp app, std::stop_source stop) {
    const int64_t appID = *app.id;
    const Runtime& runtime = *model->runtime_;
    const std::shared_ptr<QuorvelDatabase> db = runtime.db;
    const std::shared_ptr<Sleeper> sleeper = runtime.sleeper;
    const TransportMaker transports = runtime.transports;
    MainQueue* queue = &model->main_;
    // The callback holds the model weakly, so a report still in the queue doesn't keep it alive
    // and does nothing once it is gone.
    const std::weak_ptr<AppModel> weak = model;
    // Each report hops to the main queue; the queue runs them in order, all before the reading's end.
    const ListingArchive::Progress progress = [queue, weak, appID](int64_t done, int64_t total) {
        queue->post([weak, appID, done, total] {
            if (const std::shared_ptr<AppModel> self = weak.lock())
                self->archiveReading = ArchiveReading{appID, done, total};
        });
    };

    // Stays empty if the work threw. No outcome is shown then, but the clean-up below still runs.
    std::optional<ArchiveEnd> end;
    try {
        auto reading = offMain([app, db, sleeper, transports, progress, stop] {
            // Declared outside the scope because the result is needed after the stop token has
            // been put back.
            std::optional<ArchiveImport> result;
            {
                // Only the archive work is stopped: the state below is recorded whatever happened.
                TaskContext::Scope scope(TaskContext(stop, TaskContext::current().locals()));
                const std::shared_ptr<HTTPTransport> transport = transports(
                    archiveRequestTimeout, CurlTransport::defaultResourceTimeout(archiveRequestTimeout));
                std::optional<std::string> slug;
                if (app.store != Store::googlePlay)
                    slug = HistoryJob::slug(app, *db, *transport);
                result = ListingArchive(transport, sleeper)
                             .importHistory(app, slug, *db, std::numeric_limits<int64_t>::max(), progress);
            }
            return concluded(std::move(*result), *db, *app.id, sleeper->now());
        });
        end = co_await reading;
    } catch (const std::exception&) {
        // The exception must not leave the coroutine: archiveTask_ would stay set and
        // readArchiveNow would refuse each later reading.
        logUnexpected("reading the web archive");
    }

    // Only an import that counts gets a message here, such as one for 40 of 100 when stopped
    // early. A failure or an absence of captures is told by the status that concluded recorded.
    if (end && end->result.counts()) {
        const std::string message = end->complete
                                        ? Strings::StoreHistory::allRead(end->total)
                                        : Strings::StoreHistory::stoppedReading(end->examined, end->total);
        model->archiveOutcome = AppOutcome{appID, Outcome{message, true}};
    }
    model->archiveReading = std::nullopt;
    // From here readArchiveNow can start another reading, even while the load below is waiting.
    model->archiveTask_.reset();
    // Loads the page again to pick up the recorded state, but only if it is still the one shown.
    if (model->page.untracked() == Page::storeHistory())
        co_await model->load();
}

std::optional<StoreHistoryModel> storeHistoryOf(const AppModel& model) {
    return model.storeHistory();
}

// Returns a reference into the model, so it must not be kept beyond the model's life.
const std::optional<ArchiveReading>& archiveReadingOf(const AppModel& model) {
    return model.archiveReading.get();
}

const std::optional<AppOutcome>& archiveOutcomeOf(const AppModel& model) {
    return model.archiveOutcome.get();
}

void readArchiveNowOf(AppModel& model) {
    model.readArchiveNow();
}

void stopArchiveOf(AppModel& model) {
    model.stopArchive();
}

}  // namespace quorvel
