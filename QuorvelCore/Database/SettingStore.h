#pragma once
// The stored settings (table setting): one text value per key. Every operation throws the database's
// errors unchanged.
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

class QuorvelDatabase;
class SQLiteConnection;

namespace SettingStore {

// The value stored under the key, or absent.
std::optional<std::string> setting(const QuorvelDatabase& db, std::string_view key);
// Stores the value, replacing an earlier one.
void setSetting(const QuorvelDatabase& db, std::string_view key, std::string_view value);
// The same two, inside an access the caller already holds.
std::optional<std::string> setting(SQLiteConnection& connection, std::string_view key);
void setSetting(SQLiteConnection& connection, std::string_view key, std::string_view value);
// Deletes every setting whose key begins with `prefix` (case-sensitive) and whose value is exactly
// `value`; an empty prefix matches every key.
void removeSettings(const QuorvelDatabase& db, std::string_view prefix, std::string_view value);

}  // namespace SettingStore

}  // namespace quorvel
