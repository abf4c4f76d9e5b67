/*
 * Cuts lower-cased text into words in one pass over its grapheme clusters: a letter opens or
 * extends the current run, another character closes it, and closing keeps the run or drops it.
 * Offsets are ICU's UTF-16 units, while the run's length counts clusters.
 */
#include "QuorvelCore/Vocabulary/LocalWords+Written.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>
#include <stdexcept>

#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/TextFolding.h"

namespace quorvel::LocalWords {

namespace {

std::string toUTF8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace

std::vector<std::string> written(std::string_view text) {
    const std::string lower = lowercased(text);
    const icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(lower.data(), static_cast<int32_t>(lower.size())));
    std::vector<std::string> words;
    int32_t runStart = 0;
    int32_t runLength = 0;  // in characters
    auto endRun = [&](int32_t end) {
        if (runLength >= 2)
            words.push_back(toUTF8(u.tempSubStringBetween(runStart, end)));
        // runStart needs no reset: it is read only after the next run's first letter has set it.
        runLength = 0;
    };
    Graphemes::forEach(u, [&](int32_t start, int32_t) {
        if (u_hasBinaryProperty(u.char32At(start), UCHAR_ALPHABETIC)) {
            if (runLength == 0)
                runStart = start;
            ++runLength;
        } else {
            endRun(start);
        }
    });
    // Text that ends in a letter has no later character to close its run.
    endRun(u.length());
    return words;
}

}  // namespace quorvel::LocalWords
