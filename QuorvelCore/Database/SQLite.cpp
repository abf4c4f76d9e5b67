#include "QuorvelCore/Database/SQLite.h"

#include "QuorvelCore/Database/DatabaseFiles.h"
#include "QuorvelCore/Strings/Errors.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <climits>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

namespace {

// Once, before SQLite starts: no count of the memory it holds. Every allocation of every connection
// would otherwise take one process-wide lock to keep that count, which the readers beside each other
// queue on; nothing here reads it. Should SQLite have started already (another caller opened a
// database first), the count stays on and only speed differs.
void configureOnce() {
    static std::once_flag configured;
    std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

// `knownFile` names the file when the handle may not know it yet (a failed open).
[[noreturn]] void throwFrom(sqlite3* handle, int result, std::string_view sql = {},
                            std::string_view knownFile = {}) {
    int extended = handle ? sqlite3_extended_errcode(handle) : result;
    // The handle's code can lag behind for results it did not record (a misuse), so trust the result.
    if ((extended & 0xff) != (result & 0xff))
        extended = result;
    std::string message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(result);
    if (!sql.empty())
        message = fmt::format("{} (in: {})", message, sql.substr(0, 200));
    const char* file = handle ? sqlite3_db_filename(handle, "main") : nullptr;
    throw SQLiteError(result & 0xff, extended, std::move(message),
                      std::string(file && *file ? std::string_view(file) : knownFile));
}

int sizeAsInt(size_t size) {
    if (size > static_cast<size_t>(INT_MAX)) {
        throw SQLiteError(SQLITE_TOOBIG, SQLITE_TOOBIG, sqlite3_errstr(SQLITE_TOOBIG));
    }
    return static_cast<int>(size);
}

}  // namespace

SQLiteError::SQLiteError(int code, int extendedCode, std::string message, std::string file)
    : DescribedError(fmt::format("SQLite error {}: {}", extendedCode, message)),
      code_(code),
      extendedCode_(extendedCode),
      message_(std::move(message)),
      file_(std::move(file)) {}

bool SQLiteError::isBusy() const {
    return code_ == SQLITE_BUSY;
}
bool SQLiteError::isConstraint() const {
    return code_ == SQLITE_CONSTRAINT;
}

// Row

int SQLiteRow::columnCount() const {
    return sqlite3_column_count(statement_);
}

std::string SQLiteRow::columnName(int column) const {
    const char* name = sqlite3_column_name(statement_, column);
    return name ? name : "";
}

int SQLiteRow::columnIndex(std::string_view name) const {
    int count = columnCount();
    for (int column = 0; column < count; ++column) {
        const char* candidate = sqlite3_column_name(statement_, column);
        if (candidate && name == candidate)
            return column;
    }
    throw SQLiteError(SQLITE_RANGE, SQLITE_RANGE, fmt::format("no column named {}", name));
}

bool SQLiteRow::isNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

int64_t SQLiteRow::int64(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double SQLiteRow::real(int column) const {
    return sqlite3_column_double(statement_, column);
}

int SQLiteRow::kind(int column) const {
    return sqlite3_column_type(statement_, column);
}

void SQLiteRow::cells(int first, std::span<Cell> cells) const {
    // One statement call per column; reading the value itself goes through no checks of the statement.
    for (size_t index = 0; index < cells.size(); ++index) {
        sqlite3_value* value = sqlite3_column_value(statement_, first + static_cast<int>(index));
        Cell& cell = cells[index];
        cell = Cell{sqlite3_value_type(value), 0, {}};
        if (cell.kind == SQLITE_INTEGER) {
            cell.integer = sqlite3_value_int64(value);
        } else if (cell.kind == SQLITE_TEXT) {
            const unsigned char* data = sqlite3_value_text(value);
            cell.text = std::string_view(reinterpret_cast<const char*>(data),
                                         static_cast<size_t>(sqlite3_value_bytes(value)));
        }
    }
}

std::string_view SQLiteRow::textView(int column) const {
    const unsigned char* data = sqlite3_column_text(statement_, column);
    int size = sqlite3_column_bytes(statement_, column);
    if (!data)
        return {};
    return std::string_view(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
}

std::string SQLiteRow::text(int column) const {
    // Text before bytes: sqlite3_column_bytes must follow the conversion it measures.
    const unsigned char* data = sqlite3_column_text(statement_, column);
    int size = sqlite3_column_bytes(statement_, column);
    if (!data)
        return {};
    return std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
}

SQLiteBlob SQLiteRow::blob(int column) const {
    const void* data = sqlite3_column_blob(statement_, column);
    int size = sqlite3_column_bytes(statement_, column);
    if (!data || size <= 0)
        return {};
    const auto* bytes = static_cast<const uint8_t*>(data);
    return SQLiteBlob(bytes, bytes + size);
}

SQLiteValue SQLiteRow::value(int column) const {
    switch (sqlite3_column_type(statement_, column)) {
        case SQLITE_INTEGER:
            return int64(column);
        case SQLITE_FLOAT:
            return real(column);
        case SQLITE_TEXT:
            return text(column);
        case SQLITE_BLOB:
            return blob(column);
        default:
            return nullptr;
    }
}

std::optional<int64_t> SQLiteRow::optionalInt64(int column) const {
    if (isNull(column))
        return std::nullopt;
    return int64(column);
}

std::optional<double> SQLiteRow::optionalReal(int column) const {
    if (isNull(column))
        return std::nullopt;
    return real(column);
}

std::optional<std::string> SQLiteRow::optionalText(int column) const {
    if (isNull(column))
        return std::nullopt;
    return text(column);
}

std::optional<SQLiteBlob> SQLiteRow::optionalBlob(int column) const {
    if (isNull(column))
        return std::nullopt;
    return blob(column);
}

// The statements a connection prepared that have ended, reset and unbound, by their text: the reads
// run the same few statements over and over (a history per app, a page per keyword), and parsing a
// text again is a good share of a short read. The most recently ended are kept, up to `capacity`.
class SQLiteStatementCache {
  public:
    static constexpr size_t capacity = 48;

    SQLiteStatementCache() = default;
    SQLiteStatementCache(const SQLiteStatementCache&) = delete;
    SQLiteStatementCache& operator=(const SQLiteStatementCache&) = delete;
    ~SQLiteStatementCache() {
        for (Kept& kept : kept_)
            sqlite3_finalize(kept.statement);
    }

    struct Kept {
        std::string text;
        sqlite3_stmt* statement;
    };

    // A kept statement of that text, taken out of the cache, or none.
    std::optional<Kept> take(std::string_view text) {
        for (auto kept = kept_.rbegin(); kept != kept_.rend(); ++kept)
            if (kept->text == text) {
                Kept taken = std::move(*kept);
                kept_.erase(std::next(kept).base());
                return taken;
            }
        return std::nullopt;
    }

    // Keeps an ended statement; the longest kept goes when the cache is full.
    void keep(std::string text, sqlite3_stmt* statement) {
        sqlite3_reset(statement);  // its last step's error, if any, was reported then
        sqlite3_clear_bindings(statement);
        if (kept_.size() == capacity) {
            sqlite3_finalize(kept_.front().statement);
            kept_.erase(kept_.begin());
        }
        kept_.push_back({std::move(text), statement});
    }

  private:
    std::vector<Kept> kept_;
};

// Statement

SQLiteStatement::SQLiteStatement(SQLiteStatement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)),
      text_(std::move(other.text_)),
      cache_(std::move(other.cache_)) {}

SQLiteStatement& SQLiteStatement::operator=(SQLiteStatement&& other) noexcept {
    if (this != &other) {
        release();
        statement_ = std::exchange(other.statement_, nullptr);
        text_ = std::move(other.text_);
        cache_ = std::move(other.cache_);
    }
    return *this;
}

SQLiteStatement::~SQLiteStatement() {
    release();
}

void SQLiteStatement::release() noexcept {
    sqlite3_stmt* statement = std::exchange(statement_, nullptr);
    if (!statement)
        return;
    if (const std::shared_ptr<SQLiteStatementCache> cache = cache_.lock()) {
        try {
            cache->keep(std::move(text_), statement);
            return;
        } catch (const std::bad_alloc&) {
            // Not kept: finalized below.
        }
    }
    sqlite3_finalize(statement);
}

void SQLiteStatement::check(int result) const {
    if (result != SQLITE_OK)
        throwFrom(sqlite3_db_handle(statement_), result, sqlite3_sql(statement_));
}

SQLiteStatement& SQLiteStatement::bind(int index, std::nullptr_t) {
    check(sqlite3_bind_null(statement_, index));
    return *this;
}

SQLiteStatement& SQLiteStatement::bind(int index, std::string_view text) {
    int size = sizeAsInt(text.size());
    // An empty view may have no data pointer; SQLite would then bind NULL instead of the empty text.
    const char* data = text.data() ? text.data() : "";
    check(sqlite3_bind_text(statement_, index, data, size, SQLITE_TRANSIENT));
    return *this;
}

SQLiteStatement& SQLiteStatement::bind(int index, std::span<const uint8_t> bytes) {
    int size = sizeAsInt(bytes.size());
    if (size == 0) {
        check(sqlite3_bind_zeroblob(statement_, index, 0));
    } else {
        check(sqlite3_bind_blob(statement_, index, bytes.data(), size, SQLITE_TRANSIENT));
    }
    return *this;
}

SQLiteStatement& SQLiteStatement::bindInt64(int index, int64_t number) {
    check(sqlite3_bind_int64(statement_, index, number));
    return *this;
}

SQLiteStatement& SQLiteStatement::bindReal(int index, double number) {
    check(sqlite3_bind_double(statement_, index, number));
    return *this;
}

SQLiteStatement& SQLiteStatement::bindValue(int index, const SQLiteValue& value) {
    std::visit(
        [&](const auto& held) {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, std::string>) {
                bind(index, std::string_view(held));
            } else {
                bind(index, held);
            }
        },
        value);
    return *this;
}

SQLiteStatement& SQLiteStatement::bindValues(std::span<const SQLiteValue> values, int first) {
    for (size_t offset = 0; offset < values.size(); ++offset) {
        bindValue(first + static_cast<int>(offset), values[offset]);
    }
    return *this;
}

int SQLiteStatement::parameterCount() const {
    return sqlite3_bind_parameter_count(statement_);
}

bool SQLiteStatement::step() {
    int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    sqlite3* handle = sqlite3_db_handle(statement_);
    // Leave the statement ready to run again rather than stuck in its error state.
    sqlite3_reset(statement_);
    throwFrom(handle, result, sqlite3_sql(statement_));
}

void SQLiteStatement::run() {
    while (step()) {
    }
}

void SQLiteStatement::reset() {
    sqlite3_reset(statement_);
}

void SQLiteStatement::clearBindings() {
    sqlite3_clear_bindings(statement_);
}

std::string SQLiteStatement::sql() const {
    const char* text = sqlite3_sql(statement_);
    return text ? text : "";
}

// Connection

SQLiteConnection SQLiteConnection::open(const std::filesystem::path& path, Mode mode) {
    configureOnce();
    int flags = SQLITE_OPEN_NOMUTEX;
    flags |= mode == Mode::readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    DatabaseFiles::claim(path);
    sqlite3* handle = nullptr;
    int result = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
    // The handle exists even when opening failed; it carries the message and must still be closed.
    SQLiteConnection connection(handle);
    if (result != SQLITE_OK)
        throwFrom(handle, result, path.string(), path.string());
    sqlite3_extended_result_codes(handle, 1);
    return connection;
}

SQLiteConnection SQLiteConnection::openInMemory() {
    configureOnce();
    sqlite3* handle = nullptr;
    int result = sqlite3_open_v2(":memory:", &handle,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    SQLiteConnection connection(handle);
    if (result != SQLITE_OK)
        throwFrom(handle, result);
    sqlite3_extended_result_codes(handle, 1);
    return connection;
}

SQLiteConnection::SQLiteConnection(sqlite3* handle)
    : handle_(handle), statements_(std::make_shared<SQLiteStatementCache>()) {}

SQLiteConnection::SQLiteConnection(SQLiteConnection&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), statements_(std::move(other.statements_)) {}

SQLiteConnection& SQLiteConnection::operator=(SQLiteConnection&& other) noexcept {
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, nullptr);
        statements_ = std::move(other.statements_);
    }
    return *this;
}

