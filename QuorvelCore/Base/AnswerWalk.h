#pragma once
// A forward walk over an answer's first-pass tokens (AnswerTokens), for a reader that takes a few
// members and builds nothing of the rest: it checks everything it passes over as the tree read
// (AnswerJSON) would, the grammar of containers, the spelling and range of numbers and literals,
// the escapes of strings, and tells the reader to give up, leaving the answer to the tree read, on
// whatever it cannot be sure of: a name repeated among those read (the tree read takes the last), a
// doubtful number, a surrogate escape, deep nesting. A reader that gives up on every false the walk
// answers, and reads only answers the walk passed whole, reads what the tree read reads.
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/AnswerTokens.h"

namespace quorvel {

namespace AnswerWalking {

inline constexpr int noName = -1;

// Whether the bytes at `at` are those of `word`, whose length is known when this is compiled: a few
// inline compares where a call of memcmp would cost more than the compare.
template <size_t N>
[[gnu::always_inline]] inline bool spells(const char* at, const char (&word)[N]) {
    for (size_t i = 0; i + 1 < N; ++i) {
        if (at[i] != word[i])
            return false;
    }
    return true;
}

// Which of `names` the member name `raw` (its bytes as written, after the opening quote) is, else
// noName. The names are known when this is compiled, so each costs a few compares.
template <AnswerJSON::Element::Key... names>
[[gnu::always_inline]] inline int nameIndex(const char* raw) {
    int found = noName;
    int index = 0;
    // The closing quote and the first byte rule out most names before a compare.
    ((found == noName && raw[names.view().size()] == '"' && spells(raw, names.name) ? void(found = index)
                                                                                    : void(),
      ++index),
     ...);
    return found;
}

// What may follow a number or a literal: whitespace or a structural character. Not a quote: the
// first pass makes no token of a quote right after a scalar, so `0"a"` is one token, and no JSON.
inline constexpr std::array<bool, 256> endings = [] {
    std::array<bool, 256> table{};
    for (const char c : std::string_view(" \t\n\r,:[]{}"))
        table[static_cast<unsigned char>(c)] = true;
    return table;
}();

inline bool ends(char c) {
    return endings[static_cast<unsigned char>(c)];
}

inline bool digit(char c) {
    return c >= '0' && c <= '9';
}

// A number as JSON writes it, starting at `at`: its end, and whether it is written as an integer.
// Nothing for anything else, and for the numbers whose reading is not plain: more than 40 digits, an
// integer of more than 18 digits (it may not fit, where the tree read turns to nlohmann), an exponent
// that could take it near the ends of a double ("1e999" is no JSON for the tree read).
struct NumberText {
    const char* end;
    bool integral;
};
[[gnu::always_inline]] inline std::optional<NumberText> numberText(const char* at) {
    const char* p = at;
    if (*p == '-')
        ++p;
    const char* digits = p;
    if (*p == '0') {
        ++p;
    } else if (digit(*p)) {
        while (digit(*p))
            ++p;
    } else {
        return std::nullopt;
    }
    const ptrdiff_t whole = p - digits;
    ptrdiff_t fraction = 0;
    if (*p == '.') {
        const char* first = ++p;
        while (digit(*p))
            ++p;
        fraction = p - first;
        if (fraction == 0)
            return std::nullopt;
    }
    bool exponent = false;
    if (*p == 'e' || *p == 'E') {
        exponent = true;
        ++p;
        if (*p == '-' || *p == '+')
            ++p;
        int value = 0;
        const char* first = p;
        while (digit(*p) && p - first < 4)
            value = value * 10 + (*p++ - '0');
        if (p == first || digit(*p) || value > 250)
            return std::nullopt;
    }
    if (!ends(*p) || whole + fraction > 40)
        return std::nullopt;
    const bool integral = fraction == 0 && !exponent;
    if (integral && whole > 18)
        return std::nullopt;
    return NumberText{p, integral};
}

}  // namespace AnswerWalking

class AnswerWalk {
  public:
    using Name = AnswerJSON::Element;
    // What nameIndex answers for a name that is none of those asked for.
    static constexpr int noName = AnswerWalking::noName;
    // Containers nested deeper than this below the members a reader reads are left to the tree read.
    static constexpr int deepest = 512;

    explicit AnswerWalk(std::string_view body)
        : tokens_(body),
          text_(tokens_.text()),
          at_(tokens_.positions()),
          end_(tokens_.positions() + tokens_.count()),
          escapes_(tokens_.backslashes()) {}

    // Whether the first pass accepted the answer; nothing may be walked without it.
    bool ok() const { return tokens_.ok(); }
    // Whether the walk has passed the last token.
    bool atEnd() const { return at_ == end_; }
    // Whether the answer holds a backslash anywhere.
    bool escapes() const { return escapes_; }

    // The first byte of the current token; 0 past the last (AnswerTokens' sentinel).
    char peek() const { return text_[*at_]; }
    const char* here() const { return text_ + *at_; }
    void next() { ++at_; }
    // Takes the current token when it is `c`.
    bool take(char c) {
        if (peek() != c)
            return false;
        next();
        return true;
    }

    // Passes over a value, checking it as the tree read would: the grammar of its containers, the
    // spelling of its numbers and literals, the escapes of its strings. One loop over locals, with
    // the kinds of the open containers on a stack, so that the walk stays in registers.
    [[gnu::always_inline]] bool skip() {
        // The strings, numbers and literals passed over are taken here without a call.
        const char* const value = here();
        switch (*value) {
            case '"':
                if (badEscapes(at_))
                    return false;
                break;
            case 't':
                if (!AnswerWalking::spells(value, "true") || !AnswerWalking::ends(value[4]))
                    return false;
                break;
            case 'f':
                if (!AnswerWalking::spells(value, "false") || !AnswerWalking::ends(value[5]))
                    return false;
                break;
            case 'n':
                if (!AnswerWalking::spells(value, "null") || !AnswerWalking::ends(value[4]))
                    return false;
                break;
            case '{':
            case '[':
                return skipAny();
            default:
                if (!AnswerWalking::numberText(value))
                    return false;
        }
        next();
        return true;
    }

