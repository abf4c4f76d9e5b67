#include <gtest/gtest.h>

#include "QuorvelCore/Base/Base64.h"

namespace quorvel {
namespace Base64Tests {

struct Vector {
    std::string bytes;
    std::string standard;
    std::string url;
};

// RFC 4648 test vectors, and bytes whose encoding holds the two characters the alphabets differ in.
const Vector vectors[] = {
    {"", "", ""},
    {"f", "Zg==", "Zg"},
    {"fo", "Zm8=", "Zm8"},
    {"foo", "Zm9v", "Zm9v"},
    {"foob", "Zm9vYg==", "Zm9vYg"},
    {"fooba", "Zm9vYmE=", "Zm9vYmE"},
    {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
    {"\xfb\xff", "+/8=", "-_8"},
    {std::string("\x00\xff\xfe\x3e\x3f", 5), "AP/+Pj8=", "AP_-Pj8"},
};

TEST(Base64, EncodesAndDecodesBothAlphabets) {
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.standard);
        EXPECT_EQ(Base64::encode(v.bytes), v.standard);
        EXPECT_EQ(Base64::encodeURL(v.bytes), v.url);
        EXPECT_EQ(Base64::decode(v.standard), v.bytes);
        EXPECT_EQ(Base64::decodeURL(v.url), v.bytes);
    }
}

TEST(Base64, RoundTripsEveryByteValue) {
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    for (size_t length = 0; length <= bytes.size(); length += 37) {
        std::string part = bytes.substr(0, length);
        EXPECT_EQ(Base64::decode(Base64::encode(part)), part);
        EXPECT_EQ(Base64::decodeURL(Base64::encodeURL(part)), part);
    }
}

TEST(Base64, RefusesTextThatIsNotStrictlyPaddedStandardBase64) {
    const char* refused[] = {
        "Zg",         // padding missing
        "Zg=",        // length not a multiple of four
        "Z===",       // three padding characters
        "====",       // padding only
        "Zg==Zg==",   // padding inside
        "Zm9v Yg==",  // white space
        "Zm9v\nYg==",
        "-_8=",     // URL-safe alphabet
        "Zm9\x80",  // a byte outside ASCII
    };
    for (const char* text : refused)
        EXPECT_EQ(Base64::decode(text), std::nullopt) << text;
}

TEST(Base64, RefusesTextThatIsNotUnpaddedURLBase64) {
    const char* refused[] = {
        "Zg==",  // padded
        "+/8",   // standard alphabet
        "Z",     // one character cannot hold a byte
        "Zm9vY", "Zm 8",
    };
    for (const char* text : refused)
        EXPECT_EQ(Base64::decodeURL(text), std::nullopt) << text;
}

}  // namespace Base64Tests
}  // namespace quorvel
