// Page text: entity decoding and the title of a page, on any bytes.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "QuorvelCore/Base/HTMLText.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = Fuzz::bytes(data, size);

    const std::string decoded = HTMLText::decodeEntities(text);
    // No entity is shorter than the character it names, so decoding never grows a text.
    Fuzz::check(decoded.size() <= text.size(), "decoded text longer than its source");
    if (text.find('&') == std::string_view::npos)
        Fuzz::check(decoded == text, "text without '&' changed by decoding");

    (void)HTMLText::title(text);
    return 0;
}
