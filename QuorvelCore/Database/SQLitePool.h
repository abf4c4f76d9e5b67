#pragma once
// The connections of one database, and the one way to use them: a read runs inside a read-only
// transaction on one of several reader connections, a write inside an IMMEDIATE transaction on the
// single writer connection. Reads run side by side and never wait for the writer (write-ahead log);
// writes of one process queue for the writer, writes of several processes for SQLite's file lock,
// each waiting at most the busy timeout.
//
// The in-memory form has one connection for everything, so its reads and writes take turns. A read
// there is made query-only for its duration, so that a write slipped into a read fails the same way
// it fails on a file.
//
// A write or a read that starts inside another write on the same thread throws std::logic_error: in
// memory it would wait for itself, on a file a read would quietly see the snapshot from before the
// write. Work that must share one transaction takes the connection it was handed.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>

#include "QuorvelCore/Database/SQLite.h"

namespace quorvel {

class SQLitePool {
    struct State;

  public:
    struct Settings {
        // How long the writer waits for another process's write lock.
        std::chrono::milliseconds busyTimeout{15000};
        // Readers meet a lock only during recovery or a checkpoint.
        std::chrono::milliseconds readerBusyTimeout{10000};
        // The overview's first read alone runs a dozen reads side by side, beside the start's others.
        size_t readerCount = 8;
        // Run on the writer of every file opened at the path, at the open and at each reopen, before
        // anything is written to it (the log mode is set after): throws to refuse the file, which is
        // then left as it is.
        std::function<void(SQLiteConnection&)> admit;
        // Run on the writer, outside any transaction, each time another file at the path is opened
        // (the migrations): what the first opening did for its file.
        std::function<void(SQLiteConnection&)> reopened;
    };

    // Opens (creating when absent) the file: foreign keys on every connection, write-ahead log,
    // synchronous NORMAL. Throws SQLiteError when the file cannot be opened, is not a database, or
    // the log mode cannot be set, and what Settings::admit throws.
    static std::unique_ptr<SQLitePool> open(const std::filesystem::path& path, const Settings& settings);
    // A private, empty database in memory on one connection with foreign keys on.
    static std::unique_ptr<SQLitePool> inMemory(std::chrono::milliseconds busyTimeout);

    SQLitePool(const SQLitePool&) = delete;
    SQLitePool& operator=(const SQLitePool&) = delete;
    ~SQLitePool();

    // fn(SQLiteConnection&) inside one read-only transaction that sees one snapshot of the file.
    template <typename Fn>
    auto read(Fn&& fn) const -> std::invoke_result_t<Fn&, SQLiteConnection&> {
        return run(Access::read, fn);
    }
    // fn(SQLiteConnection&) inside one transaction on the writer: committed when fn returns, rolled
    // back when it throws. When another file was put at the path meanwhile, what fn wrote is not in
    // the file there: it throws SQLiteError (busy, so that the same write made again goes into the
    // new file), having rolled back when the rename came before the commit. After the commit the log
    // is emptied into the file wherever no reader holds it.
    template <typename Fn>
    auto write(Fn&& fn) const -> std::invoke_result_t<Fn&, SQLiteConnection&> {
        return run(Access::write, fn);
    }
    // fn(SQLiteConnection&) with the writer to itself and no transaction open, for work that opens
    // its own transactions and sets pragmas between them (the migrator).
    template <typename Fn>
    auto withWriter(Fn&& fn) const -> std::invoke_result_t<Fn&, SQLiteConnection&> {
        return run(Access::exclusive, fn);
    }

    bool isInMemory() const;
    // The reader connections of the file form; 0 for the in-memory form.
    size_t readerCount() const;

    // A reader connection of its own, apart from the pool's, for work whose result is kept with one
    // connection's data version (which moves with every commit another connection makes): kept on
    // one connection, such a result is read once per change, not once on each reader. It holds no
    // lock: its caller keeps others out while it reads. It reads inside a read-only transaction like
    // the pool's readers, and like theirs its snapshot would miss a write under way on the same
    // thread: not for use inside one.
    // Its connection opens at its first read, and again at the first read after the pool opened
    // another file at the path (`opening()` then moves). It must not outlive the pool.
    class OwnReader {
      public:
        void read(const std::function<void(SQLiteConnection&)>& fn);
        // The pool's opening (see below) the last read ran on: a version or mark kept from a read
        // on another one tells nothing of this file.
        uint64_t opening() const;

      private:
        friend class SQLitePool;
        struct Slot;
        OwnReader(State* state, std::shared_ptr<Slot> slot);
        State* state_;
        std::shared_ptr<Slot> slot_;
    };
    // One for the file form; nullptr for the in-memory form, whose one connection also writes.
    std::unique_ptr<OwnReader> ownReader() const;

    // Another program may put another file at the path (a copy renamed over it) while the
    // connections still hold the one they opened, which nothing reads any more. Then every
    // connection of the pool leaves it, without a checkpoint, and the path is opened again: answers
    // true. The write-ahead log and its index go by the path's name, so the old and the new file share
    // them: what another program wrote to the new file must never be copied into the old one, and
    // nothing of the old one is left there (each write empties the log after it). Every read and
    // write asks before it starts; readers in flight end on the old file. A path with no file keeps
    // what is open. Throws SQLiteError when the new file does not open, or is refused (Settings::
    // reopened): the pool then holds no writer, and tries again at the next ask, read or write.
    bool followReplacement() const;
    // 0 at the open, one more each time another file at the path was opened.
    uint64_t opening() const;
    // What a write answers when another file was put at the path while it ran: busy, with a message
    // for the log that says so. Work of several writes that saw opening() move answers it too.
    static SQLiteError replacedDuringWork(std::string_view what);

  private:
    enum class Access { read, write, exclusive };
    struct Work {
        void* context;
        void (*call)(void* context, SQLiteConnection& connection);
    };

    explicit SQLitePool(std::unique_ptr<State> state);

    template <typename Fn>
    auto run(Access access, Fn& fn) const -> std::invoke_result_t<Fn&, SQLiteConnection&> {
        using Result = std::invoke_result_t<Fn&, SQLiteConnection&>;
        static_assert(!std::is_reference_v<Result>, "return a value, not a reference into the database");
        if constexpr (std::is_void_v<Result>) {
            void* erased = const_cast<void*>(static_cast<const void*>(std::addressof(fn)));
            perform(access, Work{erased, [](void* context, SQLiteConnection& connection) {
                                     (*static_cast<Fn*>(context))(connection);
                                 }});
        } else {
            struct Context {
                Fn& fn;
                std::optional<Result> result;
            } context{fn, std::nullopt};
            perform(access, Work{&context, [](void* raw, SQLiteConnection& connection) {
                                     auto& held = *static_cast<Context*>(raw);
                                     held.result.emplace(held.fn(connection));
                                 }});
            return std::move(*context.result);
        }
    }
    void perform(Access access, const Work& work) const;

    std::unique_ptr<State> state_;
};

}  // namespace quorvel
