/*
 * Looks up an icon's stored print by store and image identity and parses it after the database
 * read has ended.
 */
#include "QuorvelCore/Database/IconStore.h"

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Records/Listings/IconPrint.h"

namespace quorvel {

std::optional<IconPrint> IconStore::iconPrint(const QuorvelDatabase& db, Store store,
                                              std::string_view identity) {
    const std::optional<std::string> text = db.read([&](SQLiteConnection& connection) {
        return connection.scalar<std::string>("SELECT print FROM icon_print WHERE store = ? AND identity = ?",
                                              storedValue(store), identity);
    });
    if (!text)
        return std::nullopt;
    // Unparsable text gives the same empty result as a missing row, so callers cannot tell the two
    // apart.
    return IconPrint::fromText(*text);
}

}  // namespace quorvel
