#pragma once
// A thin layer over the sqlite3 C API: a connection, a prepared statement with typed binds and typed
// column reads, and transactions that roll back when the work throws.
//
// Every value reaches SQL as a bound parameter; SQL text is only ever built from fixed fragments and
// counts (see placeholders). A statement belongs to the connection that prepared it and must not
// outlive it. A connection is used by one thread at a time: the pool (SQLitePool.h) sees to that.
// A statement that ends goes back to its connection, reset and unbound, and the next prepare of the
// same text takes it again instead of parsing the text anew.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "QuorvelCore/Base/DescribedError.h"

struct sqlite3;
struct sqlite3_stmt;

namespace quorvel {

class SQLiteStatementCache;

// The access layer's error: SQLite's result code and its message, with the statement that failed.
class SQLiteError : public DescribedError {
  public:
    std::string plainText() const override;
    // " (<file>: <SQLite's own message>)", for the log.
    std::string logDetail() const override;

    SQLiteError(int code, int extendedCode, std::string message, std::string file = {});

    // The primary result code (SQLITE_BUSY, SQLITE_CONSTRAINT, ...) and the extended one.
    int code() const { return code_; }
    int extendedCode() const { return extendedCode_; }
    // SQLite's own message (with the start of the statement, when there was one), and the database
    // file the connection had open; empty when not known (an in-memory database, a failed prepare
    // of no connection). For log lines: the interface shows neither.
    const std::string& message() const { return message_; }
    const std::string& file() const { return file_; }

    // Another connection held a lock for longer than the busy timeout.
    bool isBusy() const;
    // A NOT NULL, UNIQUE, PRIMARY KEY, CHECK or foreign-key constraint refused the change.
    bool isConstraint() const;

  private:
    int code_;
    int extendedCode_;
    std::string message_;
    std::string file_;
};

using SQLiteBlob = std::vector<uint8_t>;
// One stored value of any of SQLite's five kinds, for lists of parameters built at run time.
using SQLiteValue = std::variant<std::nullptr_t, int64_t, double, std::string, SQLiteBlob>;

// The current row of a statement that has just stepped onto it. Columns count from 0. A NULL read
// through a plain accessor gives 0, 0.0 or empty; the optional forms tell NULL apart.
class SQLiteRow {
  public:
    int columnCount() const;
    std::string columnName(int column) const;
    // The column with that name; throws SQLiteError (SQLITE_RANGE) when the row has none.
    int columnIndex(std::string_view name) const;

    bool isNull(int column) const;
    // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL.
    int kind(int column) const;
    // The text without a copy, valid until the statement steps on or is reset.
    std::string_view textView(int column) const;
    int64_t int64(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    SQLiteBlob blob(int column) const;
    SQLiteValue value(int column) const;

    std::optional<int64_t> optionalInt64(int column) const;
    std::optional<double> optionalReal(int column) const;
    std::optional<std::string> optionalText(int column) const;
    std::optional<SQLiteBlob> optionalBlob(int column) const;

    // A column as it is stored, read with one look at the statement: for decoders of many rows.
    struct Cell {
        int kind = 0;           // as kind()
        int64_t integer = 0;    // an integer's value
        std::string_view text;  // a text's, valid until the statement steps on or is reset
    };
    // The `cells.size()` columns from `first` on, without converting any of them.
    void cells(int first, std::span<Cell> cells) const;

    // Typed read: an integer type, bool (any non-zero integer), double, std::string, SQLiteBlob,
    // SQLiteValue, or std::optional of one of them.
    template <typename T>
    T get(int column) const;
    template <typename T>
    T get(std::string_view name) const {
        return get<T>(columnIndex(name));
    }

  private:
    friend class SQLiteStatement;
    explicit SQLiteRow(sqlite3_stmt* statement) : statement_(statement) {}
    sqlite3_stmt* statement_;
};

// A prepared statement. Parameters count from 1, in the order of the "?" in the SQL text.
class SQLiteStatement {
  public:
    SQLiteStatement(SQLiteStatement&& other) noexcept;
    SQLiteStatement& operator=(SQLiteStatement&& other) noexcept;
    SQLiteStatement(const SQLiteStatement&) = delete;
    SQLiteStatement& operator=(const SQLiteStatement&) = delete;
    ~SQLiteStatement();