    // A string's text, which must hold no escape.
    bool text(std::optional<std::string_view>& found) {
        if (peek() != '"')
            return false;
        const char* start = here() + 1;
        const char* quote = closingQuote(at_);
        if (!quote)
            return false;
        const std::string_view read(start, static_cast<size_t>(quote - start));
        if (escapes_ && holdsBackslash(at_))
            return false;
        found = read;
        next();
        return true;
    }

    // A member's value as the tree read reads it: a text when it is a string, else nothing.
    bool optionalText(std::optional<std::string_view>& found) { return peek() == '"' ? text(found) : skip(); }

    // A number as the tree read reads it: any number as a double (`real`), or an integer that fits
    // int64_t (not "12.0"), else nothing. A negative zero, which simdjson and nlohmann read apart,
    // is left to the tree read.
    bool optionalNumber(std::optional<double>* real, std::optional<int64_t>* integer) {
        const char c = peek();
        if (c != '-' && !AnswerWalking::digit(c))
            return skip();
        const std::optional<AnswerWalking::NumberText> number = AnswerWalking::numberText(here());
        if (!number)
            return false;
        if (number->integral) {
            int64_t value = 0;
            if (std::from_chars(here(), number->end, value).ec != std::errc())
                return false;
            if (value == 0 && c == '-')
                return false;
            if (real)
                *real = static_cast<double>(value);
            if (integer)
                *integer = value;
        } else {
            double value = 0;
            if (std::from_chars(here(), number->end, value).ec != std::errc())
                return false;
            if (value == 0 && c == '-')
                return false;
            if (real)
                *real = value;
        }
        next();
        return true;
    }

    // The members of the object at the current token, each handed to `read` with the index of its
    // name among `names` (the others are passed over); false when a read fails, a name of `names`
    // repeats or one may be written with an escape.
    template <Name::Key... names, typename Read>
    bool members(Read&& read) {
        if (!take('{'))
            return false;
        if (take('}'))
            return true;
        std::array<bool, sizeof...(names)> seen{};
        for (;;) {
            if (peek() != '"')
                return false;
            const int index = AnswerWalking::nameIndex<names...>(here() + 1);
            // A name written with an escape could be one of them: only unescaping could tell.
            if (index == noName && escapes_ && holdsBackslash(at_))
                return false;
            next();
            if (!take(':'))
                return false;
            if (index == noName) {
                if (!skip())
                    return false;
            } else {
                if (seen[static_cast<size_t>(index)] || !read(index))
                    return false;
                seen[static_cast<size_t>(index)] = true;
            }
            if (take('}'))
                return true;
            if (!take(','))
                return false;
        }
    }

    // The members of an object, or a value of another type passed over.
    template <Name::Key... names, typename Read>
    bool optionalMembers(Read&& read) {
        return peek() == '{' ? members<names...>(read) : skip();
    }

    // Whether the name or string at the current token may be written with an escape.
    bool holdsBackslash() { return escapes_ && holdsBackslash(at_); }

    // The elements of the array at the current token, each read by `read` at its first token (which
    // must pass over it); false when a read fails.
    template <typename Read>
    bool elements(Read&& read) {
        if (!take('['))
            return false;
        if (take(']'))
            return true;
        for (;;) {
            if (!read())
                return false;
            if (take(']'))
                return true;
            if (!take(','))
                return false;
        }
    }

  private:
    // The closing quote of the string whose token is `token`, else null. It is the last quote before
    // the next token: only whitespace can stand between the two, anything else would be a token of
    // its own.
    const char* closingQuote(const uint32_t* token) const {
        const char* open = text_ + token[0];
        const char* quote = text_ + token[1] - 1;
        while (quote > open && (*quote == ' ' || *quote == '\n' || *quote == '\r' || *quote == '\t'))
            --quote;
        return quote > open && *quote == '"' ? quote : nullptr;
    }

    // Whether the string (or name) whose token is `token` holds a backslash, in an answer that holds
    // one somewhere. Strings are asked about in the order they stand, so the next backslash is looked
    // for only once the walk has passed the last one found.
    [[gnu::always_inline]] bool holdsBackslash(const uint32_t* token) {
        if (backslash_ < token[0]) {
            const void* next = std::memchr(text_ + token[0], '\\', tokens_.size() - token[0]);
            backslash_ = next ? static_cast<size_t>(static_cast<const char*>(next) - text_) : tokens_.size();
        }
        // Whitespace alone stands between a string and the next token.
        return backslash_ < token[1];
    }

    // Whether the string whose token is `token` holds an escape that is not a plain one.
    [[gnu::always_inline]] bool badEscapes(const uint32_t* token) {
        return escapes_ && holdsBackslash(token) && !plainEscapes(token);
    }

    // Whether the escapes of the string whose token is `token` are all plain ones, found with
    // memchr so that an answer holding a few backslashes is walked nearly as fast as one without.
    // Looked at only in answers holding a backslash; a \u escape of a surrogate is left to the tree
    // read.
    bool plainEscapes(const uint32_t* token) const;

    bool skipAny();

    AnswerTokens tokens_;
    const char* text_;
    const uint32_t* at_;
    const uint32_t* end_;
    const bool escapes_;
    size_t backslash_ = 0;  // where the next backslash stands, once looked for; the size for none
};

}  // namespace quorvel
