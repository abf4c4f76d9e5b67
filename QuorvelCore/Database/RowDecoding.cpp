#include "QuorvelCore/Database/RowDecoding.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

namespace quorvel::RowDecoding {

namespace {

[[noreturn]] void mismatch(std::string_view column, const char* expected, const char* found) {
    throw SQLiteError(SQLITE_MISMATCH, SQLITE_MISMATCH,
                      "column " + std::string(column) + ": expected " + expected + ", found " + found);
}

const char* kindName(const SQLiteValue& value) {
    switch (value.index()) {
        case 0:
            return "NULL";
        case 1:
            return "an integer";
        case 2:
            return "a real";
        case 3:
            return "text";
        default:
            return "a blob";
    }
}

template <typename T>
const char* expectedName() {
    if constexpr (std::is_same_v<T, int64_t>)
        return "an integer";
    if constexpr (std::is_same_v<T, bool>)
        return "a Boolean";
    if constexpr (std::is_same_v<T, double>)
        return "a real";
    if constexpr (std::is_same_v<T, std::string>)
        return "text";
    if constexpr (std::is_same_v<T, Instant>)
        return "a date";
}

// The value converted to T, or nothing when it has the wrong kind or cannot be converted.
template <typename T>
std::optional<T> convert(const SQLiteValue& value) {
    if constexpr (std::is_same_v<T, int64_t>) {
        if (auto integer = std::get_if<int64_t>(&value))
            return *integer;
        if (auto real = std::get_if<double>(&value)) {
            if (std::trunc(*real) == *real && *real >= -9223372036854775808.0 &&
                *real < 9223372036854775808.0)
                return static_cast<int64_t>(*real);
        }
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (auto integer = std::get_if<int64_t>(&value))
            return *integer != 0;
        if (auto real = std::get_if<double>(&value))
            return *real != 0;
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, double>) {
        if (auto real = std::get_if<double>(&value))
            return *real;
        if (auto integer = std::get_if<int64_t>(&value))
            return static_cast<double>(*integer);
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (auto text = std::get_if<std::string>(&value))
            return *text;
        return std::nullopt;
    } else {
        static_assert(std::is_same_v<T, Instant>);
        if (auto text = std::get_if<std::string>(&value))
            return parseDatabaseStamp(*text);
        return std::nullopt;
    }
}

}  // namespace

template <typename T>
std::optional<T> optional(const SQLiteRow& row, std::string_view column) {
    SQLiteValue value = row.value(row.columnIndex(column));
    if (std::holds_alternative<std::nullptr_t>(value))
        return std::nullopt;
    std::optional<T> converted = convert<T>(value);
    if (!converted)
        mismatch(column, expectedName<T>(), kindName(value));
    return converted;
}

template <typename T>
T required(const SQLiteRow& row, std::string_view column) {
    std::optional<T> value = optional<T>(row, column);
    if (!value)
        mismatch(column, expectedName<T>(), "NULL");
    return *std::move(value);
}

template int64_t required<int64_t>(const SQLiteRow&, std::string_view);
template bool required<bool>(const SQLiteRow&, std::string_view);
template double required<double>(const SQLiteRow&, std::string_view);
template std::string required<std::string>(const SQLiteRow&, std::string_view);
template Instant required<Instant>(const SQLiteRow&, std::string_view);

template std::optional<int64_t> optional<int64_t>(const SQLiteRow&, std::string_view);
template std::optional<bool> optional<bool>(const SQLiteRow&, std::string_view);
template std::optional<double> optional<double>(const SQLiteRow&, std::string_view);
template std::optional<std::string> optional<std::string>(const SQLiteRow&, std::string_view);
template std::optional<Instant> optional<Instant>(const SQLiteRow&, std::string_view);

std::optional<std::string_view> optionalText(const SQLiteRow& row, int column) {
    switch (row.kind(column)) {
        case SQLITE_NULL:
            return std::nullopt;
        case SQLITE_TEXT:
            return row.textView(column);
        default:
            mismatch(row.columnName(column), "text", kindName(row.value(column)));
    }
}

template <typename T>
std::optional<T> optional(const SQLiteRow& row, int column) {
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, Instant>) {
        // Text columns are read in place; only a wrong kind builds the value for the error.
        std::optional<std::string_view> text = optionalText(row, column);
        if (!text)
            return std::nullopt;
        if constexpr (std::is_same_v<T, std::string>) {
            return std::string(*text);
        } else {
            std::optional<Instant> instant = parseDatabaseStamp(*text);
            if (!instant)
                mismatch(row.columnName(column), expectedName<T>(), "text");
            return instant;
        }
    } else {
        if constexpr (std::is_same_v<T, int64_t>) {
            // The common kinds of an integer column without building a value.
            const int kind = row.kind(column);
            if (kind == SQLITE_NULL)
                return std::nullopt;
            if (kind == SQLITE_INTEGER)
                return row.int64(column);
        }
        SQLiteValue value = row.value(column);
        if (std::holds_alternative<std::nullptr_t>(value))
            return std::nullopt;
        std::optional<T> converted = convert<T>(value);
        if (!converted)
            mismatch(row.columnName(column), expectedName<T>(), kindName(value));
        return converted;
    }
}

template <typename T>
T required(const SQLiteRow& row, int column) {
    std::optional<T> value = optional<T>(row, column);
    if (!value)
        mismatch(row.columnName(column), expectedName<T>(), "NULL");
    return *std::move(value);
}

template int64_t required<int64_t>(const SQLiteRow&, int);
template bool required<bool>(const SQLiteRow&, int);
template double required<double>(const SQLiteRow&, int);
template std::string required<std::string>(const SQLiteRow&, int);
template Instant required<Instant>(const SQLiteRow&, int);

template std::optional<int64_t> optional<int64_t>(const SQLiteRow&, int);
template std::optional<bool> optional<bool>(const SQLiteRow&, int);
template std::optional<double> optional<double>(const SQLiteRow&, int);
template std::optional<std::string> optional<std::string>(const SQLiteRow&, int);
template std::optional<Instant> optional<Instant>(const SQLiteRow&, int);

}  // namespace quorvel::RowDecoding