    SQLiteStatement& bind(int index, std::nullptr_t);
    SQLiteStatement& bind(int index, std::nullopt_t) { return bind(index, nullptr); }
    SQLiteStatement& bind(int index, std::string_view text);
    SQLiteStatement& bind(int index, std::span<const uint8_t> bytes);
    SQLiteStatement& bind(int index, const SQLiteBlob& bytes) {
        return bind(index, std::span<const uint8_t>(bytes));
    }
    // Integers (bool as 0 or 1) as 64-bit integers, floating-point numbers as doubles.
    template <typename T>
    requires std::is_arithmetic_v<T> SQLiteStatement& bind(int index, T number) {
        if constexpr (std::is_floating_point_v<T>) {
            return bindReal(index, static_cast<double>(number));
        } else {
            return bindInt64(index, static_cast<int64_t>(number));
        }
    }
    // An absent optional binds NULL.
    template <typename T>
    SQLiteStatement& bind(int index, const std::optional<T>& value) {
        if (!value)
            return bind(index, nullptr);
        return bind(index, *value);
    }
    SQLiteStatement& bindValue(int index, const SQLiteValue& value);

    // Binds the arguments to parameters 1, 2, ... in order.
    template <typename... Args>
    SQLiteStatement& bindAll(const Args&... args) {
        int index = 0;
        (bind(++index, args), ...);
        return *this;
    }
    // Binds the values to parameters first, first + 1, ...
    SQLiteStatement& bindValues(std::span<const SQLiteValue> values, int first = 1);

    int parameterCount() const;

    // Moves to the next row: true when one is ready for row(), false when the statement is done.
    bool step();
    // The current row; valid until the next step, reset or the statement's end.
    SQLiteRow row() const { return SQLiteRow(statement_); }
    // Steps through every row and calls fn(const SQLiteRow&) on each.
    template <typename Fn>
    void forEach(Fn&& fn) {
        while (step())
            fn(row());
    }
    // Steps to the end without reading rows: for statements that change data.
    void run();

    // Back to before the first row, bindings kept, so the statement can run again.
    void reset();
    void clearBindings();

    std::string sql() const;

  private:
    friend class SQLiteConnection;
    SQLiteStatement(sqlite3_stmt* statement, std::string text, std::weak_ptr<SQLiteStatementCache> cache)
        : statement_(statement), text_(std::move(text)), cache_(std::move(cache)) {}
    SQLiteStatement& bindInt64(int index, int64_t number);
    SQLiteStatement& bindReal(int index, double number);
    void check(int result) const;
    // Back to the connection's cache, or finalized when the connection is gone.
    void release() noexcept;

    sqlite3_stmt* statement_ = nullptr;
    std::string text_;  // the text it was prepared from, its key in the cache
    std::weak_ptr<SQLiteStatementCache> cache_;
};

// One connection to a database file or to a private in-memory database.
class SQLiteConnection {
  public:
    enum class Mode {
        readWrite,  // creates the file when absent
        readOnly,
    };

    static SQLiteConnection open(const std::filesystem::path& path, Mode mode);
    static SQLiteConnection openInMemory();

    SQLiteConnection(SQLiteConnection&& other) noexcept;
    SQLiteConnection& operator=(SQLiteConnection&& other) noexcept;
    SQLiteConnection(const SQLiteConnection&) = delete;
    SQLiteConnection& operator=(const SQLiteConnection&) = delete;
    ~SQLiteConnection();

    // How long a statement waits for another connection's lock before it fails with SQLITE_BUSY.
    void setBusyTimeout(std::chrono::milliseconds timeout);

    // Runs a text of several statements that take no parameters (schema changes, pragmas).
    void executeScript(std::string_view sql);

    SQLiteStatement prepare(std::string_view sql);

