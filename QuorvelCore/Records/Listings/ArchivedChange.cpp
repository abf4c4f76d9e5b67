#include "QuorvelCore/Records/Listings/ArchivedChange.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <ostream>
#include <vector>

#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/TextFolding.h"

namespace quorvel {

namespace {

// The text from character `from` for up to `count` characters, characters as the user sees them
// (grapheme clusters), the same count Day::parse uses for its pieces. `ends` holds where each
// character of `text` ends.
std::string characters(const icu::UnicodeString& text, const std::vector<int32_t>& ends, size_t from,
                       size_t count) {
    if (from >= ends.size() || count == 0)
        return "";
    const int32_t start = from == 0 ? 0 : ends[from - 1];
    const int32_t end = ends[std::min(from + count, ends.size()) - 1];
    std::string out;
    text.tempSubStringBetween(start, end).toUTF8String(out);
    return out;
}

}  // namespace

std::optional<Day> ArchivedChange::dayOfStamp(std::string_view capturedAt) {
    // Archive stamps are ASCII digits; only other text needs the character breaks.
    std::string_view head = capturedAt.substr(0, 9);
    if (isASCII(head)) {
        auto piece = [&](size_t from, size_t count) {
            return std::string(from < capturedAt.size() ? capturedAt.substr(from, count) : "");
        };
        return Day::parse(piece(0, 4) + "-" + piece(4, 2) + "-" + piece(6, 2));
    }
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(capturedAt.data(), static_cast<int32_t>(capturedAt.size())));
    std::vector<int32_t> ends;
    Graphemes::forEach(text, [&](int32_t, int32_t end) {
        ends.push_back(end);
        return ends.size() < 8;
    });
    return Day::parse(characters(text, ends, 0, 4) + "-" + characters(text, ends, 4, 2) + "-" +
                      characters(text, ends, 6, 2));
}

int64_t ArchiveProgress::left() const {
    // In a wide type: the stored total is any 64-bit number a setting holds.
    __int128 rest = static_cast<__int128>(total.value_or(0)) - examined;
    if (rest <= 0)
        return 0;
    return rest > std::numeric_limits<int64_t>::max() ? std::numeric_limits<int64_t>::max()
                                                      : static_cast<int64_t>(rest);
}

std::ostream& operator<<(std::ostream& out, const ArchivedChange& change) {
    out << "{" << change.capturedAt << " " << storedValue(change.field) << " ";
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
