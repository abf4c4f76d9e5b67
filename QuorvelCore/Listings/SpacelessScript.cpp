/*
 * Tests a word scalar by scalar against fixed code point ranges and stops at the first hit, so one
 * such character in a mixed word is enough; an empty word gives false.
 */
#include "QuorvelCore/Listings/SpacelessScript.h"

#include <unicode/unistr.h>

#include "QuorvelCore/Base/ICUText.h"

namespace quorvel {

namespace {

bool spaceless(UChar32 c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF66 && c <= 0xFF9F);
}

}  // namespace

bool inSpacelessScript(std::string_view word) {
    const icu::UnicodeString u = unicode(word);
    // moveIndex32 steps over a surrogate pair as one scalar.
    for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1))
        if (spaceless(u.char32At(i)))
            return true;
    return false;
}

}  // namespace quorvel