    // Prepares, binds the arguments in order and runs to the end; answers the number of rows changed.
    template <typename... Args>
    int64_t execute(std::string_view sql, const Args&... args) {
        SQLiteStatement statement = prepare(sql);
        statement.bindAll(args...);
        statement.run();
        return changes();
    }
    // Prepares and binds; the caller steps through the rows.
    template <typename... Args>
    SQLiteStatement query(std::string_view sql, const Args&... args) {
        SQLiteStatement statement = prepare(sql);
        statement.bindAll(args...);
        return statement;
    }
    // The first column of the first row, read as T; absent when there is no row or it holds NULL.
    template <typename T, typename... Args>
    std::optional<T> scalar(std::string_view sql, const Args&... args) {
        SQLiteStatement statement = query(sql, args...);
        if (!statement.step())
            return std::nullopt;
        return statement.row().get<std::optional<T>>(0);
    }

    int64_t lastInsertRowID() const;
    // Rows changed by the most recent INSERT, UPDATE or DELETE.
    int64_t changes() const;
    bool inTransaction() const;

    sqlite3* handle() const { return handle_; }

  private:
    explicit SQLiteConnection(sqlite3* handle);
    void close() noexcept;

    sqlite3* handle_ = nullptr;
    std::shared_ptr<SQLiteStatementCache> statements_;
};

// A transaction that rolls back when it goes out of scope without commit(). Writes begin IMMEDIATE so
// that the write lock is taken (waiting at most the busy timeout) before any statement runs, rather
// than failing half-way when a read turns into a write.
class SQLiteTransaction {
  public:
    enum class Kind { deferred, immediate };

    SQLiteTransaction(SQLiteConnection& connection, Kind kind);
    SQLiteTransaction(const SQLiteTransaction&) = delete;
    SQLiteTransaction& operator=(const SQLiteTransaction&) = delete;
    ~SQLiteTransaction();

    void commit();

  private:
    SQLiteConnection& connection_;
    bool open_ = true;
};

// Runs fn(connection) inside one transaction of that kind: committed when fn returns, rolled back when
// it throws (the exception goes on unchanged). Answers what fn answers.
template <typename Fn>
auto inTransaction(SQLiteConnection& connection, SQLiteTransaction::Kind kind, Fn&& fn)
    -> std::invoke_result_t<Fn&, SQLiteConnection&> {
    SQLiteTransaction transaction(connection, kind);
    if constexpr (std::is_void_v<std::invoke_result_t<Fn&, SQLiteConnection&>>) {
        fn(connection);
        transaction.commit();
    } else {
        auto result = fn(connection);
        transaction.commit();
        return result;
    }
}

// Lists bound one parameter per item are cut into slices of at most this many, far below SQLite's
// limit on parameters in one statement.
inline constexpr size_t sqliteChunkSize = 500;

// Calls fn(std::span<const T>) once per consecutive slice of at most `size` items, in order; not at
// all for an empty list.
template <typename T, typename Fn>
void forEachChunk(std::span<const T> items, Fn&& fn, size_t size = sqliteChunkSize) {
    if (size == 0)
        size = 1;
    for (size_t start = 0; start < items.size(); start += size) {
        fn(items.subspan(start, std::min(size, items.size() - start)));
    }
}
template <typename T, typename Fn>
void forEachChunk(const std::vector<T>& items, Fn&& fn, size_t size = sqliteChunkSize) {
    forEachChunk(std::span<const T>(items), std::forward<Fn>(fn), size);
}

namespace detail {
template <typename T>
struct OptionalInner {
    using type = void;
};
template <typename T>
struct OptionalInner<std::optional<T>> {
    using type = T;
};
}  // namespace detail

template <typename T>
T SQLiteRow::get(int column) const {
    using Inner = typename detail::OptionalInner<T>::type;
    if constexpr (!std::is_void_v<Inner>) {
        if (isNull(column))
            return std::nullopt;
        return get<Inner>(column);
    } else if constexpr (std::is_same_v<T, bool>) {
        return int64(column) != 0;
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<T>(int64(column));
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(real(column));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return text(column);
    } else if constexpr (std::is_same_v<T, SQLiteBlob>) {
        return blob(column);
    } else {
        static_assert(std::is_same_v<T, SQLiteValue>, "no column read for this type");
        return value(column);
    }
}

// "?, ?, ?": `count` parameters for an IN list or a VALUES row.
std::string placeholders(size_t count);

}  // namespace quorvel
