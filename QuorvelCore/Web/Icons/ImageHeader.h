#pragma once
// The pixel size of a PNG, JPEG, GIF or WebP picture, read from its first bytes without decoding it.
// Used to refuse downloads that are not pictures, or too small to be an app's icon, before they are
// kept on disk.
//
// The bytes come from outside servers: any input, truncated or random, answers a size or nothing, and
// nothing past the first `headerLimit` bytes is ever looked at.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvel::ImageHeader {

struct ImageSize {
    int64_t width = 0;
    int64_t height = 0;

    bool operator==(const ImageSize&) const = default;
};

// How many leading bytes a reading may look at.
inline constexpr size_t headerLimit = 65'536;

// The size the picture's header declares; nothing when the kind is not recognised or its header is cut
// short. Pure and total: safe on any bytes, from any thread.
std::optional<ImageSize> size(std::string_view bytes);

}  // namespace quorvel::ImageHeader
