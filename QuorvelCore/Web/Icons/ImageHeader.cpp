/*
 * Recognises a picture by its opening signature and reads width and height from where that format
 * keeps them. size cuts the input to the header limit and hands it to one of four format readers,
 * which check the length before reading. PNG and JPEG store numbers most significant byte first,
 * GIF and WebP least significant first.
 */
#include "QuorvelCore/Web/Icons/ImageHeader.h"

namespace quorvel::ImageHeader {

namespace {

// The cast matters where char is signed: 0xFF would otherwise read as -1 and match no marker. The
// index must lie inside the data.
uint8_t byteAt(std::string_view data, size_t index) {
    return static_cast<uint8_t>(data[index]);
}

// The unsigned number of `count` bytes from `start`, most significant first; nothing when the bytes
// run past the end.
std::optional<uint64_t> bigEndian(std::string_view data, size_t start, size_t count) {
    // Subtracting after the first test avoids start + count, which could wrap round.
    if (start > data.size() || count > data.size() - start)
        return std::nullopt;
    uint64_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value = (value << 8) | byteAt(data, start + i);
    return value;
}

// As bigEndian, least significant byte first.
std::optional<uint64_t> littleEndian(std::string_view data, size_t start, size_t count) {
    if (start > data.size() || count > data.size() - start)
        return std::nullopt;
    uint64_t value = 0;
    for (size_t i = count; i > 0; --i)
        value = (value << 8) | byteAt(data, start + i - 1);
    return value;
}

std::optional<ImageSize> sized(std::optional<uint64_t> width, std::optional<uint64_t> height) {
    if (!width || !height)
        return std::nullopt;
    return ImageSize{static_cast<int64_t>(*width), static_cast<int64_t>(*height)};
}

bool startsWith(std::string_view data, size_t at, std::string_view text) {
    // substr throws when at is past the end, hence the first test; a tail that is too short simply
    // compares unequal.
    return at <= data.size() && data.substr(at, text.size()) == text;
}

std::optional<ImageSize> png(std::string_view data) {
    // Eight signature bytes and a four-byte chunk length put the chunk type at 12, width at 16 and
    // height at 20, which makes 24 bytes.
    if (data.size() < 24 || !startsWith(data, 12, "IHDR"))
        return std::nullopt;
    return sized(bigEndian(data, 16, 4), bigEndian(data, 20, 4));
}

bool isStartOfFrame(uint8_t marker) {
    // C4 (Huffman tables), C8 (reserved) and CC (arithmetic coding) share the range but hold no frame.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<ImageSize> jpeg(std::string_view data) {
    // Skips the two opening bytes FF D8. The loop condition keeps i + 8, the furthest byte read
    // below, inside the data.
    size_t i = 2;
    // Every step moves i forward by at least one, so the walk ends within the bytes it was given.
    while (i + 9 < data.size()) {
        if (byteAt(data, i) != 0xFF)
            return std::nullopt;
        const uint8_t marker = byteAt(data, i + 1);
        if (marker == 0xFF) {
            // FF may be repeated as padding before a marker, so only one byte is passed.
            i += 1;
            continue;
        }
        const uint64_t length = *bigEndian(data, i + 2, 2);
        // The frame holds its height before its width, hence i + 7 for the width and i + 5 for the
        // height.
        if (isStartOfFrame(marker))
            return sized(bigEndian(data, i + 7, 2), bigEndian(data, i + 5, 2));
        if (length < 2)
            return std::nullopt;
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // is followed by one at 20.
        i += length + 2;
    }
    return std::nullopt;
}

std::optional<ImageSize> gif(std::string_view data) {
    if (data.size() < 10)
        return std::nullopt;
    return sized(littleEndian(data, 6, 2), littleEndian(data, 8, 2));
}

std::optional<ImageSize> webp(std::string_view data) {
    if (data.size() < 30)
        return std::nullopt;
    const std::string_view chunk = data.substr(12, 4);
    if (chunk == "VP8 ") {
        // The low 14 bits are the size and the top two a scaling hint: 0x4200 gives 0x0200, or
        // 512.
        const uint64_t width = *littleEndian(data, 26, 2) & 0x3FFF;
        const uint64_t height = *littleEndian(data, 28, 2) & 0x3FFF;
        return ImageSize{static_cast<int64_t>(width), static_cast<int64_t>(height)};
    }
    if (chunk == "VP8L") {
        if (byteAt(data, 20) != 0x2F)
            return std::nullopt;
        // Two 14-bit fields sit side by side, each holding the side less one, so a stored 511
        // means 512.
        const uint64_t bits = *littleEndian(data, 21, 4);
        return ImageSize{static_cast<int64_t>((bits & 0x3FFF) + 1),
                         static_cast<int64_t>(((bits >> 14) & 0x3FFF) + 1)};
    }
    if (chunk == "VP8X") {
        // The canvas sides are 24-bit numbers, also stored less one; the height ends at byte 29,
        // within the 30 required above.
        return ImageSize{static_cast<int64_t>(*littleEndian(data, 24, 3) + 1),
                         static_cast<int64_t>(*littleEndian(data, 27, 3) + 1)};
    }
    return std::nullopt;
}

}  // namespace

std::optional<ImageSize> size(std::string_view bytes) {
    // A JPEG whose frame header lies beyond this cut yields no size.
    const std::string_view data = bytes.substr(0, headerLimit);
    if (startsWith(data, 0, "\x89PNG\r\n\x1A\n"))
        return png(data);
    if (data.size() >= 2 && byteAt(data, 0) == 0xFF && byteAt(data, 1) == 0xD8)
        return jpeg(data);
    if (startsWith(data, 0, "GIF87a") || startsWith(data, 0, "GIF89a"))
        return gif(data);
    if (data.size() >= 30 && startsWith(data, 0, "RIFF") && startsWith(data, 8, "WEBP"))
        return webp(data);
    return std::nullopt;
}

}  // namespace quorvel::ImageHeader
