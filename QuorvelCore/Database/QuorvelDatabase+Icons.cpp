/*
 * Reads the icon print kept for a store and identity in one read access; a pair with no row
 * answers nullopt before any text is parsed.
 */
#include "QuorvelCore/Database/QuorvelDatabase.h"

namespace quorvel {

std::optional<IconPrint> QuorvelDatabase::iconPrint(Store store, std::string_view identity) const {
    const std::optional<std::string> text = read([&](SQLiteConnection& connection) {
        return connection.scalar<std::string>("SELECT print FROM icon_print WHERE store = ? AND identity = ?",
                                              storedValue(store), identity);
    });
    if (!text)
        return std::nullopt;
    return IconPrint::fromText(*text);
}

}  // namespace quorvel
