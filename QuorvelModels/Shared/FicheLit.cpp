#include "QuorvelModels/Shared/FicheLit.h"

#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <memory>
#include <unordered_set>

#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/TextFolding.h"

namespace quorvel::FicheLit {

namespace {

// A character is a letter or a digit by its first scalar.
bool letterOrDigit(std::string_view text, size_t at) {
    UChar32 c = 0;
    int32_t i = static_cast<int32_t>(at);
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), i, static_cast<int32_t>(text.size()), c);
    return c >= 0 && (u_hasBinaryProperty(c, UCHAR_ALPHABETIC) || u_isdigit(c));
}

// Calls each(first, last) with the character indices [first, last) of every maximal run of letters
// and digits of the text whose character starts are given.
template <typename Each>
void forEachPiece(std::string_view text, const std::vector<size_t>& starts, Each&& each) {
    const int64_t characters = static_cast<int64_t>(starts.size()) - 1;
    int64_t first = -1;
    for (int64_t i = 0; i <= characters; ++i) {
        const bool inside = i < characters && letterOrDigit(text, starts[static_cast<size_t>(i)]);
        if (inside && first < 0)
            first = i;
        else if (!inside && first >= 0) {
            each(first, i);
            first = -1;
        }
    }
}

std::string_view slice(std::string_view text, const std::vector<size_t>& starts, int64_t first,
                       int64_t last) {
    const size_t from = starts[static_cast<size_t>(first)];
    return text.substr(from, starts[static_cast<size_t>(last)] - from);
}

}  // namespace

std::vector<size_t> characterStarts(std::string_view text) {
    std::vector<size_t> starts;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, decltype(&utext_close)> utext(
        utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status), &utext_close);
    if (U_FAILURE(status)) {
        starts.push_back(text.size());
        return starts;
    }
    // Making a splitter costs far more than splitting a keyword, and the sheet splits hundreds.
    thread_local const std::unique_ptr<icu::BreakIterator> characters = Graphemes::splitter();
    characters->setText(utext.get(), status);
    for (int32_t at = characters->first(); at != icu::BreakIterator::DONE; at = characters->next())
        starts.push_back(static_cast<size_t>(at));
    if (starts.empty() || starts.back() != text.size())
        starts.push_back(text.size());
    return starts;
}

std::vector<Range> ranges(std::string_view text, const std::vector<std::string>& words) {
    std::vector<Range> found;
    if (text.empty() || words.empty())
        return found;
    const std::string lower = lowercased(text);
    const std::vector<size_t> starts = characterStarts(lower);
    if (starts.size() != characterStarts(text).size())
        return found;

    std::unordered_set<std::string_view> pieces;
    std::vector<std::string> lowerWords;
    lowerWords.reserve(words.size());
    for (const std::string& word : words)
        lowerWords.push_back(lowercased(word));
    for (const std::string& word : lowerWords) {
        const std::vector<size_t> wordStarts = characterStarts(word);
        forEachPiece(word, wordStarts, [&](int64_t first, int64_t last) {
            pieces.insert(slice(word, wordStarts, first, last));
        });
    }
    // A piece is all letters and digits and must be bounded by neither, so it can only ever match a
    // whole run of letters and digits of the text.
    forEachPiece(lower, starts, [&](int64_t first, int64_t last) {
        if (pieces.count(slice(lower, starts, first, last)))
            found.push_back({first, last});
    });
    return found;
}

}  // namespace quorvel::FicheLit
