// Picture sizes from headers on any bytes: a size or nothing, and never a look past the header limit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "QuorvelCore/Web/Icons/ImageHeader.h"

using namespace quorvel;
using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = Fuzz::bytes(data, size);
    if (const std::optional<ImageHeader::ImageSize> found = ImageHeader::size(bytes))
        check(found->width >= 0 && found->height >= 0, "a negative size");

    // The input repeated up to the limit: bytes after that never change the answer, so a walk
    // through JPEG segments that would go on past the limit stops there.
    if (size == 0)
        return 0;
    std::string header;
    header.reserve(ImageHeader::headerLimit + size + 16);
    header.append(bytes.substr(0, ImageHeader::headerLimit));
    while (header.size() < ImageHeader::headerLimit)
        header.append(header, 0, std::min(header.size(), ImageHeader::headerLimit - header.size()));
    const std::optional<ImageHeader::ImageSize> limited = ImageHeader::size(header);
    header.append(bytes);
    header.append(16, '\xFF');
    check(ImageHeader::size(header) == limited, "bytes past the limit changed the size");
    return 0;
}
