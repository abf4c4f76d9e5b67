/*
 * Holds what each store permits for a reply and measures a text in grapheme clusters with ICU, so
 * that it can be compared with the limit.
 */
#include "QuorvelCore/DeveloperAccounts/ReviewLimits.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>
#include <string>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/TextFolding.h"

namespace quorvel::ReviewLimits {

int64_t replyLength(Store store) {
    return store == Store::googlePlay ? 350 : 5970;
}

bool canDelete(Store store) {
    return store != Store::googlePlay;
}

int64_t length(std::string_view text) {
    const std::string trimmed = trimmingWhitespace(text);
    const icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(trimmed.data(), static_cast<int32_t>(trimmed.size())));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
        throw Error("ICU cannot segment characters");
    characters->setText(u);
    int64_t count = 0;
    // The iterator starts at 0 and next gives the end of each cluster, so one step is one
    // character: "e" with a combining accent counts 1, an empty text 0.
    for (int32_t end = characters->next(); end != icu::BreakIterator::DONE; end = characters->next())
        ++count;
    return count;
}

}  // namespace quorvel::ReviewLimits
