#pragma once
// The first pass of simdjson over an answer alone, for a reader that walks the answer's tokens itself
// and builds nothing of what it passes over: where each structural character and each scalar
// starts, found at the speed of the bytes, and the checks that pass makes of the whole text.
//
// A reader walking the tokens checks the grammar itself (this pass only finds the tokens), and
// whatever it cannot tell leaves to AnswerJSON, which refuses what it must.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace quorvel {

class AnswerTokens {
  public:
    // The text is copied into a padded buffer of this thread, so the caller's text may be any view
    // and need not outlive the tokens. Tokens are read on the thread that made them, and may nest:
    // tokens made while others are open on the thread get buffers of their own.
    explicit AnswerTokens(std::string_view text);
    ~AnswerTokens();
    AnswerTokens(const AnswerTokens&) = delete;
    AnswerTokens& operator=(const AnswerTokens&) = delete;

    // Whether the pass accepted the text: something besides whitespace, well-formed UTF-8, every
    // string closed and free of unescaped control characters. Nothing else is known without it.
    bool ok() const { return ok_; }

    // Whether the text holds a backslash anywhere: without one no string holds an escape, and a
    // reader may take every string's bytes as its text. Found while the text is copied.
    bool backslashes() const { return backslashes_; }

    // The copy of the text, followed by at least `padding` zero bytes.
    const char* text() const { return text_; }
    size_t size() const { return size_; }
    static constexpr size_t padding = 64;

    // The position in text() of each token, in order: each of {}[]:, outside strings, the opening
    // quote of each string, the first byte of each other scalar (a number or a literal, which runs up
    // to the next whitespace or structural character). Two more positions follow the last, both at
    // size(), whose byte is 0: a walk that stops at a 0 byte never reads past them.
    const uint32_t* positions() const { return positions_; }
    size_t count() const { return count_; }

    struct Buffers;

  private:
    Buffers* buffers_ = nullptr;
    std::unique_ptr<Buffers> own_;  // nested tokens'
    const char* text_ = nullptr;
    size_t size_ = 0;
    const uint32_t* positions_ = nullptr;
    size_t count_ = 0;
    bool ok_ = false;
    bool backslashes_ = false;
};

}  // namespace quorvel
