#include "QuorvelCore/Base/Graphemes.h"

#include <unicode/locid.h>

#include "QuorvelCore/Base/ICUError.h"

namespace quorvel::Graphemes {

std::unique_ptr<icu::BreakIterator> splitter() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_SUCCESS(status) && !characters)
        status = U_MEMORY_ALLOCATION_ERROR;
    ICUError::check(status, ICUError::Kind::unavailable, "character splitter");
    return characters;
}

int64_t count(std::string_view text) {
    int64_t count = 0;
    forEach(icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))),
            [&](int32_t, int32_t) { ++count; });
    return count;
}

}  // namespace quorvel::Graphemes
