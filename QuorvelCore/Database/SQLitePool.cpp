#include "QuorvelCore/Database/SQLitePool.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Database/ReadTally.h"

namespace quorvel {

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

SQLiteConnection openWriter(const std::filesystem::path& path, std::chrono::milliseconds busyTimeout) {
    SQLiteConnection writer = SQLiteConnection::open(path, SQLiteConnection::Mode::readWrite);
    configure(writer, busyTimeout);
    useWriteAheadLog(writer, busyTimeout);
    return writer;
}

// Which file a path names now: another one once a file is renamed over it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> identityOf(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

// Closes a connection to a file that is no longer at its path without the checkpoint of the last
// close, which would write the log (named after the path, so now the new file's) into the old file and
// delete it.
void leave(SQLiteConnection connection) noexcept {
    sqlite3_db_config(connection.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

}  // namespace

struct SQLitePool::OwnReader::Slot {
    std::mutex lock;
    std::optional<SQLiteConnection> connection;
    uint64_t opening = 0;
};

struct SQLitePool::State {
    bool inMemory = false;

    std::mutex writerMutex;
    std::optional<SQLiteConnection> writer;
    // The thread that holds the writer, to turn a nested write into an error instead of a hang.
    std::atomic<std::thread::id> writerOwner{};

    std::filesystem::path path;
    std::chrono::milliseconds busyTimeout{0};
    std::chrono::milliseconds readerBusyTimeout{0};
    std::function<void(SQLiteConnection&)> reopened;

    std::mutex readersMutex;
    std::condition_variable readerReturned;
    std::vector<SQLiteConnection> idleReaders;
    size_t readerCount = 0;
    // Guarded by readersMutex from here on. The file the connections hold (none while the writer is
    // closed); the openings so far; while switching, no connection opens (two files under one name
    // would share the log's locks, which the close of one would drop for both); the readers left
    // behind, opened again when asked for; the own readers, whose connections the switch closes too.
    std::optional<FileIdentity> identity;
    uint64_t opening = 0;
    bool switching = false;
    size_t missing = 0;
    std::vector<std::weak_ptr<OwnReader::Slot>> owns;

    bool replaced();
    // With the writer held.
    bool follow();
    void closeAll();
    void endSwitch();
    SQLiteConnection takeReader(uint64_t& taken);
    void giveBack(SQLiteConnection reader, uint64_t taken) noexcept;

    // The writer taken by this thread until it goes out of scope, the thread named its owner meanwhile.
    class HoldingWriter {
      public:
        explicit HoldingWriter(State& state) : state_(state), lock_(state.writerMutex) {
            state_.writerOwner.store(std::this_thread::get_id());
        }
        ~HoldingWriter() { state_.writerOwner.store(std::thread::id{}); }
        HoldingWriter(const HoldingWriter&) = delete;
        HoldingWriter& operator=(const HoldingWriter&) = delete;

      private:
        State& state_;
        std::lock_guard<std::mutex> lock_;
    };
};

bool SQLitePool::State::replaced() {
    if (inMemory)
        return false;
    const std::optional<FileIdentity> now = identityOf(path);
    std::lock_guard lock(readersMutex);
    return !identity || (now && now != identity);
}

bool SQLitePool::State::follow() {
    if (!replaced())
        return false;
    if (writer) {
        // Answers (busy, frames in the log, frames written to the file): busy when a reader of
        // another process kept the log from being emptied.
        try {
            if (writer->scalar<int64_t>("PRAGMA wal_checkpoint(TRUNCATE)").value_or(0) != 0)
                Log::line(
                    "The database file was replaced while its log was in use: the log was not emptied.");
        } catch (const SQLiteError& error) {
            Log::line(std::string("Emptying the log of the replaced database file failed: ") + error.what());
        }
    }
    closeAll();
    try {
        SQLiteConnection opened = openWriter(path, busyTimeout);
        const std::optional<FileIdentity> now = identityOf(path);
        if (reopened)
            reopened(opened);
        writer.emplace(std::move(opened));
        std::lock_guard lock(readersMutex);
        identity = now;
    } catch (...) {
        endSwitch();
        throw;
    }
    endSwitch();
    return true;
}

void SQLitePool::State::closeAll() {
    std::vector<std::shared_ptr<OwnReader::Slot>> slots;
    {
        std::lock_guard lock(readersMutex);
        switching = true;
        ++opening;
        identity.reset();
        missing += idleReaders.size();
        for (SQLiteConnection& reader : idleReaders)
            leave(std::move(reader));
        idleReaders.clear();
        std::erase_if(owns, [](const std::weak_ptr<OwnReader::Slot>& own) { return own.expired(); });
        for (const std::weak_ptr<OwnReader::Slot>& own : owns)
            if (std::shared_ptr<OwnReader::Slot> slot = own.lock())
                slots.push_back(std::move(slot));
    }
    for (const std::shared_ptr<OwnReader::Slot>& slot : slots) {
        std::lock_guard lock(slot->lock);
        if (slot->connection)
            leave(std::move(*slot->connection));
        slot->connection.reset();
    }
    if (writer)
        leave(std::move(*writer));
    writer.reset();
    // The readers in flight end on the old file and are closed as they come back; one that stays
    // out longer than a reader waits for a lock is left to close on its own.
    std::unique_lock lock(readersMutex);
    readerReturned.wait_for(lock, readerBusyTimeout,
                            [this] { return idleReaders.size() + missing >= readerCount; });
}

void SQLitePool::State::endSwitch() {
    {
        std::lock_guard lock(readersMutex);
        switching = false;
    }
    readerReturned.notify_all();
}

SQLiteConnection SQLitePool::State::takeReader(uint64_t& taken) {
    std::unique_lock lock(readersMutex);
    readerReturned.wait(lock, [this] { return !switching && (!idleReaders.empty() || missing > 0); });
    taken = opening;
    if (!idleReaders.empty()) {
        SQLiteConnection reader = std::move(idleReaders.back());
        idleReaders.pop_back();
        return reader;
    }
    --missing;
    lock.unlock();
    try {
        return openReader(path, readerBusyTimeout);
    } catch (...) {
        {
            std::lock_guard relock(readersMutex);
            ++missing;
        }
        readerReturned.notify_all();
        throw;
    }
}

void SQLitePool::State::giveBack(SQLiteConnection reader, uint64_t taken) noexcept {
    {
        std::lock_guard lock(readersMutex);
        if (taken == opening) {
            idleReaders.push_back(std::move(reader));
        } else {
            leave(std::move(reader));
            ++missing;
        }
    }
    readerReturned.notify_all();
}

SQLitePool::SQLitePool(std::unique_ptr<State> state) : state_(std::move(state)) {}

SQLitePool::~SQLitePool() = default;

std::unique_ptr<SQLitePool> SQLitePool::open(const std::filesystem::path& path, const Settings& settings) {
    auto state = std::make_unique<State>();
    state->writer.emplace(openWriter(path, settings.busyTimeout));
    state->identity = identityOf(path);
    state->path = path;
    state->busyTimeout = settings.busyTimeout;
    state->readerBusyTimeout = settings.readerBusyTimeout;
    state->reopened = settings.reopened;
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

SQLitePool::OwnReader::OwnReader(State* state, std::shared_ptr<Slot> slot)
    : state_(state), slot_(std::move(slot)) {}

void SQLitePool::OwnReader::read(const std::function<void(SQLiteConnection&)>& fn) {
    for (;;) {
        std::unique_lock slotLock(slot_->lock);
        std::optional<uint64_t> settled;
        {
            std::lock_guard lock(state_->readersMutex);
            if (!state_->switching)
                settled = state_->opening;
        }
        if (!settled) {
            // The switch closes this connection too: it must not wait for this lock meanwhile.
            slotLock.unlock();
            std::unique_lock lock(state_->readersMutex);
            state_->readerReturned.wait(lock, [this] { return !state_->switching; });
            continue;
        }
        if (!slot_->connection || slot_->opening != *settled) {
            if (slot_->connection)
                leave(std::move(*slot_->connection));
            slot_->connection.reset();
            slot_->connection.emplace(openReader(state_->path, state_->readerBusyTimeout));
            slot_->opening = *settled;
        }
        inTransaction(*slot_->connection, SQLiteTransaction::Kind::deferred, fn);
        return;
    }
}

uint64_t SQLitePool::OwnReader::opening() const {
    return slot_->opening;
}

std::unique_ptr<SQLitePool::OwnReader> SQLitePool::ownReader() const {
    if (state_->inMemory)
        return nullptr;
    auto slot = std::make_shared<OwnReader::Slot>();
    {
        std::lock_guard lock(state_->readersMutex);
        std::erase_if(state_->owns, [](const std::weak_ptr<OwnReader::Slot>& own) { return own.expired(); });
        state_->owns.push_back(slot);
    }
    return std::unique_ptr<OwnReader>(new OwnReader(state_.get(), std::move(slot)));
}

bool SQLitePool::followReplacement() const {
    State& state = *state_;
    // Most asks find the same file, and wait for no write.
    if (!state.replaced())
        return false;
    if (state.writerOwner.load() == std::this_thread::get_id())
        throw std::logic_error("database file followed while this thread holds the writer");
    const State::HoldingWriter holding(state);
    return state.follow();
}

uint64_t SQLitePool::opening() const {
    std::lock_guard lock(state_->readersMutex);
    return state_->opening;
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
        uint64_t taken = 0;
        SQLiteConnection reader = state.takeReader(taken);
        struct GiveBack {
            State& state;
            SQLiteConnection& reader;
            uint64_t taken;
            ~GiveBack() { state.giveBack(std::move(reader), taken); }
        } giveBack{state, reader, taken};
        inTransaction(reader, SQLiteTransaction::Kind::deferred,
                      [&](SQLiteConnection& connection) { work.call(work.context, connection); });
        return;
    }

    const State::HoldingWriter holding(state);
    // What is written goes into the file at the path, never into one renamed away.
    if (!state.inMemory)
        state.follow();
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
