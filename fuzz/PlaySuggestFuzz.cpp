// Google Play's suggestion answer on any bytes: the suggested terms or ParseError, nothing else.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/GooglePlay/PlaySuggest.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)PlaySuggest::parse(Fuzz::bytes(data, size));
    } catch (const ParseError&) {
    }
    return 0;
}
