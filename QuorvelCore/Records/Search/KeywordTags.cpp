/*
 * Cleans typed tags, splits a text into them and puts tag lists in order. split() passes each
 * piece through clean() before it looks for repeats, so tags that differ only in spacing count as
 * one. Both sorting functions go through keyedSorted(), which computes each lower-cased key once
 * rather than in every comparison.
 */
#include "QuorvelCore/Records/Search/KeywordTags.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <algorithm>
#include <unordered_set>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/VisibleText.h"

namespace quorvel::KeywordTags {

std::optional<std::string> clean(std::string_view tag) {
    const icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(tag.data(), int32_t(tag.size())));
    icu::UnicodeString joined;
    icu::UnicodeString piece;
    // Closes the current word. An empty piece adds nothing, so runs of white space, and white
    // space at either end, leave no extra space.
    auto endPiece = [&] {
        if (piece.isEmpty())
            return;
        if (!joined.isEmpty())
            joined.append(UChar(u' '));
        joined.append(piece);
        piece.remove();
    };
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        if (u_isUWhiteSpace(c))
            endPiece();
        else
            piece.append(c);
        // A character outside the basic plane takes two UTF-16 units, so the step is not always 1.
        i += U16_LENGTH(c);
    }
    endPiece();

    std::string spaced;
    joined.toUTF8String(spaced);
    // Trimmed after the cut, since the 32nd character may be the space between two words.
    std::string cleaned = trimmingWhitespace(VisibleText::cut(spaced, static_cast<size_t>(maxLength)));
    // Checked as it is kept: the cut may leave what the whole tag only had beside something cut off.
    if (cleaned.empty() || !VisibleText::isLine(cleaned))
        return std::nullopt;
    return cleaned;
}

std::vector<std::string> split(std::string_view text, int64_t* refused, int64_t* past) {
    if (refused)
        *refused = 0;
    if (past)
        *past = 0;
    std::vector<std::string> tags;
    // Each tag is lower-cased once, as `same` compares them.
    std::unordered_set<std::string> seen;
    size_t start = 0;
    // Once maxTags are held, the loop goes on only when `past` is given.
    while (start <= text.size() && (tags.size() < maxTags || past)) {
        Task::checkCancellation();
        const size_t end = std::min(text.find_first_of(",;", start), text.size());
        const std::string_view piece = text.substr(start, end - start);
        if (std::optional<std::string> tag = clean(piece)) {
            if (seen.insert(lowercased(*tag)).second) {
                // When the list is full, the loop condition guarantees that `past` is not null, so
                // it can be counted up without a check.
                if (tags.size() < maxTags)
                    tags.push_back(std::move(*tag));
                else
                    ++*past;
            }
        } else if (refused && !VisibleText::isBlank(piece)) {
            ++*refused;
        }
        // After the last piece, end is text.size(), so start passes it and the loop ends. An empty
        // text still makes one pass, with an empty piece.
        start = end + 1;
    }
    return tags;
}

namespace {

struct Keyed {
    std::string lower;
    std::string tag;
};

std::vector<Keyed> keyedSorted(std::vector<std::string> tags) {
    std::vector<Keyed> keyed;
    keyed.reserve(tags.size());
    // Braced initializers are evaluated left to right, so the lower-cased key is made before the
    // tag is moved away.
    for (std::string& tag : tags)
        keyed.push_back({lowercased(tag), std::move(tag)});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.lower != b.lower)
            return a.lower < b.lower;
        // Gives equal keys a fixed order, so sortedDistinct() keeps the same spelling whatever the
        // input order: of "seo" and "Seo" it keeps "Seo".
        return a.tag < b.tag;
    });
    return keyed;
}

}  // namespace

std::vector<std::string> sorted(std::vector<std::string> tags) {
    std::vector<std::string> result;
    for (Keyed& entry : keyedSorted(std::move(tags)))
        result.push_back(std::move(entry.tag));
    return result;
}

std::vector<std::string> sortedDistinct(std::vector<std::string> tags) {
    std::vector<std::string> result;
    std::string last;
    for (Keyed& entry : keyedSorted(std::move(tags))) {
        // The empty check keeps a first tag whose key is empty from being taken for a repeat of
        // the initial `last`.
        if (!result.empty() && entry.lower == last)
            continue;
        last = entry.lower;
        result.push_back(std::move(entry.tag));
    }
    return result;
}

bool same(std::string_view a, std::string_view b) {
    return a == b || lowercased(a) == lowercased(b);
}

}  // namespace quorvel::KeywordTags
