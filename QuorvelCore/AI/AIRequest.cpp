#include "QuorvelCore/AI/AIRequest.h"

namespace quorvel {

int64_t scalarCount(std::string_view text) {
    // Every byte that does not continue a sequence starts a scalar.
    int64_t count = 0;
    for (unsigned char byte : text)
        count += (byte & 0xC0) != 0x80;
    return count;
}

}  // namespace quorvel
