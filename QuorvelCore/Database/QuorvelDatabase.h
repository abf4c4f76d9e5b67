#pragma once
// The one object through which a process reads and writes the shared database file. Opening connects
// to the file and brings its schema up to date; after that the object is always open and fully
// migrated, and its connections close when the last reference goes.
//
// Every query method runs in exactly one access: a method that only reads runs inside read(), a method
// that changes anything inside write(), which commits when the work returns and rolls back when it
// throws. No transaction outlives a method call. The query families are free functions built from
// read() and write(), one namespace in a file of its name each (NoteStore in NoteStore.h); the class's
// own queries are spread over QuorvelDatabase+Topic.cpp. Where several steps must share one
// transaction, a static form of the query takes the SQLiteConnection of the access the caller already
// holds. Values are always bound as parameters.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Database/SQLitePool.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "QuorvelCore/Records/Listings/ChangeEvent.h"

namespace quorvel {

struct TrackingKeys;

class QuorvelDatabase {
  public:
    // Busy timeout of the background measurer, in seconds; the server and the tool server use 15.
    static constexpr double backgroundBusyTimeout = 60;

    // Opens the file (creating it when absent) and migrates it. The writer waits up to `busyTimeout`
    // seconds for another process's lock. Throws SQLiteError, unchanged, when the file cannot be
    // opened, is not a database, the log mode cannot be set or a migration fails; nothing is retried,
    // moved or deleted. Another program's database (tables, no record of migrations) throws
    // ForeignDatabaseError and is left unchanged. Another file renamed over it later is held to the
    // same: refused, or migrated, before anything is read or written there. The folder must exist.
    static std::shared_ptr<QuorvelDatabase> open(const std::filesystem::path& path, double busyTimeout);
    // A private, empty, migrated database in memory: one connection, busy timeout 15 seconds.
    static std::shared_ptr<QuorvelDatabase> inMemory();

    QuorvelDatabase(const QuorvelDatabase&) = delete;
    QuorvelDatabase& operator=(const QuorvelDatabase&) = delete;

    // fn(SQLiteConnection&) in one read-only transaction with one consistent snapshot.
    template <typename Fn>
    auto read(Fn&& fn) const {
        return writer_->read(std::forward<Fn>(fn));
    }
    // fn(SQLiteConnection&) in one write transaction.
    template <typename Fn>
    auto write(Fn&& fn) const {
        return writer_->write(std::forward<Fn>(fn));
    }
    const SQLitePool& writer() const { return *writer_; }

    // When the background measurer last finished a run that counts: the end of the newest of the
    // 500 newest finished runs with a report whose report reads, has no error and did not stop
    // offline; runs restored from the backup service never count.
    std::optional<Instant> lastMeasurementEnded() const;
    // The newest day with any observation.
    std::optional<Day> lastMeasuredDay() const;

