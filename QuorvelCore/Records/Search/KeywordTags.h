#pragma once
// The rules of keyword tags: how a typed tag is cleaned and in which order tags are listed.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::KeywordTags {

// The longest tag kept, in characters.
inline constexpr int64_t maxLength = 32;

// Split on white space (empty pieces dropped), joined with single spaces, cut to its first 32
// characters (VisibleText::cut) and trimmed again; nothing for a tag with nothing left, or with what
// is left not one line of what is drawn (VisibleText::isLine).
std::optional<std::string> clean(std::string_view tag);
// The most tags split keeps of one text; real keyword exports carry a handful per keyword.
inline constexpr size_t maxTags = 100;

// The tags of a typed text, in order: cut at commas and semicolons, each piece cleaned; empty pieces
// and repeats that differ only in case dropped; the first maxTags kept. With `refused`, it is given
// the pieces with something in them that clean refused. With `past`, it is given the tags past the
// first maxTags that are not repeats (the rest of the text is read for them); without, the rest is
// not read. Throws CancellationError when the running task is cancelled, checked between pieces.
std::vector<std::string> split(std::string_view text, int64_t* refused = nullptr, int64_t* past = nullptr);

// By the lower-cased text, ties by the exact text.
std::vector<std::string> sorted(std::vector<std::string> tags);
// Sorted, keeping the first of the tags that are equal once lower-cased.
std::vector<std::string> sortedDistinct(std::vector<std::string> tags);

// Whether the two are equal once both are lower-cased.
bool same(std::string_view a, std::string_view b);

}  // namespace quorvel::KeywordTags
