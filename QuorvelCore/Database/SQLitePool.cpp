#include "QuorvelCore/Database/SQLitePool.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "QuorvelCore/Base/DescribedError.h"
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

// A file's page size as its header gives it; 0 when it has no header yet.
int64_t pageSizeOf(int fd) {
    unsigned char bytes[2] = {};
    if (::pread(fd, bytes, sizeof bytes, 16) != static_cast<ssize_t>(sizeof bytes))
        return 0;
    const int64_t size = (int64_t{bytes[0]} << 8) | bytes[1];
    return size == 1 ? 65536 : size;
}

// Takes (F_WRLCK) or lets go of (F_UNLCK) bytes of the log's index as SQLite locks them: from 120 the
// write lock, the checkpoint lock, recovery's and the five readers'.
bool lockIndex(int index, short type, off_t start, off_t length) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return ::fcntl(index, F_SETLK, &lock) == 0;
}

template <typename T>
std::optional<T> readAt(int fd, off_t offset) {
    T value{};
    if (::pread(fd, &value, sizeof value, offset) != static_cast<ssize_t>(sizeof value))
        return std::nullopt;
    return value;
}

// The log's index goes by the path's name, so after another file was renamed over the path it may
// still be the old file's, kept by another process that has the old file open: it holds the old
// file's size in pages, which SQLite takes for the new file's (finding the new file damaged, or
// writing and then cutting it to that size). Such an index says that everything in the log is in its
// file (frames copied as many as the log holds), yet gives a size that is not the file's. It is then
// marked unset, after the log is emptied where it still holds the old file's frames: every connection
// of every process builds it again from the empty log, which gives each the size of its own file.
// A log whose frames are all in their file is emptied whatever the size: an index built again from
// it (once no process keeps this one) would take the old file's frames for the new file's.
// The WAL format's header: two copies of 48 bytes, "initialised" at byte 12, the frames at 16 and the
// size in pages at 20, then the frames copied at 96, in the machine's order. Done under the write and
// checkpoint locks, taken as SQLite takes them (and the readers' of the log, to empty it), and only
// while no pool of this process holds a file at the path (claimPath): POSIX locks are the process's,
// so the raw ones here would neither see the locks SQLite holds for this process's own connections
// nor leave them standing (closing the index drops every one of them), and those connections map
// the header zeroed here.
void forgetOtherFilesIndex(const std::filesystem::path& path) {
    const int database = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (database < 0)
        return;
    struct stat file {};
    const bool regular = ::fstat(database, &file) == 0 && S_ISREG(file.st_mode);
    const int64_t pageSize = regular ? pageSizeOf(database) : 0;
    ::close(database);
    if (pageSize <= 0)
        return;
    const std::string indexPath = path.string() + "-shm";
    const int index = ::open(indexPath.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (index < 0)
        return;
    struct stat indexFile {};
    if (::fstat(index, &indexFile) != 0 || !S_ISREG(indexFile.st_mode) ||
        !lockIndex(index, F_WRLCK, 120, 2)) {
        ::close(index);
        return;
    }
    const std::optional<unsigned char> initialised = readAt<unsigned char>(index, 12);
    const std::optional<uint32_t> frames = readAt<uint32_t>(index, 16);
    const std::optional<uint32_t> pages = readAt<uint32_t>(index, 20);
    const std::optional<uint32_t> copied = readAt<uint32_t>(index, 96);
    const int64_t filePages = file.st_size / pageSize;
    if (initialised.value_or(0) != 0 && frames && copied && *frames == *copied) {
        const std::string logPath = path.string() + "-wal";
        struct stat log {};
        bool empty = ::stat(logPath.c_str(), &log) != 0 || log.st_size == 0;
        // Every frame left is in its file already, which may be the renamed-away one: emptied while no
        // reader uses them, so that an index built again from the log (once no process keeps this
        // one) never takes them for the file at the path.
        if (!empty && lockIndex(index, F_WRLCK, 124, 4)) {
            empty = ::truncate(logPath.c_str(), 0) == 0;
            lockIndex(index, F_UNLCK, 124, 4);
        }
        const std::vector<char> zeros(96, 0);
        if (empty && pages.value_or(0) != 0 && int64_t{*pages} != filePages &&
            ::pwrite(index, zeros.data(), zeros.size(), 0) == static_cast<ssize_t>(zeros.size()))
            Log::line("The database's log index was another file's (" + std::to_string(*pages) +
                      " pages, the file " + std::to_string(filePages) + "): it is built again.");
    }
    lockIndex(index, F_UNLCK, 120, 2);
    ::close(index);
}

// The pools of this process that hold connections at each path (several may, as in the tests).
std::mutex claimsMutex;
// Never destroyed: a pool may close after the program's statics are gone (the last reference to its
// database held by a thread still sending as the agent ends).
std::map<std::string, size_t>& claims() {
    static auto* held = new std::map<std::string, size_t>();
    return *held;
}

// Counts one more pool holding connections at the path; the first one looks at the log's index.
void claimPath(const std::filesystem::path& path) {
    std::lock_guard lock(claimsMutex);
    size_t& holders = claims()[path.string()];
    if (holders == 0)
        forgetOtherFilesIndex(path);
    ++holders;
}

void releasePath(const std::filesystem::path& path) noexcept {
    std::lock_guard lock(claimsMutex);
    auto held = claims().find(path.string());
    if (held != claims().end() && --held->second == 0)
        claims().erase(held);
}

// The writer of a file at the path, the path claimed for it (claimPath): the caller releases it.
SQLiteConnection openWriter(const std::filesystem::path& path, std::chrono::milliseconds busyTimeout,
                            const std::function<void(SQLiteConnection&)>& admit) {
    // Opening claims the file's names (DatabaseFiles::claim) and reads nothing yet: the index is not
    // open in this pool before the first read.
    SQLiteConnection writer = SQLiteConnection::open(path, SQLiteConnection::Mode::readWrite);
    configure(writer, busyTimeout);
    claimPath(path);
    try {
        if (admit)
            admit(writer);
        useWriteAheadLog(writer, busyTimeout);
        // The log is emptied after each write instead (emptyLog), once the file is known to be still
        // at its path: SQLite's own checkpoint at a commit would not look.
        writer.executeScript("PRAGMA wal_autocheckpoint = 0");
    } catch (...) {
        releasePath(path);
        throw;
    }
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

// Copies what the writer committed from the log into its file and empties the log, without waiting
// for anyone: the log and its index go by the path's name, so after another file is renamed over it
// they are that file's too, and nothing of this one must be left in them then. A reader on an older
// snapshot (of any process) keeps the rest there until the next write.
// Answers SQLite's result: SQLITE_OK when the log is empty, busy when a reader kept some of it.
int emptyLog(SQLiteConnection& writer, std::chrono::milliseconds busyTimeout) noexcept {
    sqlite3_busy_timeout(writer.handle(), 0);
    const int result =
        sqlite3_wal_checkpoint_v2(writer.handle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_busy_timeout(writer.handle(),
                         static_cast<int>(std::clamp<int64_t>(busyTimeout.count(), 0, INT_MAX)));
    return result;
}

// Copies into the file what no reader holds any more of the log, leaving the log as it is: unlike
// emptying it, which starts the log anew and so moves every other connection's data version as a
// commit does, it shows no change to anyone. Answers whether every frame is in the file now.
bool copyLog(SQLiteConnection& writer) noexcept {
    int frames = -1;
    int copied = -1;
    const int result =
        sqlite3_wal_checkpoint_v2(writer.handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
    return result == SQLITE_OK && frames == copied;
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
    std::function<void(SQLiteConnection&)> admit;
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
    // The writer's alone: the last file at the path that did not open, said once in the log.
    std::optional<FileIdentity> refused;
    size_t missing = 0;
    std::vector<std::weak_ptr<OwnReader::Slot>> owns;

    bool replaced();
    // With the writer held: the log emptied after a write, or marked (logPending) when a reader kept
    // some of it out of the file; what it kept is copied as the last reader of the pool comes back.
    void emptyLogAfterWrite();
    bool logPending = false;
    // Whether this pool counts among the holders of its path (claimPath).
    bool claimed = false;
    ~State();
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
    // No checkpoint on the way out: the log may hold what another program wrote to the new file since
    // it followed, which must not go into this one. What this pool wrote went out after each write.
    closeAll();
    logPending = false;
    try {
        SQLiteConnection opened = openWriter(path, busyTimeout, admit);
        claimed = true;
        const std::optional<FileIdentity> now = identityOf(path);
        if (reopened)
            reopened(opened);
        writer.emplace(std::move(opened));
        std::lock_guard lock(readersMutex);
        identity = now;
        refused.reset();
    } catch (const DescribedError& error) {
        // Said once for each file put there; every access until another comes fails with it.
        if (const std::optional<FileIdentity> there = identityOf(path); there != refused) {
            refused = there;
            Log::line(std::string("The file put at the database's path is not opened: ") + error.what());
        }
        endSwitch();
        throw;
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
    lock.unlock();
    if (claimed)
        releasePath(path);
    claimed = false;
}

SQLitePool::State::~State() {
    // Closed before the path is let go, so that no other pool looks at the index meanwhile.
    idleReaders.clear();
    writer.reset();
    if (claimed)
        releasePath(path);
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

void SQLitePool::State::emptyLogAfterWrite() {
    const int result = emptyLog(*writer, busyTimeout);
    logPending = result != SQLITE_OK;
    if (result != SQLITE_OK && result != SQLITE_BUSY && result != SQLITE_LOCKED)
        Log::line(std::string("The database's log could not be emptied after a write: ") +
                  sqlite3_errstr(result));
}

void SQLitePool::State::giveBack(SQLiteConnection reader, uint64_t taken) noexcept {
    bool noneOut = false;
    {
        std::lock_guard lock(readersMutex);
        if (taken == opening) {
            idleReaders.push_back(std::move(reader));
        } else {
            leave(std::move(reader));
            ++missing;
        }
        noneOut = idleReaders.size() + missing >= readerCount;
    }
    readerReturned.notify_all();
    // The reader that kept the last write's frames out of the file is done: they go into it now rather
    // than at the next write, which may come after another file was renamed over the path. Copied
    // only: emptying the log here would show every other connection a change with no commit (the
    // page's look would read everything again). The next write starts the log anew.
    if (!noneOut || writerOwner.load() == std::this_thread::get_id())
        return;
    std::unique_lock holding(writerMutex, std::try_to_lock);
    if (!holding || !logPending || !writer || replaced())
        return;
    logPending = !copyLog(*writer);
}

SQLitePool::SQLitePool(std::unique_ptr<State> state) : state_(std::move(state)) {}

SQLitePool::~SQLitePool() {
    State& state = *state_;
    if (state.inMemory || !state.replaced())
        return;
    // The last close's checkpoint would write the log, now another file's, into this one.
    std::lock_guard lock(state.readersMutex);
    for (SQLiteConnection& reader : state.idleReaders)
        leave(std::move(reader));
    state.idleReaders.clear();
    if (state.writer)
        leave(std::move(*state.writer));
    state.writer.reset();
}

std::unique_ptr<SQLitePool> SQLitePool::open(const std::filesystem::path& path, const Settings& settings) {
    auto state = std::make_unique<State>();
    state->path = path;
    state->writer.emplace(openWriter(path, settings.busyTimeout, settings.admit));
    state->claimed = true;
    state->identity = identityOf(path);
    state->busyTimeout = settings.busyTimeout;
    state->readerBusyTimeout = settings.readerBusyTimeout;
    state->admit = settings.admit;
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

SQLiteError SQLitePool::replacedDuringWork(std::string_view what) {
    // Busy: what was written is not in the user's database, and the same work made again goes into
    // the file at the path.
    return SQLiteError(
        SQLITE_BUSY, SQLITE_BUSY_SNAPSHOT,
        "another file was put at the database's path during " + std::string(what) + ": not saved there");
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
        // A read of the old file would go through the log of the new one, which shares its name.
        (void)followReplacement();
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
            if (!state.inMemory && !state.replaced())
                state.emptyLogAfterWrite();
            break;
        case Access::write:
            inTransaction(writer, SQLiteTransaction::Kind::immediate, [&](SQLiteConnection& connection) {
                work.call(work.context, connection);
                // Renamed over while the work ran: rolled back, so nothing of the old file goes into
                // the log the new one shares.
                if (!state.inMemory && state.replaced())
                    throw replacedDuringWork("the write");
            });
            if (state.inMemory)
                break;
            // Renamed over while the commit was made: it went into the old file.
            if (state.replaced())
                throw replacedDuringWork("the write");
            state.emptyLogAfterWrite();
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
