#pragma once
// The icon prints kept per store and image identity (table icon_print). Throws the database's errors
// unchanged.
#include <optional>
#include <string_view>

#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel {

class QuorvelDatabase;
struct IconPrint;

namespace IconStore {

// The print stored for the store and image identity (ListingHash::identity); absent without a
// row or when the stored text is no valid print.
std::optional<IconPrint> iconPrint(const QuorvelDatabase& db, Store store, std::string_view identity);

}  // namespace IconStore

}  // namespace quorvel
