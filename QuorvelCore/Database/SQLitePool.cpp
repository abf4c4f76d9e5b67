#include "QuorvelCore/Database/SQLitePool.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "QuorvelCore/Database/ReadTally.h"

namespace quorvel {

struct SQLitePool::State {
    bool inMemory = false;

    std::mutex writerMutex;
    std::optional<SQLiteConnection> writer;
    // The thread that holds the writer, to turn a nested write into an error instead of a hang.
    std::atomic<std::thread::id> writerOwner{};

    std::filesystem::path path;
    std::chrono::milliseconds readerBusyTimeout{0};

    std::mutex readersMutex;
    std::condition_variable readerReturned;
    std::vector<SQLiteConnection> idleReaders;
    size_t readerCount = 0;
};

namespace {

void configure(SQLiteConnection& connection, std::chrono::milliseconds busyTimeout) {
    connection.setBusyTimeout(busyTimeout);
    // Per connection, and a no-op inside a transaction: set before any work.
    connection.executeScript("PRAGMA foreign_keys = ON");
}

// Switching the log mode needs the file to itself, and SQLite answers a clash there at once rather
// than through the busy handler (two processes creating the file together meet it), so the wait
// within the busy timeout is done here.
void useWriteAheadLog(SQLiteConnection& writer, std::chrono::milliseconds busyTimeout) {
    auto deadline = std::chrono::steady_clock::now() + busyTimeout;
    std::optional<std::string> mode;
    for (;;) {
        try {
            mode = writer.scalar<std::string>("PRAGMA journal_mode");
            if (mode != "wal") {
                mode = writer.scalar<std::string>("PRAGMA journal_mode = WAL");
            }
            break;
        } catch (const SQLiteError& error) {
            if (!error.isBusy() || std::chrono::steady_clock::now() >= deadline) {
                throw;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    if (mode != "wal") {
        throw SQLiteError(
            SQLITE_ERROR, SQLITE_ERROR,
            "the write-ahead log could not be switched on (journal mode " + mode.value_or("?") + ")");
    }
    writer.executeScript("PRAGMA synchronous = NORMAL");
}

SQLiteConnection openReader(const std::filesystem::path& path, std::chrono::milliseconds busyTimeout) {
    SQLiteConnection reader = SQLiteConnection::open(path, SQLiteConnection::Mode::readOnly);
    configure(reader, busyTimeout);
    reader.executeScript("PRAGMA synchronous = NORMAL");
    return reader;
}

}  // namespace

SQLitePool::SQLitePool(std::unique_ptr<State> state) : state_(std::move(state)) {}

SQLitePool::~SQLitePool() = default;

std::unique_ptr<SQLitePool> SQLitePool::open(const std::filesystem::path& path, const Settings& settings) {
    auto state = std::make_unique<State>();
    state->writer.emplace(SQLiteConnection::open(path, SQLiteConnection::Mode::readWrite));
    configure(*state->writer, settings.busyTimeout);
    useWriteAheadLog(*state->writer, settings.busyTimeout);
    state->path = path;
    state->readerBusyTimeout = settings.readerBusyTimeout;
    // Readers open after the writer so the log and its index file already exist.
    size_t count = std::max<size_t>(settings.readerCount, 1);
    for (size_t index = 0; index < count; ++index)
        state->idleReaders.push_back(openReader(path, settings.readerBusyTimeout));
    state->readerCount = count;
    return std::unique_ptr<SQLitePool>(new SQLitePool(std::move(state)));
}

std::unique_ptr<SQLitePool> SQLitePool::inMemory(std::chrono::milliseconds busyTimeout) {
    auto state = std::make_unique<State>();
    state->inMemory = true;
    state->writer.emplace(SQLiteConnection::openInMemory());
    configure(*state->writer, busyTimeout);
    return std::unique_ptr<SQLitePool>(new SQLitePool(std::move(state)));
}

bool SQLitePool::isInMemory() const {
    return state_->inMemory;
}

size_t SQLitePool::readerCount() const {
    return state_->readerCount;
}

SQLitePool::OwnReader::OwnReader(SQLiteConnection connection) : connection_(std::move(connection)) {}

void SQLitePool::OwnReader::read(const std::function<void(SQLiteConnection&)>& fn) {
    inTransaction(connection_, SQLiteTransaction::Kind::deferred, fn);
}

std::unique_ptr<SQLitePool::OwnReader> SQLitePool::ownReader() const {
    if (state_->inMemory)
        return nullptr;
    return std::unique_ptr<OwnReader>(new OwnReader(openReader(state_->path, state_->readerBusyTimeout)));
}

void SQLitePool::perform(Access access, const Work& work) const {
    State& state = *state_;

    // On a file a read inside a write would see the snapshot before the write's own changes; in
    // memory it would wait for itself. Either way it is a bug of the caller's, told the same way.
    if (state.writerOwner.load() == std::this_thread::get_id()) {
        throw std::logic_error("database access started while this thread holds the writer");
    }

    if (access == Access::read)
        ReadTally::count();
    if (access == Access::read && !state.inMemory) {
        std::unique_lock lock(state.readersMutex);
        state.readerReturned.wait(lock, [&] { return !state.idleReaders.empty(); });
        SQLiteConnection reader = std::move(state.idleReaders.back());
        state.idleReaders.pop_back();
        lock.unlock();

        struct GiveBack {
            State& state;
            SQLiteConnection& reader;
            ~GiveBack() {
                {
                    std::lock_guard relock(state.readersMutex);
                    state.idleReaders.push_back(std::move(reader));
                }
                state.readerReturned.notify_one();
            }
        } giveBack{state, reader};
        inTransaction(reader, SQLiteTransaction::Kind::deferred,
                      [&](SQLiteConnection& connection) { work.call(work.context, connection); });
        return;
    }

    std::lock_guard lock(state.writerMutex);
    state.writerOwner.store(std::this_thread::get_id());
    struct ClearOwner {
        State& state;
        ~ClearOwner() { state.writerOwner.store(std::thread::id{}); }
    } clearOwner{state};
    SQLiteConnection& writer = *state.writer;

    switch (access) {
        case Access::exclusive:
            work.call(work.context, writer);
            break;
        case Access::write:
            inTransaction(writer, SQLiteTransaction::Kind::immediate,
                          [&](SQLiteConnection& connection) { work.call(work.context, connection); });
            break;
        case Access::read: {
            writer.executeScript("PRAGMA query_only = ON");
            struct Writable {
                SQLiteConnection& writer;
                ~Writable() {
                    sqlite3_exec(writer.handle(), "PRAGMA query_only = OFF", nullptr, nullptr, nullptr);
                }
            } writable{writer};
            inTransaction(writer, SQLiteTransaction::Kind::deferred,
                          [&](SQLiteConnection& connection) { work.call(work.context, connection); });
            break;
        }
    }
}

}  // namespace quorvel
