/*
 * Reads the day out of an archive capture stamp, works out how much of an archive run is left and
 * prints both records to a stream. The stamp takes one of two paths, plain byte slices for ASCII
 * or ICU character breaks for other text. Both join pieces of 4, 2 and 2 characters with hyphens
 * and leave the verdict to Day::parse.
 */
#include "QuorvelCore/DeveloperAccounts/ArchivedChange.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <ostream>

namespace quorvel {

namespace {

// The text from character `from` for up to `count` characters, characters as the user sees them
// (grapheme clusters), the same count Day::parse uses for its pieces.
std::string characters(const icu::UnicodeString& text, icu::BreakIterator& breaks, int32_t from,
                       int32_t count) {
    // first() rewinds, so the three pieces can share one iterator in any order.
    int32_t start = breaks.first();
    for (int32_t i = 0; i < from && start != icu::BreakIterator::DONE; ++i)
        start = breaks.next();
    if (start == icu::BreakIterator::DONE)
        return "";
    int32_t end = start;
    for (int32_t i = 0; i < count; ++i) {
        int32_t next = breaks.next();
        // Text that ends early gives a shorter or empty piece, not an error.
        if (next == icu::BreakIterator::DONE)
            break;
        end = next;
    }
    std::string out;
    // The temporary substring only aliases the text, so it is converted at once.
    text.tempSubStringBetween(start, end).toUTF8String(out);
    return out;
}

bool isASCII(std::string_view text) {
    // Without the cast, a signed char of 0x80 or more would be negative and pass as ASCII.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::optional<Day> ArchivedChange::dayOfStamp(std::string_view capturedAt) {
    // Archive stamps are ASCII digits; only other text needs the character breaks.
    std::string_view head = capturedAt.substr(0, 9);
    // Nine bytes are tested though eight are used: a combining mark in ninth place would join the
    // last digit into one character.
    if (isASCII(head)) {
        auto piece = [&](size_t from, size_t count) {
            // substr throws when the start lies past the end. The guard lets a short stamp such as
            // "2024" become "2024--" for Day::parse to judge.
            return std::string(from < capturedAt.size() ? capturedAt.substr(from, count) : "");
        };
        return Day::parse(piece(0, 4) + "-" + piece(4, 2) + "-" + piece(6, 2));
    }
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(capturedAt.data(), static_cast<int32_t>(capturedAt.size())));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
        return std::nullopt;
    breaks->setText(text);
    return Day::parse(characters(text, *breaks, 0, 4) + "-" + characters(text, *breaks, 4, 2) + "-" +
                      characters(text, *breaks, 6, 2));
}

int64_t ArchiveProgress::left() const {
    // In a wide type: the stored total is any 64-bit number a setting holds.
    __int128 rest = static_cast<__int128>(total.value_or(0)) - examined;
    // A missing total counts as 0, and 12 examined out of 10 leaves 0, not -2.
    if (rest <= 0)
        return 0;
    // A negative examined count can push the difference past the 64-bit range, so it stops at the
    // maximum.
    return rest > std::numeric_limits<int64_t>::max() ? std::numeric_limits<int64_t>::max()
                                                      : static_cast<int64_t>(rest);
}

std::ostream& operator<<(std::ostream& out, const ArchivedChange& change) {
    out << "{" << change.capturedAt << " " << storedValue(change.field) << " ";
    // The quotes tell an empty old value from an absent one, printed as a bare none.
    if (change.old)
        out << '"' << *change.old << '"';
    else
        out << "none";
    return out << " -> \"" << change.newValue << "\"}";
}

std::ostream& operator<<(std::ostream& out, const ArchiveProgress& progress) {
    out << "{examined " << progress.examined << ", total ";
    if (progress.total)
        out << *progress.total;
    else
        out << "none";
    return out << "}";
}

}  // namespace quorvel
