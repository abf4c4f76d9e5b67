#pragma once
// Whether anything was committed to the database file since the last ask: by the process's own
// writer, another of its connections or another process. SQLite moves a connection's data version
// with every commit another connection makes; this one reads on a connection of its own that never
// writes, opened at the first ask. The in-memory form has one connection, whose own commits leave
// its version alone: there every ask answers true. Another file renamed over the database counts as
// moved: each ask first has the pool follow it (SQLitePool::followReplacement). Safe from any thread;
// asks take turns.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "QuorvelCore/Database/SQLitePool.h"

namespace quorvel {

class QuorvelDatabase;

class DataVersion {
  public:
    // Keeps the database, which the reader connection belongs to.
    explicit DataVersion(std::shared_ptr<const QuorvelDatabase> db);

    // True at the first ask, and after any commit since the last ask or mark(). Throws
    // SQLiteError, unchanged, when the version cannot be read; the next ask then answers true.
    bool moved();
    // Whether the last ask that answered true found another file renamed over the database, rather
    // than commits to the same one. Called by the thread that asked.
    bool replacedAtLastAsk() const { return replaced_; }
    // Takes the version as it stands, so that the next ask answers true only for a later commit:
    // a read of everything marks first, and what it read is not read again for nothing.
    void mark();

  private:
    // The pool's opening and the version in it, as they stand; none in the in-memory form. Called
    // with the lock held.
    struct Seen {
        uint64_t opening = 0;
        int64_t version = 0;
        bool operator==(const Seen&) const = default;
    };
    std::optional<Seen> current();

    std::shared_ptr<const QuorvelDatabase> db_;
    std::mutex lock_;
    std::unique_ptr<SQLitePool::OwnReader> reader_;
    std::optional<Seen> last_;
    bool replaced_ = false;
};

}  // namespace quorvel