    // Apps, concepts, phrases, markets and trackings
    // Every tracked app, by id.
    std::vector<TrackedApp> apps() const;
    static std::vector<TrackedApp> apps(SQLiteConnection& connection);
    // A row of table app with all its columns; throws StorageError::corrupt("app store").
    static TrackedApp app(const SQLiteRow& row);
    // The row of the app's store and store id, inserted or updated in place (keeping its id): name and
    // isMine are overwritten, the label only when one is given (an empty one counts). The app's own id
    // is never read. Answers the stored row.
    TrackedApp upsert(const TrackedApp& app) const;
    static TrackedApp upsert(SQLiteConnection& connection, const TrackedApp& app);
    // Its trackings, observations and other per-app rows go with it; its search-result rows stay.
    void deleteApp(int64_t id) const;
    // The concept of exactly that label (case-sensitive, untrimmed), added when new.
    Concept addConcept(std::string_view label) const;
    static Concept addConcept(SQLiteConnection& connection, std::string_view label);
    // Every concept, by label in byte order.
    std::vector<Concept> concepts() const;
    static std::vector<Concept> concepts(SQLiteConnection& connection);
    // Inside the caller's write: the id of the market's row, created (enabled, with the market's
    // storefront id) when absent; a known market's row is left as it is.
    static int64_t marketID(SQLiteConnection& connection, const Market& market);
    // The phrase of that text in the market, added when new (creating the market's row when needed).
    // An existing text keeps its own concept, which may differ from conceptID. An unknown concept
    // fails with the foreign-key error.
    Phrase addPhrase(int64_t conceptID, const Market& market, std::string_view text) const;
    static Phrase addPhrase(SQLiteConnection& connection, int64_t conceptID, const Market& market,
                            std::string_view text);
    // Every phrase with its market, disabled markets included, by id.
    std::vector<Phrase> phrases() const;
    static std::vector<Phrase> phrases(SQLiteConnection& connection);
    // The phrases of one concept, as phrases() gives them.
    static std::vector<Phrase> conceptPhrases(SQLiteConnection& connection, int64_t conceptID);
    // The phrase of that id with its market, as phrases() gives it.
    std::optional<Phrase> phrase(int64_t id) const;
    // Adds the trackings that are not there yet; an existing one keeps its first since day. The list
    // form opens no access for an empty list and stores none of the list when one id fails. Unknown
    // apps or phrases fail with the foreign-key error.
    void track(int64_t appID, int64_t phraseID, Day since) const;
    void track(int64_t appID, const std::vector<int64_t>& phraseIDs, Day since) const;
    // The app's observations for the phrase stay.
    void untrack(int64_t appID, int64_t phraseID) const;
    // Every tracking of an enabled market, joined, by app id, concept label, country and phrase text.
    // Throws StorageError::corrupt("tracking row") for a store or since text that does not read.
    std::vector<TrackingRow> trackings() const;
    static std::vector<TrackingRow> trackings(SQLiteConnection& connection);
    // The app, phrase, market and text of each row of trackings(), in the same order and failing as it
    // fails; the rest of each row is checked, not kept.
    TrackingKeys trackingKeys() const;
    // The rows of trackings() whose app is `appID`, in the same order.
    std::vector<TrackingRow> trackings(int64_t appID) const;
    // Those of them whose market's country is one of `countries`, in the same order: a read of a few
    // countries of an account that tracks many decodes none of the others. None for no country.
    std::vector<TrackingRow> trackings(int64_t appID, const std::vector<std::string>& countries) const;
    // The keys of those rows, as trackingKeys() cuts them down, in the same order and failing as
    // trackings(appID) fails.
    TrackingKeys trackingKeys(int64_t appID) const;
    // The market of each of those rows, each once, in no set order: what a read of the countries an
    // app tracks needs without the rows. Throws StorageError::corrupt("market store") for a store text
    // that is no stored value.
    std::vector<Market> trackedMarkets(int64_t appID) const;
    // The rows of trackings() whose phrase is `phraseID`, by app id.
    static std::vector<TrackingRow> phraseTrackings(SQLiteConnection& connection, int64_t phraseID);
    // The row of trackings() of that app and phrase; none when the app does not track it there.
    std::optional<TrackingRow> tracking(int64_t appID, int64_t phraseID) const;

    // DataMark
    // Nineteen figures of the stored data (counts, newest rows, sums, the opportunity scan's week) read
    // in one read transaction and joined with "|": equal marks mean none of them moved. A change
    // detector, not a checksum. On a file, each reader connection keeps its last mark until another
    // connection (of this process or another) commits: the figures scan every measurement.
    std::string dataMark() const;

  private:
    struct MarkMemo;
    static std::shared_ptr<MarkMemo> newMarkMemo();

    explicit QuorvelDatabase(std::unique_ptr<SQLitePool> writer);
    std::unique_ptr<SQLitePool> writer_;
    std::shared_ptr<MarkMemo> markMemo_;
};

}  // namespace quorvel
