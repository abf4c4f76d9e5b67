/*
 * Counts and cuts text by grapheme cluster. Both count and first turn UTF-8 into UTF-16 and walk
 * it with forEach, which borrows an iterator through Lent from a list kept for each thread.
 */
#include "QuorvelCore/Base/Graphemes.h"

#include <unicode/locid.h>

#include <new>

#include "QuorvelCore/Base/ICUError.h"

namespace quorvel::Graphemes {

std::unique_ptr<icu::BreakIterator> splitter() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // A null iterator with a success status becomes a failure here, so that the check below
    // reports it.
    if (U_SUCCESS(status) && !characters)
        status = U_MEMORY_ALLOCATION_ERROR;
    ICUError::check(status, ICUError::Kind::unavailable, "character splitter");
    return characters;
}

std::vector<std::unique_ptr<icu::BreakIterator>>& Lent::spare() {
    // One list for each thread, so no lock is needed.
    thread_local std::vector<std::unique_ptr<icu::BreakIterator>> kept;
    return kept;
}

Lent::Lent() {
    std::vector<std::unique_ptr<icu::BreakIterator>>& kept = spare();
    if (kept.empty()) {
        iterator_ = splitter();
    } else {
        // Taken off the list, so a nested walk cannot get the same one. It may have walked another
        // text: set the text before using it.
        iterator_ = std::move(kept.back());
        kept.pop_back();
    }
}

Lent::~Lent() {
    // An exception leaving a destructor would end the program.
    try {
        spare().push_back(std::move(iterator_));
    } catch (const std::bad_alloc&) {
        // Not kept: the next walk makes its own.
    }
}

int64_t count(std::string_view text) {
    int64_t count = 0;
    forEach(icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))),
            [&](int32_t, int32_t) { ++count; });
    return count;
}

std::string first(std::string_view text, size_t limit) {
    const icu::UnicodeString source =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    size_t count = 0;
    // A text with fewer than `limit` characters keeps this full length. For "e", U+0301, "a" and
    // limit 1, the walk sets it to 2, in UTF-16 units.
    int32_t cutAt = limit == 0 ? 0 : source.length();
    if (limit > 0)
        forEach(source, [&](int32_t, int32_t end) {
            if (++count != limit)
                return true;
            cutAt = end;
            return false;
        });
    std::string cut;
    source.tempSubString(0, cutAt).toUTF8String(cut);
    return cut;
}

}  // namespace quorvel::Graphemes
