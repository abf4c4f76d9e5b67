#pragma once
// The composition root of one back-end process: the data folder, the one database the three programs
// share, the one network stack of the process (transport, pacer, retry policy, breaker and probe under
// one Fetcher), the raw archive and the live search service. Everything else reaches these through
// the Runtime it is handed, never by building its own; the measurement objects are built from it on
// demand.
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Secrets/ServiceToken.h"
#include "QuorvelCore/Web/Icons/IconCache.h"

namespace quorvel {

struct AgentJob;
struct BackupSync;
class Fetcher;
class HTTPTransport;
class LiveSearchService;
struct MeasurementRunner;
class NotificationSink;
class QuorvelDatabase;
class RawArchive;
class Sleeper;

// Makes the transports of the process from a request and a resource time-out (seconds): the curl
// transport in the programs, recorded answers in the tests of the whole wiring.
using TransportMaker = std::function<std::shared_ptr<HTTPTransport>(double timeout, double resourceTimeout)>;

// Holds the process's one measurement-backup client, built on first use.
class BackupStore {
  public:
    explicit BackupStore(TransportMaker transports) : transports_(std::move(transports)) {}

    // The same client on every call, from every thread.
    std::shared_ptr<BackupSync> sync();

  private:
    TransportMaker transports_;
    std::shared_ptr<BackupSync> made_;
    std::mutex lock_;
};

struct Runtime {
    DataPaths paths;
    std::shared_ptr<QuorvelDatabase> db;
    std::shared_ptr<Fetcher> fetcher;
    std::shared_ptr<RawArchive> archive;
    std::shared_ptr<LiveSearchService> search;  // over fetcher and archive
    Calendar calendar;                          // every day of the process is computed in it
    std::shared_ptr<BackupStore> backupStore;
    TransportMaker transports;  // every transport the runtime and the objects built from it use
    // Every wait of the runtime and the objects built from it, and the clock they read: the system's
    // in the programs, a virtual one in the tests of the whole wiring.
    std::shared_ptr<Sleeper> sleeper;

    // The curl transport with the given time-outs (behind the stand-in when QUORVEL_STANDIN_HOST names one).
    static std::shared_ptr<HTTPTransport> curlTransport(double timeout, double resourceTimeout);

    // Makes sure the data folder exists, opens (creating and migrating) its database with the busy
    // timeout, and builds the network stack. Throws the data folder's or the database's error; nothing
    // is built then. Without a sleeper, the system's clock and waits.
    static Runtime live(const DataPaths& paths, const Calendar& calendar, double busyTimeout,
                        TransportMaker transports = curlTransport,
                        std::shared_ptr<Sleeper> sleeper = nullptr);

    // The current instant on the runtime's clock.
    Instant now() const;
    // The calendar day of the current instant, computed anew on every call.
    Day today() const;
    IconCache icons() const;
    std::shared_ptr<BackupSync> backupSync() const;

    // The runner of one measuring run over the shared stack.
    MeasurementRunner runner() const;

    // A second network stack, sharing nothing with the runtime's but the calendar: the store searches
    // a user asks for on the local-words page and in the listing proposer. Its breaker keeps its states
    // in memory, and its archive lives in a temporary folder that is removed when the last holder of
    // the stack lets go of it.
    struct Checker {
        std::shared_ptr<Fetcher> fetcher;
        std::shared_ptr<LiveSearchService> search;
    };
    Checker checker() const;

    // One background run: the day's runs, alerts, data keeping and the daily chores.
    AgentJob agentJob(std::shared_ptr<NotificationSink> sink) const;

    // The daily chores that the agent job runs once after the day's runs. Never throws: each step
    // logs its own failure and the next one runs.
    void chores(const Day& day) const;
};

namespace RuntimeSettings {
// The request and resource time-outs of the process's store requests, in seconds.
inline constexpr double requestTimeout = 30;
inline constexpr double resourceTimeout = 120;
// The probe's own, shorter ones.
inline constexpr double probeTimeout = 5;
inline constexpr double probeResourceTimeout = 10;
// The breaker: how long one opening lasts, and how many a host may have in a day before it stops.
inline constexpr double openFor = 1800;
inline constexpr int64_t maxOpeningsPerDay = 3;
// The secret-store account of the measurement backup service's bearer token.
inline constexpr const char* backupTokenAccount = serviceTokenAccount;
// The folder name of a checker's archive begins with this, then a new UUID.
inline constexpr const char* checkerFolderPrefix = "quorvel-verify-";
}  // namespace RuntimeSettings

}  // namespace quorvel
