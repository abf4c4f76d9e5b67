#pragma once
// Characters as the user sees them (grapheme clusters): "é" written as e and a combining accent, a flag,
// a family emoji are one character each.
//
// Every split of a text into such characters goes through here, so that they all agree and all fail
// the same way: with an ICUError when ICU has no character splitter.
#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quorvel::Graphemes {

// A character splitter with no text yet, for callers that hand it their own (a UText over UTF-8).
std::unique_ptr<icu::BreakIterator> splitter();

// A character splitter of the calling thread, lent for one walk and taken back after it: making one
// costs far more than walking a short text. Walks nested on one thread each get their own.
class Lent {
  public:
    Lent();
    ~Lent();
    Lent(const Lent&) = delete;
    Lent& operator=(const Lent&) = delete;
    icu::BreakIterator* operator->() const { return iterator_.get(); }
    icu::BreakIterator& operator*() const { return *iterator_; }

  private:
    static std::vector<std::unique_ptr<icu::BreakIterator>>& spare();
    std::unique_ptr<icu::BreakIterator> iterator_;
};

// Calls each(start, end) with the UTF-16 range of every character of `text`, first to last. When
// `each` answers a bool, false stops the walk.
template <typename Each>
void forEach(const icu::UnicodeString& text, Each&& each) {
    const Lent characters;
    characters->setText(text);
    for (int32_t start = characters->first(), end = characters->next(); end != icu::BreakIterator::DONE;
         start = end, end = characters->next()) {
        if constexpr (std::is_same_v<std::invoke_result_t<Each&, int32_t, int32_t>, bool>) {
            if (!each(start, end))
                return;
        } else {
            each(start, end);
        }
    }
}

// How many characters a UTF-8 text holds (an ill-formed sequence counts as U+FFFD).
int64_t count(std::string_view text);
// The first `limit` characters of a UTF-8 text: a plain cut, no ellipsis.
std::string first(std::string_view text, size_t limit);

}  // namespace quorvel::Graphemes
