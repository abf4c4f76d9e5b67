#include "QuorvelCore/Base/AnswerWalk.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorvel {

using namespace AnswerWalking;

bool AnswerWalk::plainEscapes(const uint32_t* token) const {
    const char* const close = closingQuote(token);
    if (!close)
        return false;
    for (const char* p = text_ + token[0] + 1;; ++p) {
        p = static_cast<const char*>(std::memchr(p, '\\', static_cast<size_t>(close - p)));
        if (!p)
            return true;
        ++p;
        switch (*p) {
            case '"':
            case '\\':
            case '/':
            case 'b':
            case 'f':
            case 'n':
            case 'r':
            case 't':
                break;
            case 'u': {
                unsigned value = 0;
                for (int i = 1; i <= 4; ++i) {
                    const char c = p[i];
                    unsigned nibble;
                    if (digit(c))
                        nibble = static_cast<unsigned>(c - '0');
                    else if (c >= 'a' && c <= 'f')
                        nibble = static_cast<unsigned>(c - 'a' + 10);
                    else if (c >= 'A' && c <= 'F')
                        nibble = static_cast<unsigned>(c - 'A' + 10);
                    else
                        return false;
                    value = value * 16 + nibble;
                }
                if (value >= 0xD800 && value <= 0xDFFF)
                    return false;
                p += 4;
                break;
            }
            default:
                return false;
        }
    }
}

// Passes over a container in one loop over locals, with the kinds of the open containers on a
// stack, so that the walk stays in registers.
bool AnswerWalk::skipAny() {
    const char* const text = text_;
    const uint32_t* at = at_;
    std::array<bool, deepest> inObject;  // per open container: an object, else an array
    int depth = 0;
value:
    switch (text[*at]) {
        case '{':
            ++at;
            if (text[*at] == '}') {
                ++at;
                goto after;
            }
            if (depth == deepest)
                return false;
            inObject[static_cast<size_t>(depth++)] = true;
            goto key;
        case '[':
            ++at;
            if (text[*at] == ']') {
                ++at;
                goto after;
            }
            if (depth == deepest)
                return false;
            inObject[static_cast<size_t>(depth++)] = false;
            goto value;
        case '"':
            if (badEscapes(at))
                return false;
            ++at;
            goto after;
        case 't':
            if (!spells(text + *at, "true") || !ends(text[*at + 4]))
                return false;
            ++at;
            goto after;
        case 'f':
            if (!spells(text + *at, "false") || !ends(text[*at + 5]))
                return false;
            ++at;
            goto after;
        case 'n':
            if (!spells(text + *at, "null") || !ends(text[*at + 4]))
                return false;
            ++at;
            goto after;
        case '-':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9':
            if (!numberText(text + *at))
                return false;
            ++at;
            goto after;
        default:  // a 0 byte past the last token too
            return false;
    }
key:
    if (text[at[0]] != '"' || text[at[1]] != ':' || badEscapes(at))
        return false;
    at += 2;
    goto value;
after:
    if (depth == 0) {
        at_ = at;
        return true;
    }
    switch (text[*at++]) {
        case ',':
            if (inObject[static_cast<size_t>(depth - 1)])
                goto key;
            goto value;
        case '}':
            if (!inObject[static_cast<size_t>(depth - 1)])
                return false;
            --depth;
            goto after;
        case ']':
            if (inObject[static_cast<size_t>(depth - 1)])
                return false;
            --depth;
            goto after;
        default:
            return false;
    }
}

// Copied 16 bytes at a time up to each backslash: the texts walked lie in AnswerTokens' padded copy,
// so reading up to 15 bytes past a text stays inside it, and `to` is made long enough for the bytes
// written past its end, cut off at the end.
bool AnswerWalk::unescaped(std::string_view raw, std::string& to) {
    // No escape undone is longer than it is written (\uFFFF is three bytes).
    to.resize(raw.size() + 16);
    char* out = to.data();
    const char* p = raw.data();
    const char* const end = p + raw.size();
#if defined(__SSE2__)
    const __m128i backslash = _mm_set1_epi8('\\');
#endif
    while (p < end) {
#if defined(__SSE2__)
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, backslash)));
        if (mask == 0) {
            p += 16;
            out += 16;
            continue;
        }
        const unsigned plain = static_cast<unsigned>(__builtin_ctz(mask));
        p += plain;
        out += plain;
        if (p >= end)
            break;
#else
        if (*p != '\\') {
            *out++ = *p++;
            continue;
        }
#endif
        // The first pass closed the string, so a backslash is followed by the byte it escapes.
        if (p + 1 >= end)
            return false;
        const char escaped = p[1];
        p += 2;
        switch (escaped) {
            case '"':
            case '\\':
            case '/':
                *out++ = escaped;
                break;
            case 'b':
                *out++ = '\b';
                break;
            case 'f':
                *out++ = '\f';
                break;
            case 'n':
                *out++ = '\n';
                break;
            case 'r':
                *out++ = '\r';
                break;
            case 't':
                *out++ = '\t';
                break;
            case 'u': {
                if (end - p < 4)
                    return false;
                unsigned value = 0;
                for (size_t i = 0; i < 4; ++i) {
                    const char c = p[i];
                    unsigned nibble;
                    if (digit(c))
                        nibble = static_cast<unsigned>(c - '0');
                    else if (c >= 'a' && c <= 'f')
                        nibble = static_cast<unsigned>(c - 'a' + 10);
                    else if (c >= 'A' && c <= 'F')
                        nibble = static_cast<unsigned>(c - 'A' + 10);
                    else
                        return false;
                    value = value * 16 + nibble;
                }
                // Surrogates, paired or not, are left to the tree read.
                if (value >= 0xD800 && value <= 0xDFFF)
                    return false;
                p += 4;
                if (value < 0x80) {
                    *out++ = static_cast<char>(value);
                } else if (value < 0x800) {
                    *out++ = static_cast<char>(0xC0 | (value >> 6));
                    *out++ = static_cast<char>(0x80 | (value & 0x3F));
                } else {
                    *out++ = static_cast<char>(0xE0 | (value >> 12));
                    *out++ = static_cast<char>(0x80 | ((value >> 6) & 0x3F));
                    *out++ = static_cast<char>(0x80 | (value & 0x3F));
                }
                break;
            }
            default:
                return false;
        }
    }
    // The last plain bytes were copied up to 15 past the end.
    to.resize(static_cast<size_t>(out - to.data()) - static_cast<size_t>(p > end ? p - end : 0));
    return true;
}

}  // namespace quorvel