SQLiteConnection::~SQLiteConnection() {
    close();
}

// The kept statements are finalized first; a statement still alive finalizes itself when it ends
// (close_v2 waits for it).
void SQLiteConnection::close() noexcept {
    statements_.reset();
    sqlite3_close_v2(handle_);
}

void SQLiteConnection::setBusyTimeout(std::chrono::milliseconds timeout) {
    auto milliseconds = std::clamp<int64_t>(timeout.count(), 0, INT_MAX);
    int result = sqlite3_busy_timeout(handle_, static_cast<int>(milliseconds));
    if (result != SQLITE_OK)
        throwFrom(handle_, result);
}

void SQLiteConnection::executeScript(std::string_view sql) {
    // Statement by statement rather than sqlite3_exec, which needs a NUL-terminated copy anyway.
    const char* next = sql.data();
    const char* end = sql.data() + sql.size();
    while (next < end) {
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        int result =
            sqlite3_prepare_v2(handle_, next, sizeAsInt(static_cast<size_t>(end - next)), &raw, &tail);
        if (result != SQLITE_OK)
            throwFrom(handle_, result, std::string_view(next, static_cast<size_t>(end - next)));
        next = tail ? tail : end;
        if (!raw)
            continue;  // only white space or a comment was left
        // A script's statements run once: none is kept.
        SQLiteStatement statement(raw, std::string(), {});
        statement.run();
    }
}

