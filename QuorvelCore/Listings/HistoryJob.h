#pragma once
// The background import of past store data for the tracked apps, among the agent's daily chores:
// App Store search traffic and Google Play listing traffic of the user's own apps, then old listings
// of every tracked app from the web archive within a budget of captures a run, the apps checked
// longest ago first. Every app and source it looks at gets its state (table history_status).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/DeveloperAccounts/ASCCredentials.h"
#include "QuorvelCore/GooglePlay/PlayServiceAccount.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Listings/HistorySource.h"
#include "QuorvelCore/Records/Listings/HistoryStatus.h"

namespace quorvel {

class HTTPTransport;
class QuorvelDatabase;
class Sleeper;

// The tally of one import run.
struct HistoryReport {
    int64_t appleFiles = 0;       // analytics report files read from App Store Connect
    int64_t playFiles = 0;        // report files read from the Google Play reports bucket
    int64_t archiveCaptures = 0;  // web-archive captures stored (not the unreadable or other-language ones)

    bool operator==(const HistoryReport&) const = default;
};

// Every app's readable state of the source, with the time of its check. Throws the database's error.
std::map<int64_t, std::pair<HistoryStatus, Instant>> historyChecked(const QuorvelDatabase& db,
                                                                    HistorySource source);

class HistoryJob {
  public:
    // The App Store Connect key that reads the app (by its store id), nothing when no stored key does;
    // may throw ASCAccounts::Unanswered, or any error when the keys cannot be read.
    using AppleCredentials = std::function<std::optional<ASCCredentials>(const std::string& storeID)>;
    using PlayAccount = std::function<std::optional<PlayServiceAccount>()>;

    // The setting that holds the developer's Google Play reports bucket.
    static constexpr std::string_view playBucketSetting = "history.play.bucket";
    // An archive state ready or without captures is looked at again after this many seconds.
    static constexpr double archiveRecheck = 604800;

    HistoryJob(std::shared_ptr<QuorvelDatabase> db, std::shared_ptr<HTTPTransport> transport,
               std::shared_ptr<Sleeper> sleeper, AppleCredentials appleCredentials, PlayAccount playAccount,
               int64_t archivePagesPerRun);

    // One run over all tracked apps, one request chain at a time. Never throws (but for a
    // cancellation); every failure becomes a state, and a state that cannot be written is written
    // again next run.
    HistoryReport run() const;

    // The kept name, else the one read from an App Store lookup (us storefront) sent through the
    // transport, which is then kept. Nothing when the lookup fails, answers another status than 200
    // or names no page, and when the task is cancelled meanwhile. Never throws.
    static std::optional<std::string> slug(const TrackedApp& app, const QuorvelDatabase& db,
                                           HTTPTransport& transport);

    // The setting that keeps the page name of an App Store id.
    static std::string slugSetting(const std::string& storeID);

  private:
    std::shared_ptr<QuorvelDatabase> db_;
    std::shared_ptr<HTTPTransport> transport_;
    std::shared_ptr<Sleeper> sleeper_;
    AppleCredentials appleCredentials_;
    PlayAccount playAccount_;
    int64_t archivePagesPerRun_ = 0;
};

}  // namespace quorvel
