// Google's error text out of an error answer's body, which may be anything a server or proxy sends.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "QuorvelCore/GooglePlay/GooglePlayPublisher.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GooglePlayPublisher::message(Fuzz::bytes(data, size));
    return 0;
}
