#pragma once
// Strict reads of a row's columns by name, for turning rows into records. Unlike SQLiteRow's plain
// accessors, NULL in a required column and a value of the wrong kind are errors, not 0 or "":
// both throw SQLiteError with the code SQLITE_MISMATCH (the access layer's decoding error), and a
// missing column throws SQLiteError with SQLITE_RANGE.
//
// Conversions: int64_t from an integer, or a real with a whole value; bool from an integer or real
// (non-zero is true); double from a real or an integer; std::string from text; Instant from text in
// the database's date format ("yyyy-MM-dd HH:mm:ss.SSS", UTC).
#include <optional>
#include <string_view>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Database/SQLite.h"

namespace quorvel::RowDecoding {

// T is one of int64_t, bool, double, std::string, Instant.
template <typename T>
T required(const SQLiteRow& row, std::string_view column);

// As required, with NULL read as absent.
template <typename T>
std::optional<T> optional(const SQLiteRow& row, std::string_view column);

// The same reads by column index, for decoders that look their columns up once per statement; the
// column's name is read only for the error.
template <typename T>
T required(const SQLiteRow& row, int column);
template <typename T>
std::optional<T> optional(const SQLiteRow& row, int column);
// Text without a copy, valid until the row moves on; NULL is absent, any other kind a mismatch.
std::optional<std::string_view> optionalText(const SQLiteRow& row, int column);

}  // namespace quorvel::RowDecoding
