/*
 * Builds small PNG, JPEG, GIF and WebP headers byte by byte and checks the size that
 * ImageHeader::size reads from them. The helpers stack up: the integer writers feed the segment
 * and chunk builders, those feed one builder per format, and cases() collects the results with the
 * expected size or none. One test runs the table as it is, another cuts its readable entries at
 * every shorter length. The remaining tests cover picture files, the 64 KiB limit and random bytes
 * behind real signatures.
 */
#include "QuorvelCore/Web/Icons/ImageHeader.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace quorvel;
using ImageHeader::ImageSize;

namespace quorvel::ImageHeader {
// Stands in the namespace of ImageSize, where GoogleTest looks it up by the argument's type.
void PrintTo(const ImageSize& size, std::ostream* out) {
    *out << size.width << " x " << size.height;
}
}  // namespace quorvel::ImageHeader

namespace {

// Takes int so that values above 127 can be listed: in a list of char they would be narrowing
// errors wherever char is signed.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int value : values)
        out += static_cast<char>(value);
    return out;
}

// Writes the lowest count bytes, highest first, and drops anything above them: bigEndian(13, 4)
// gives 00 00 00 0D.
std::string bigEndian(uint64_t value, int count) {
    std::string out;
    for (int i = count - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// The same with the lowest byte first: 300 is 0x012C, so littleEndian(300, 2) gives 2C 01.
std::string littleEndian(uint64_t value, int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// The signature and the IHDR chunk of a PNG (its checksum left zero: the reader never looks at it).
std::string png(uint32_t width, uint32_t height, std::string_view kind = "IHDR") {
    // The explicit length 8 covers the whole signature. After it come the chunk length 13 (4 + 4 +
    // 5 bytes) and the chunk name, which puts the width at byte 16 and the height at byte 20. A
    // readable PNG therefore needs 24 bytes.
    return std::string("\x89PNG\r\n\x1A\n", 8) + bigEndian(13, 4) + std::string(kind) + bigEndian(width, 4) +
           bigEndian(height, 4) + bytes({8, 2, 0, 0, 0}) + bigEndian(0, 4);
}

// One JPEG segment: FF, the marker, the length (counting itself) and the payload.
std::string segment(int marker, const std::string& payload) {
    // The two marker bytes are not counted: a payload of 14 bytes gives the length 16. The field
    // holds at most 65,535, so a payload may have no more than 65,533 bytes.
    return bytes({0xFF, marker}) + bigEndian(payload.size() + 2, 2) + payload;
}

// A frame header of three components; its marker may be any of the start-of-frame kinds.
std::string frame(int marker, uint16_t width, uint16_t height) {
    // JPEG stores the height before the width, the reverse of the parameter order here.
    return segment(marker, bytes({8}) + bigEndian(height, 2) + bigEndian(width, 2) +
                               bytes({3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1}));
}

const std::string soi = bytes({0xFF, 0xD8});
// The length 5 keeps the zero byte that ends the JFIF name; the plain literal would lose it.
const std::string app0 = segment(0xE0, std::string("JFIF\0", 5) + bytes({1, 1, 0, 0, 1, 0, 1, 0, 0}));

std::string gif(std::string_view version, uint16_t width, uint16_t height) {
    // The sides stand at bytes 6 and 8, so 10 bytes are enough to read a GIF; the last three
    // complete its screen descriptor.
    return std::string(version) + littleEndian(width, 2) + littleEndian(height, 2) + bytes({0xF0, 0, 0});
}

std::string riff(std::string_view chunk, const std::string& afterChunkSize) {
    // The RIFF size counts from "WEBP" on, and the chunk's payload starts at byte 20 of the file.
    // RIFF pads odd payloads with one byte; none is added here, so payloads must have an even
    // length.
    std::string body =
        std::string("WEBP") + std::string(chunk) + littleEndian(afterChunkSize.size(), 4) + afterChunkSize;
    return "RIFF" + littleEndian(body.size(), 4) + body;
}

std::string vp8(uint16_t width, uint16_t height) {
    // Three bytes of frame tag and the start code 9D 01 2A put the width at byte 26 and the height
    // at byte 28, ending at byte 30.
    return riff("VP8 ", bytes({0x30, 0x01, 0x00, 0x9D, 0x01, 0x2A}) + littleEndian(width, 2) +
                            littleEndian(height, 2) + std::string(4, '\0'));
}

// The low 14 bits hold the width less one and the next 14 the height less one: (511 << 14) | 1023
// stands for 1024 x 512. The five zero bytes bring the file to 30 bytes.
std::string vp8l(int signature, uint32_t bits) {
    return riff("VP8L", bytes({signature}) + littleEndian(bits, 4) + std::string(5, '\0'));
}

// The stored sizes are the width and height less one, 24 bits each.
std::string vp8x(uint32_t widthLessOne, uint32_t heightLessOne) {
    // Four bytes of flags and reserved space come first, so the sides start at bytes 24 and 27.
    // 511 is written as FF 01 00.
    return riff("VP8X",
                bytes({0x10, 0, 0, 0}) + littleEndian(widthLessOne, 3) + littleEndian(heightLessOne, 3));
}

std::string fixture(const std::string& name) {
    return fixtures::handMade("images", name);
}

// An exact-size copy on the heap, so that a sanitizer build sees any read past the end.
std::optional<ImageSize> sizeOfCopy(std::string_view data) {
    // A std::string keeps a terminating zero behind its data, where a read one byte too far would
    // go unseen. The vector has no such spare byte.
    const std::vector<char> copy(data.begin(), data.end());
    return ImageHeader::size(std::string_view(copy.data(), copy.size()));
}

struct Case {
    const char* name;
    std::string data;
    std::optional<ImageSize> expected;
};

std::vector<Case> cases() {
    const std::optional<ImageSize> none;
    // Some entries would mislead a careless reader. Taking the C4 segment for a frame would give
    // 257 x 257, from its 01 01 pairs. A segment length of 1 is impossible, as the length counts
    // its own two bytes, and the valid frame behind it must not be reached. In the lossy WebP,
    // 0xC000 | 120 sets the two bits above the 14 of the width, which must be masked off to leave
    // 120.
    return {
        {"png 16 x 16", png(16, 16), ImageSize{16, 16}},
        {"png 15 x 200", png(15, 200), ImageSize{15, 200}},
        {"png of the largest 32-bit sides", png(0xFFFFFFFF, 0x80000000), ImageSize{0xFFFFFFFF, 0x80000000}},
        {"png cut at 23 bytes", png(16, 16).substr(0, 23), none},
        {"png whose first chunk is not IHDR", png(16, 16, "IDAT"), none},
        {"jpeg frame after an application segment", soi + app0 + frame(0xC0, 640, 480), ImageSize{640, 480}},
        {"jpeg progressive frame", soi + frame(0xC2, 1024, 768), ImageSize{1024, 768}},
        {"jpeg fill bytes between segments", soi + app0 + bytes({0xFF, 0xFF, 0xFF}) + frame(0xC1, 300, 200),
         ImageSize{300, 200}},
        {"jpeg C4, C8 and CC are ordinary segments",
         soi + segment(0xC4, std::string(20, '\x01')) + segment(0xC8, std::string(12, '\x02')) +
             segment(0xCC, std::string(12, '\x03')) + frame(0xCF, 48, 64),
         ImageSize{48, 64}},
        {"jpeg segment length below 2",
         soi + bytes({0xFF, 0xE0, 0x00, 0x01}) + std::string(8, '\0') + frame(0xC0, 16, 16), none},
        {"jpeg without FF where a segment starts", soi + bytes({0x00, 0xE0}) + std::string(10, '\0'), none},
        {"jpeg that ends before its frame", soi + app0, none},
        {"jpeg frame past the first 64 KiB",
         soi + segment(0xE1, std::string(65'533, '\0')) + frame(0xC0, 640, 480), none},
        {"gif of 9 bytes", std::string("GIF89a") + bytes({0x2C, 0x01, 0xC8}), none},
        {"gif89a 300 x 200", std::string("GIF89a") + bytes({0x2C, 0x01, 0xC8, 0x00}), ImageSize{300, 200}},
        {"gif87a", gif("GIF87a", 32, 17), ImageSize{32, 17}},
        {"gif of another version", gif("GIF88a", 32, 17), none},
        {"webp lossy, 14 bits kept", vp8(0xC000 | 120, 0x4000 | 80), ImageSize{120, 80}},
        {"webp lossless", vp8l(0x2F, (511u << 14) | 1023u), ImageSize{1024, 512}},
        {"webp lossless without its 2F signature", vp8l(0x2E, 0), none},
        {"webp extended with zero width bytes", vp8x(0, 0xFFFFFF), ImageSize{1, 0x1000000}},
        {"webp extended", vp8x(511, 255), ImageSize{512, 256}},
        {"webp of 29 bytes", vp8x(511, 255).substr(0, 29), none},
        {"webp with an unknown first chunk", riff("ALPH", std::string(14, '\0')), none},
        {"riff that is not webp", "RIFF" + littleEndian(22, 4) + "WAVEfmt " + std::string(18, '\0'), none},
        {"html", "<!doctype html><html><body>Not Found</body></html>", none},
        {"empty", "", none},
    };
}

}  // namespace

TEST(ImageHeader, ReadsTheDeclaredSize) {
    for (const Case& c : cases())
        EXPECT_EQ(sizeOfCopy(c.data), c.expected) << c.name;
}

TEST(ImageHeader, ReadsRealPictureFiles) {
    // These inputs come from files and not from the builders above, so a layout mistake shared by
    // builder and reader would show here.
    EXPECT_EQ(ImageHeader::size(fixture("icon-16x16.png")), (ImageSize{16, 16}));
    EXPECT_EQ(ImageHeader::size(fixture("narrow-15x200.png")), (ImageSize{15, 200}));
}

TEST(ImageHeader, LooksNoFurtherThanTheFirst64KiB) {
    // The frame starts at byte 65,531 and needs 10 bytes: within the whole data, beyond the limit.
    const std::string late = soi + segment(0xE1, std::string(65'525, '\0')) + frame(0xC0, 640, 480);
    // 2 bytes of start marker, 4 of segment header and 65,525 of payload. The limit of 65,536
    // leaves 5 bytes of the frame, which end just before its height.
    ASSERT_EQ(late.size() - frame(0xC0, 640, 480).size(), 65'531u);
    EXPECT_EQ(ImageHeader::size(late), std::nullopt);

    const std::string early = soi + segment(0xE1, std::string(65'515, '\0')) + frame(0xC0, 640, 480);
    // Here the frame starts at byte 65,521 and its sides end before byte 65,530. The rest of the
    // frame runs past the limit, which does no harm.
    EXPECT_EQ(ImageHeader::size(early), (ImageSize{640, 480}));
}

TEST(ImageHeader, EveryCutOfAPictureGivesItsSizeOrNothing) {
    for (const Case& c : cases()) {
        if (!c.expected)
            continue;
        for (size_t length = 0; length < c.data.size(); ++length) {
            const std::optional<ImageSize> cut = sizeOfCopy(std::string_view(c.data).substr(0, length));
            // Which lengths are readable depends on the format, so nothing is also accepted. What
            // must not happen is a size made from half a field, such as a height from three of its
            // four bytes.
            if (cut) {
                EXPECT_EQ(cut, c.expected) << c.name << " cut at " << length;
            }
        }
    }
    // The shortest readable PNG, GIF and WebP are exactly as long as their headers.
    EXPECT_EQ(sizeOfCopy(png(16, 16).substr(0, 24)), (ImageSize{16, 16}));
    EXPECT_EQ(sizeOfCopy(png(16, 16).substr(0, 23)), std::nullopt);
    EXPECT_EQ(sizeOfCopy(gif("GIF89a", 16, 16).substr(0, 10)), (ImageSize{16, 16}));
    EXPECT_EQ(sizeOfCopy(vp8(16, 16).substr(0, 30)), (ImageSize{16, 16}));
}

TEST(ImageHeader, RandomBytesBehindEachSignatureStayInBounds) {
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes of the RIFF size; as plain literals these strings would
    // end after "RIFF".
    const std::vector<std::string> signatures = {
        "\x89PNG\r\n\x1A\n"s,   soi, "GIF89a"s, "RIFF\0\0\0\0WEBPVP8 "s, "RIFF\0\0\0\0WEBPVP8L"s,
        "RIFF\0\0\0\0WEBPVP8X"s};
    // The fixed seed repeats the same data on every run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(20260101);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<size_t> length(0, 300);
    int read = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string data = signatures[round % signatures.size()];
        // May be 0 to 3 as well, which leaves a GIF short of its 10 bytes.
        const size_t extra = length(random);
        // Even rounds add evenly spread bytes, odd rounds make about half of them FF. With six
        // signatures a signature always meets the same kind: the JPEG marker, at index 1, gets the
        // bytes rich in FF that look like further markers.
        for (size_t i = 0; i < extra; ++i)
            data +=
                static_cast<char>(round % 2 == 0 ? byte(random) : (byte(random) < 128 ? 0xFF : byte(random)));
        const std::optional<ImageSize> size = sizeOfCopy(data);
        if (!size)
            continue;
        ++read;
        // A 32-bit side with its top bit set must not come out negative, so the bounds run from 0
        // to the largest unsigned 32-bit value.
        EXPECT_GE(size->width, 0);
        EXPECT_GE(size->height, 0);
        EXPECT_LE(size->width, int64_t{0xFFFFFFFF});
        EXPECT_LE(size->height, int64_t{0xFFFFFFFF});
    }
    // The GIF rounds alone read whenever they are long enough, so the walk did reach the parsers.
    EXPECT_GT(read, 0);
}
