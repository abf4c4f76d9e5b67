#include "QuorvelCore/Database/SettingStore.h"

#include "QuorvelCore/Database/QuorvelDatabase.h"

namespace quorvel {

namespace {

// The length of the text as SQLite's substr() counts characters: a byte from 0xC0 up starts a character
// that takes the continuation bytes after it, any other byte is a character of its own. Counting the
// same way as the statement keeps the prefix match exact for any bytes.
int64_t sqliteCharacterCount(std::string_view text) {
    int64_t count = 0;
    for (size_t i = 0; i < text.size(); ++count) {
        auto byte = static_cast<unsigned char>(text[i++]);
        if (byte >= 0xC0) {
            while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
                ++i;
        }
    }
    return count;
}

}  // namespace

std::optional<std::string> SettingStore::setting(SQLiteConnection& connection, std::string_view key) {
    return connection.scalar<std::string>("SELECT value FROM setting WHERE key = ?", key);
}

void SettingStore::setSetting(SQLiteConnection& connection, std::string_view key, std::string_view value) {
    connection.execute("INSERT OR REPLACE INTO setting (key, value) VALUES (?, ?)", key, value);
}

std::optional<std::string> SettingStore::setting(const QuorvelDatabase& db, std::string_view key) {
    return db.read([&](SQLiteConnection& connection) { return setting(connection, key); });
}

void SettingStore::setSetting(const QuorvelDatabase& db, std::string_view key, std::string_view value) {
    db.write([&](SQLiteConnection& connection) { setSetting(connection, key, value); });
}

void SettingStore::removeSettings(const QuorvelDatabase& db, std::string_view prefix,
                                  std::string_view value) {
    db.write([&](SQLiteConnection& connection) {
        connection.execute("DELETE FROM setting WHERE substr(key, 1, ?) = ? AND value = ?",
                           sqliteCharacterCount(prefix), prefix, value);
    });
}

}  // namespace quorvel
