/*
 * Builds the text key by which an entry is matched and logged, and the market it is searched in.
 */
#include "QuorvelCore/Search/UniverseEntry.h"

#include <ostream>
#include <utility>

#include "QuorvelCore/Base/TextFolding.h"

namespace quorvel {

// Only the country is folded: "US" and "us" give one key, while "Photo" and "photo" stay two
// entries.
UniverseEntry::UniverseEntry(Store store, std::string_view country, std::string language, std::string keyword)
    : store(store),
      country(lowercased(country)),
      language(std::move(language)),
      keyword(std::move(keyword)) {}

std::string UniverseEntry::key() const {
    std::string key(storedValue(store));
    key += '|';
    key += country;
    key += '|';
    key += language;
    key += '|';
    key += keyword;
    return key;
}

Market UniverseEntry::market() const {
    return Market::on(store, country, language);
}

std::ostream& operator<<(std::ostream& out, const UniverseEntry& entry) {
    return out << entry.key();
}

}  // namespace quorvel
