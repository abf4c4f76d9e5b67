#pragma once
// One entry of a keyword universe: a keyword to be searched in one store, country and language. Its
// key names the entry in the universe's own database file, in the collector's logs and in the lists
// read back from the file.
#include <iosfwd>
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel {

struct UniverseEntry {
    // The country lower-cased (full Unicode, as Market does); the language and keyword as given.
    UniverseEntry(Store store, std::string_view country, std::string language, std::string keyword);

    Store store = Store::appStore;
    std::string country;
    std::string language;
    std::string keyword;

    // The stored store value, the country, the language and the keyword joined with "|":
    // "ios|us|en-us|photo editor".
    std::string key() const;
    // Market::on(store, country, language): the storefront of the country for the Apple stores.
    Market market() const;

    bool operator==(const UniverseEntry&) const = default;
};

// The entry's key, for test messages and logs.
std::ostream& operator<<(std::ostream& out, const UniverseEntry& entry);

}  // namespace quorvel
