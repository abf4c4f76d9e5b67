#include "QuorvelCore/Base/ICUText.h"

#include "QuorvelCore/Base/ValidUTF8.h"

namespace quorvel {

std::vector<UTF8Scalar> utf8Scalars(std::string_view text) {
    std::vector<UTF8Scalar> out;
    for (size_t at = 0; at < text.size();) {
        const UTF8Sequence sequence = utf8SequenceAt(text, at);
        out.push_back({at, at + sequence.length, sequence.whole ? UChar32(sequence.value) : 0xFFFD});
        at += sequence.length;
    }
    return out;
}

std::vector<UChar32> codePoints(std::string_view text) {
    std::vector<UChar32> out;
    for (const UTF8Scalar& scalar : utf8Scalars(text))
        out.push_back(scalar.value);
    return out;
}

}  // namespace quorvel
