/*
 * Checks the escapes of one string and passes over one whole container, working on the token
 * positions and the padded text the walk already holds. The header's skip() hands skipAny() a
 * value that opens with a brace or bracket, and both reach plainEscapes() through badEscapes(),
 * which asks only for strings holding a backslash. A false from skipAny() leaves at_ where it was.
 */
#include "QuorvelCore/Base/AnswerWalk.h"

namespace quorvel {

using namespace AnswerWalking;

bool AnswerWalk::plainEscapes(const uint32_t* token) const {
    const char* const close = closingQuote(token);
    if (!close)
        return false;
    // An escaped byte is never the closing quote, so p stays at or before close and the length
    // given to memchr cannot go negative.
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
                // Surrogates that form a valid pair are refused as well.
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
    // Only entries below depth are read, and each is set when its container opens.
    std::array<bool, deepest> inObject;  // per open container: an object, else an array
    int depth = 0;
value:
    switch (text[*at]) {
        case '{':
            ++at;
            // Empty containers are taken here, without using a stack entry, so a closer met later
            // at key or value is refused, as in [1,].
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
    // The quote test comes first: it proves at[0] is a real token, so at[1] is at worst the first
    // end position, whose byte is 0.
    if (text[at[0]] != '"' || text[at[1]] != ':' || badEscapes(at))
        return false;
    at += 2;
    goto value;
// A value has just ended. In {"a":[1,2]} the comma is read at depth 2 in an array and leads to
// value, then ] and } bring depth to 1 and 0.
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
            // The closed container is itself a finished value of the one around it.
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

}  // namespace quorvel