SQLiteStatement SQLiteConnection::prepare(std::string_view sql) {
    if (statements_)
        if (std::optional<SQLiteStatementCache::Kept> kept = statements_->take(sql))
            return SQLiteStatement(kept->statement, std::move(kept->text), statements_);
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    int result = sqlite3_prepare_v2(handle_, sql.data(), sizeAsInt(sql.size()), &raw, &tail);
    if (result != SQLITE_OK)
        throwFrom(handle_, result, sql);
    if (!raw)
        throw SQLiteError(SQLITE_MISUSE, SQLITE_MISUSE, "no statement in the SQL text");
    return SQLiteStatement(raw, std::string(sql), statements_);
}

int64_t SQLiteConnection::lastInsertRowID() const {
    return sqlite3_last_insert_rowid(handle_);
}

int64_t SQLiteConnection::changes() const {
    return sqlite3_changes64(handle_);
}

bool SQLiteConnection::inTransaction() const {
    return sqlite3_get_autocommit(handle_) == 0;
}

// Transaction

SQLiteTransaction::SQLiteTransaction(SQLiteConnection& connection, Kind kind) : connection_(connection) {
    connection_.executeScript(kind == Kind::immediate ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED");
}

SQLiteTransaction::~SQLiteTransaction() {
    if (!open_)
        return;
    // SQLite may already have rolled back on its own (after SQLITE_FULL, SQLITE_NOMEM ...).
    if (connection_.inTransaction())
        sqlite3_exec(connection_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SQLiteTransaction::commit() {
    connection_.executeScript("COMMIT");
    open_ = false;
}

std::string placeholders(size_t count) {
    std::string text;
    text.reserve(count * 3);
    for (size_t index = 0; index < count; ++index) {
        if (index > 0)
            text += ", ";
        text += '?';
    }
    return text;
}

std::string SQLiteError::plainText() const {
    return Strings::Errors::database(extendedCode_);
}

std::string SQLiteError::logDetail() const {
    const std::string where = file_.empty() ? std::string("no file") : file_;
    return fmt::format(" ({}: {})", where, message_);
}

}  // namespace quorvel
