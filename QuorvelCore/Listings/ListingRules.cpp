#include "QuorvelCore/Listings/ListingRules.h"

#include <unicode/unistr.h>

namespace quorvel::ListingRules {

std::vector<std::string> keywordItems(std::string_view field) {
    std::vector<std::string> items;
    size_t start = 0;
    while (true) {
        const size_t comma = field.find(',', start);
        if (comma == std::string_view::npos) {
            items.emplace_back(field.substr(start));
            return items;
        }
        items.emplace_back(field.substr(start, comma - start));
        start = comma + 1;
    }
}

bool isLatin(std::string_view text) {
    const icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1))
        if (u.char32At(i) > 0x024F)
            return false;
    return true;
}

}  // namespace quorvel::ListingRules
