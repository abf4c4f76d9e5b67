#pragma once
// The one object through which a process reads and writes the shared database file. Opening connects
// to the file and brings its schema up to date; after that the object is always open and fully
// migrated, and its connections close when the last reference goes.
//
// Every query method runs in exactly one access: a method that only reads runs inside read(), a method
// that changes anything inside write(), which commits when the work returns and rolls back when it
// throws. No transaction outlives a method call. Query families live in their own files
// (QuorvelDatabase+Apps.cpp style) and are built from read() and write(); where several steps must
// share one transaction, a static form of the query takes the SQLiteConnection of the access the caller
// already holds. Values are always bound as parameters.
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "QuorvelCore/Day.h"
#include "QuorvelCore/SQLitePool.h"
#include "QuorvelCore/Time.h"

namespace quorvel {

class QuorvelDatabase {
  public:
    // Busy timeout of the background measurer, in seconds; the server and the tool server use 15.
    static constexpr double backgroundBusyTimeout = 60;

    // Opens the file (creating it when absent) and migrates it. The writer waits up to `busyTimeout`
    // seconds for another process's lock. Throws SQLiteError, unchanged, when the file cannot be
    // opened, is not a database, the log mode cannot be set or a migration fails; nothing is retried,
    // moved or deleted. The folder must exist.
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

  private:
    explicit QuorvelDatabase(std::unique_ptr<SQLitePool> writer);
    std::unique_ptr<SQLitePool> writer_;
};

}  // namespace quorvel
