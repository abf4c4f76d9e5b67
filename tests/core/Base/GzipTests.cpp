#include "QuorvelCore/Base/Gzip.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>

namespace GzipTests {

using namespace quorvel;

// Bytes zlib cannot shrink much, so the compressed form spans several output windows too.
std::string noise(size_t size) {
    std::string bytes(size, '\0');
    uint32_t state = 2463534242u;
    for (char& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state);
    }
    return bytes;
}

int32_t codeOf(const std::string& compressed, size_t maxBytes = Gzip::defaultMaxBytes) {
    try {
        Gzip::decompress(compressed, maxBytes);
    } catch (const ArchiveError& error) {
        return error.code();
    }
    ADD_FAILURE() << "decompressing succeeded";
    return 0;
}

TEST(Gzip, RoundTripsAnyBytesAsOneGzipStream) {
    const std::string cases[] = {
        "",
        "{\"resultCount\":0}",
        std::string("nul\0bytes\xff\xfe", 12),
        std::string(300000, 'a'),  // output of many input windows
        noise(200000),             // compressed form of several output windows
    };
    for (const std::string& data : cases) {
        const std::string compressed = Gzip::compress(data);
        ASSERT_GE(compressed.size(), 18u);
        // RFC 1952 member header: magic 1f 8b, method deflate; level 9 is marked "slowest" (XFL 2).
        EXPECT_EQ(static_cast<uint8_t>(compressed[0]), 0x1f);
        EXPECT_EQ(static_cast<uint8_t>(compressed[1]), 0x8b);
        EXPECT_EQ(compressed[2], 8);
        EXPECT_EQ(compressed[8], 2);
        EXPECT_EQ(Gzip::decompress(compressed), data) << "size " << data.size();
    }
}

TEST(Gzip, ReadsAZlibStreamAndIgnoresBytesAfterTheStream) {
    const std::string data = "a zlib stream, not a gzip one";
    uLongf size = compressBound(data.size());
    std::string zlibForm(size, '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(zlibForm.data()), &size,
                        reinterpret_cast<const Bytef*>(data.data()), data.size(), 9),
              Z_OK);
    zlibForm.resize(size);
    EXPECT_EQ(Gzip::decompress(zlibForm), data);
    EXPECT_EQ(Gzip::decompress(Gzip::compress(data) + "trailing junk"), data);
}

TEST(Gzip, DamagedTruncatedAndOversizedInputFailWithZlibCodes) {
    const std::string data = noise(100000);
    const std::string compressed = Gzip::compress(data);
    EXPECT_EQ(codeOf(compressed.substr(0, compressed.size() / 2)), Z_BUF_ERROR);
    EXPECT_EQ(codeOf(compressed.substr(0, 10)), Z_BUF_ERROR);
    EXPECT_EQ(codeOf(""), Z_BUF_ERROR);
    EXPECT_EQ(codeOf("this is not compressed at all"), Z_DATA_ERROR);

    std::string flipped = compressed;
    flipped[flipped.size() - 6] ^= 0x55;  // inside the CRC-32 of the trailer
    EXPECT_EQ(codeOf(flipped), Z_DATA_ERROR);

    // The cap counts decompressed bytes: a small file that expands past it is refused.
    const std::string bomb = Gzip::compress(std::string(1'000'000, '\0'));
    EXPECT_LT(bomb.size(), 5000u);
    EXPECT_EQ(codeOf(bomb, 999'999), Z_MEM_ERROR);
    EXPECT_EQ(Gzip::decompress(bomb, 1'000'000).size(), 1'000'000u);
}

}  // namespace GzipTests
