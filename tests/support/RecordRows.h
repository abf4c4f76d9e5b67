#pragma once
// Rows for the record decoders without a schema: a SELECT of literal values, one column per pair,
// read on a private in-memory database. A test states a good row once and changes one column per case.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Database/RecordRows.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/StorageError.h"

namespace quorvel::testing {

// Column name and SQL literal ("'ios'", "7", "NULL"), in row order.
using RowColumns = std::vector<std::pair<std::string, std::string>>;

inline RowColumns withColumns(RowColumns columns, const std::map<std::string, std::string>& changes) {
    for (auto& [name, literal] : columns) {
        if (auto found = changes.find(name); found != changes.end())
            literal = found->second;
    }
    return columns;
}

inline RowColumns withoutColumn(RowColumns columns, const std::string& name) {
    std::erase_if(columns, [&](const auto& column) { return column.first == name; });
    return columns;
}

// What the decoder (one of RecordRows) reads of the one row made of the columns.
template <auto decode>
auto decodeRow(const RowColumns& columns) {
    std::string sql = "SELECT ";
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i > 0)
            sql += ", ";
        sql += columns[i].second + " AS \"" + columns[i].first + "\"";
    }
    SQLiteConnection db = SQLiteConnection::openInMemory();
    SQLiteStatement statement = db.prepare(sql);
    if (!statement.step())
        throw std::logic_error("the SELECT gave no row");
    return decode(statement.row());
}

// The text of the StorageError the decoding throws, or "(decoded)" when it decodes.
template <auto decode>
std::string corruptText(const RowColumns& columns) {
    try {
        decodeRow<decode>(columns);
    } catch (const StorageError& error) {
        return error.text();
    }
    return "(decoded)";
}

}  // namespace quorvel::testing
