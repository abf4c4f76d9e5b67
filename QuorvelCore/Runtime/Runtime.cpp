#include "QuorvelCore/Runtime/Runtime.h"

#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "QuorvelCore/Backups/DatabaseCheck.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/Random.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/DatabaseFiles.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RunStore.h"
#include "QuorvelCore/Runtime/Connectivity.h"
#include "QuorvelCore/Search/LiveSearchService.h"
#include "QuorvelCore/Search/RawArchive.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Vocabulary/UILanguage.h"
#include "QuorvelCore/Web/CircuitBreaker.h"
#include "QuorvelCore/Web/CircuitStore.h"
#include "QuorvelCore/Web/CurlTransport.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelCore/Web/HostPacer.h"
#include "QuorvelCore/Web/ProbedTransport.h"
#include "QuorvelCore/Web/RetryPolicy.h"
#include "QuorvelCore/Web/SideSources.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelCore/Web/StandInTransport.h"

namespace quorvel {

namespace fs = std::filesystem;
using namespace RuntimeSettings;

namespace {

// Any answer from the probe address means online; a fresh transport with short time-outs each time,
// so a probe never waits behind the process's own requests.
Fetcher::Probe prober(TransportMaker transports) {
    return [transports = std::move(transports)] { return Connectivity::online(transports); };
}

// Writes the host alert when the breaker stops a host for the day. A failed write is logged and
// otherwise ignored: the breaker goes on as if the alert had been stored.
CircuitBreaker::StopCallback alertWriter(std::shared_ptr<QuorvelDatabase> db, Calendar calendar,
                                         std::shared_ptr<Sleeper> clock) {
    return [db = std::move(db), calendar = std::move(calendar), clock = std::move(clock)](
               const std::string& key, FailureReason reason) {
        const Instant at = clock->now();
        const Day day = Day::of(at, calendar);
        const Alert alert = HostAlerts::alert(key, reason, day, at);
        try {
            AlertStore::raise(*db, alert);
        } catch (const std::exception& error) {
            Log::line(fmt::format("{} {} stopped: {} The alert couldn't be written: {}", day.string(), key,
                                  alert.message, Strings::Errors::plain(error)));
        }
    };
}

// The transports handed out by the runtime: offline reads as offline, also for the clients that go
// straight to the transport without a fetcher's own probe.
TransportMaker probedTransports(TransportMaker transports) {
    return [transports = std::move(transports)](double timeout, double resourceTimeout) {
        return std::static_pointer_cast<HTTPTransport>(
            std::make_shared<ProbedTransport>(transports(timeout, resourceTimeout), prober(transports)));
    };
}

std::function<Day()> todayIn(Calendar calendar, std::shared_ptr<Sleeper> clock) {
    return [calendar = std::move(calendar), clock = std::move(clock)] {
        return Day::of(clock->now(), calendar);
    };
}

// An archive in a folder of its own under the system's temporary folder; the folder goes with the
// last holder of the archive.
std::shared_ptr<RawArchive> temporaryArchive() {
    fs::path folder = fs::temp_directory_path() / (checkerFolderPrefix + Random::uuid());
    return std::shared_ptr<RawArchive>(new RawArchive(folder), [folder](RawArchive* archive) {
        delete archive;
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    });
}

}  // namespace

std::shared_ptr<HTTPTransport> Runtime::curlTransport(double timeout, double resourceTimeout) {
    return StandInTransport::live(timeout, resourceTimeout);
}

Runtime Runtime::live(const DataPaths& paths, const Calendar& calendar, double busyTimeout,
                      TransportMaker transports, std::shared_ptr<Sleeper> sleeper) {
    paths.ensureDirectories();
    DatabaseFiles::claim(paths.database());
    std::shared_ptr<QuorvelDatabase> db = DatabaseCheck::open(paths, busyTimeout);
    // A user whose data shows a run is not new: the agent keeps its report in the preferences, so a
    // missing file was there, and gives no consent to send. Read before this process records a run of
    // its own: a new user's first launch has none.
    if (RunStore::anyRun(*db))
        Linux::preferencesWereThere(LanguageChoice::domain());

    if (!sleeper)
        sleeper = std::make_shared<SystemSleeper>();
    auto breaker = std::make_shared<CircuitBreaker>(openFor, maxOpeningsPerDay, sleeper,
                                                    std::make_shared<DatabaseCircuitStore>(db), calendar,
                                                    alertWriter(db, calendar, sleeper));
    auto pacer = std::make_shared<HostPacer>(HostPacer::defaultInterval, HostPacer::defaultJitter, sleeper);
    // The fetcher asks the probe itself, by its own rule.
    auto fetcher = std::make_shared<Fetcher>(transports(requestTimeout, resourceTimeout), pacer,
                                             RetryPolicy{}, breaker, sleeper, prober(transports));
    auto archive = std::make_shared<RawArchive>(paths.raw());
    auto search = std::make_shared<LiveSearchService>(fetcher, archive, todayIn(calendar, sleeper));
    TransportMaker probed = probedTransports(std::move(transports));
    return Runtime{paths,
                   std::move(db),
                   std::move(fetcher),
                   std::move(archive),
                   std::move(search),
                   calendar,
                   std::make_shared<BackupStore>(probed),
                   std::move(probed),
                   std::move(sleeper)};
}

Instant Runtime::now() const {
    return sleeper->now();
}

Day Runtime::today() const {
    return Day::of(now(), calendar);
}

IconCache Runtime::icons() const {
    return IconCache(paths.icons());
}

std::shared_ptr<BackupSync> Runtime::backupSync() const {
    return backupStore->sync();
}

Runtime::Checker Runtime::checker() const {
    auto sleeper = std::make_shared<SystemSleeper>();
    auto pacer = std::make_shared<HostPacer>(HostPacer::defaultInterval, HostPacer::defaultJitter, sleeper);
    auto breaker = std::make_shared<CircuitBreaker>(openFor, maxOpeningsPerDay, sleeper, nullptr, calendar);
    auto fetcher = std::make_shared<Fetcher>(transports(requestTimeout, resourceTimeout), pacer,
                                             RetryPolicy{}, breaker, sleeper, prober(transports));
    auto search =
        std::make_shared<LiveSearchService>(fetcher, temporaryArchive(), todayIn(calendar, sleeper));
    return Checker{std::move(fetcher), std::move(search)};
}

}  // namespace quorvel
