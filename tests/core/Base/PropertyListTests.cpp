/*
 * Checks PropertyList::read against the XML and binary forms of a property list: well-formed input
 * must give the expected PlistValue tree, anything else an empty optional. XML cases are literal
 * strings, while binary ones are put together by bplist(), which lays out header, objects, offset
 * table and trailer and lets a test alter the trailer before it is written. Fixtures that hold one
 * list in both forms tie the two readers together. The refusal tests work on bounds, nesting,
 * cycles and growth, where a damaged list could lead a reader out of its buffer or into endless
 * work.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "QuorvelCore/Base/PropertyList.h"
#include "support/Fixtures.h"

namespace quorvel {
namespace PropertyListTests {

std::string plistFixture(const std::string& name) {
    return fixtures::handMade("plist", name);
}

// The trailer fields of a hand-assembled binary list; tests spoil one of them at a time.
struct Trailer {
    uint8_t offsetSize = 1;
    uint8_t refSize = 1;
    uint64_t count = 0;  // 0: the number of objects given
    uint64_t top = 0;
    uint64_t tableStart = 0;  // 0: where the offset table really starts
};

// Writes the highest byte first: 0x0102 with length 2 shifts by 8, then 0, giving 01 02. Bits
// above the given length are dropped, so the caller must choose a length that fits.
void putBigEndian(std::string& out, uint64_t value, int length) {
    for (int shift = (length - 1) * 8; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// "bplist00", the objects in order, the offset table (one or two bytes an offset) and the trailer.
std::string bplist(const std::vector<std::string>& objects, std::function<void(Trailer&)> spoil = {}) {
    // The trailer gets its real values before spoil runs, so whatever spoil sets is written as it
    // stands, zero included. The "no objects" case relies on that.
    std::string out = "bplist00";
    std::vector<size_t> offsets;
    for (const std::string& object : objects) {
        // Offsets count from the start of the buffer, so the first object is at 8, just after the
        // header.
        offsets.push_back(out.size());
        out += object;
    }
    Trailer trailer;
    // Each offset is smaller than the size reached here, so one byte is enough up to 255. Two
    // bytes carry the helper to 65535; larger lists would need a wider table.
    trailer.offsetSize = out.size() > 0xFF ? 2 : 1;
    trailer.count = objects.size();
    trailer.tableStart = out.size();
    // Taken before spoil, so a spoiled offset size changes only what the trailer claims, while the
    // table keeps its true width.
    int offsetSize = trailer.offsetSize;
    if (spoil)
        spoil(trailer);
    for (size_t offset : offsets)
        putBigEndian(out, offset, offsetSize);
    // Six zero bytes, two size bytes and three 8-byte numbers make the 32-byte trailer. With the
    // 8-byte header no list can be shorter than 40 bytes, which is why 8 + 31 is refused below.
    out += std::string(6, '\0');
    out += static_cast<char>(trailer.offsetSize);
    out += static_cast<char>(trailer.refSize);
    putBigEndian(out, trailer.count, 8);
    putBigEndian(out, trailer.top, 8);
    putBigEndian(out, trailer.tableStart, 8);
    return out;
}

// Taking int lets callers write values such as 0xFF, which a braced list of char could reject as
// narrowing. Only the low byte of each value is kept.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int value : values)
        out += static_cast<char>(value);
    return out;
}

TEST(PropertyList, ReadsEveryKindInBothForms) {
    for (const char* name : {"types.xml", "types.bplist"}) {
        SCOPED_TRACE(name);
        std::optional<PlistValue> root = PropertyList::read(plistFixture(name));
        ASSERT_TRUE(root);
        ASSERT_EQ(root->kind(), PlistValue::Kind::dictionary);
        // Keys are compared as a list, so their order in the file has to survive in both forms.
        EXPECT_EQ(root->keys(),
                  (std::vector<std::string>{"text", "ascii", "small", "negative", "big", "largest", "real",
                                            "yes", "no", "day", "bytes", "nested", "empty"}));
        // The last character lies beyond U+FFFF, so the binary form has to join two UTF-16 units
        // into one character.
        EXPECT_EQ(*root->member("text")->text(), "Café ☕ 𝄞");
        EXPECT_EQ(*root->member("ascii")->text(), "plain");
        EXPECT_EQ(root->member("small")->integerValue(), 7);
        EXPECT_EQ(root->member("negative")->integerValue(), -42);
        EXPECT_EQ(root->member("big")->integerValue(), int64_t{1} << 40);
        EXPECT_EQ(root->member("largest")->integerValue(), INT64_MAX);
        EXPECT_EQ(root->member("real")->realValue(), 2.5);
        EXPECT_EQ(root->member("yes")->booleanValue(), true);
        EXPECT_EQ(root->member("no")->booleanValue(), false);
        // Dates are seconds from the start of 2001 in UTC: 8459 days of 86400 seconds, plus 45015
        // seconds for 12:30:15.
        EXPECT_EQ(root->member("day")->dateValue(), 730902615.0);
        // The length is given because the data starts with a zero byte; built from the literal
        // alone, the string would be empty.
        EXPECT_EQ(*root->member("bytes")->bytes(), std::string("\x00\x01plist\xff", 8));
        const PlistValue* nested = root->member("nested");
        ASSERT_EQ(nested->items().size(), 2u);
        EXPECT_EQ(*nested->items()[0].items()[1].items()[1].member("deep")->text(), "end");
        EXPECT_TRUE(nested->items()[1].items().empty());
        EXPECT_EQ(root->member("empty")->kind(), PlistValue::Kind::dictionary);
        EXPECT_EQ(root->member("absent"), nullptr);
    }
}

TEST(PropertyList, BothFormsOfOneListGiveTheSameTree) {
    std::optional<PlistValue> xml = PropertyList::read(plistFixture("hints.xml"));
    std::optional<PlistValue> binary = PropertyList::read(plistFixture("hints.bplist"));
    // Without this check two failed reads would compare equal, and the test would pass on nothing.
    ASSERT_TRUE(xml);
    EXPECT_EQ(xml, binary);
}

TEST(PropertyList, XMLTextForms) {
    // Besides plain values these fix the tolerated forms: a root without the plist element, a byte
    // order mark, a document type with its own entity, blanks around a number, and hexadecimal,
    // where 0x1F is 31. Character data, CDATA and text on both sides of a comment join into one
    // string. Dates before 2001 are negative, so one second earlier is -1.
    const std::pair<std::string, PlistValue> cases[] = {
        {"<plist><string>a &lt;b&gt; &amp; &quot;c&quot; &apos;d&apos;</string></plist>",
         PlistValue::string("a <b> & \"c\" 'd'")},
        {"<plist><string>&#233;&#x263A;&#x1D11E;</string></plist>", PlistValue::string("é☺𝄞")},
        {"<plist><string>x<![CDATA[<not a tag> & ]]>y<!-- note -->z</string></plist>",
         PlistValue::string("x<not a tag> & yz")},
        {"<string/>", PlistValue::string("")},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- made by hand -->\n<plist version='1.0'> <true></true> "
         "</plist>\n",
         PlistValue::boolean(true)},
        {"<!DOCTYPE plist [ <!ENTITY x \"y\"> ]><plist><integer> 0x1F </integer></plist>",
         PlistValue::integer(31)},
        {"<plist><integer>-9223372036854775808</integer></plist>", PlistValue::integer(INT64_MIN)},
        {"<plist><real>-1.5e3</real></plist>", PlistValue::real(-1500)},
        {"<plist><real>+2</real></plist>", PlistValue::real(2)},
        {"<plist><date>2001-01-01T00:00:00Z</date></plist>", PlistValue::date(0)},
        {"<plist><date>2000-12-31T23:59:59Z</date></plist>", PlistValue::date(-1)},
        {"<plist><data>\n  aGk=\n</data></plist>", PlistValue::data("hi")},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(PropertyList::read(text), expected) << text;
}

TEST(PropertyList, ALaterKeyOfTheSameNameWins) {
    std::optional<PlistValue> root = PropertyList::read(
        "<plist><dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict></plist>");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->member("a")->integerValue(), 2);
}

TEST(PropertyList, RefusesXMLThatIsNoPropertyList) {
    // Most entries are a small step from valid input. 9223372036854775808 is one more than
    // INT64_MAX, 2023 has no 29 February, and U+0000 and the surrogate U+D800 are not characters
    // XML allows. A value needs exactly one root, with nothing but blanks or comments after it.
    const std::string cases[] = {
        "",
        "   ",
        plistFixture("error-page.html"),
        "{\"hints\": []}",
        "<plist></plist>",
        "<plist/>",
        "<plist><string>open</plist>",
        "<plist><string>a</string>",
        "<plist><array><string>a</string></dict></plist>",
        "<plist><key>a</key></plist>",
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><string>a</string><true/></dict></plist>",
        "<plist><string>a<b/></string></plist>",
        "<plist><integer>12a</integer></plist>",
        "<plist><integer></integer></plist>",
        "<plist><integer>9223372036854775808</integer></plist>",
        "<plist><real>1.5.2</real></plist>",
        "<plist><date>2023-02-29T00:00:00Z</date></plist>",
        "<plist><date>2023-01-01 00:00:00</date></plist>",
        "<plist><data>a*==</data></plist>",
        "<plist><string>&nbsp;</string></plist>",
        "<plist><string>&#0;</string></plist>",
        "<plist><string>&#xD800;</string></plist>",
        "<plist><string>&amp</string></plist>",
        "<plist><true>x</true></plist>",
        "<plist><null/></plist>",
        "<plist><true/></plist> trailing",
        "<plist><true/><true/></plist>",
        "<!-- never closed",
        "<plist><string><![CDATA[never closed</string></plist>",
    };
    for (const std::string& text : cases)
        EXPECT_FALSE(PropertyList::read(text)) << text;
}

TEST(PropertyList, NestingIsBoundedInBothForms) {
    auto xmlArrays = [](int depth) {
        std::string text = "<plist>";
        for (int i = 0; i < depth; ++i)
            text += "<array>";
        for (int i = 0; i < depth; ++i)
            text += "</array>";
        return text + "</plist>";
    };
    // Object i is an array holding object i + 1; the last is empty.
    auto binaryArrays = [](int depth) {
        // 0xA1 marks an array of one element, followed by its reference; 0xA0 is an empty array.
        // Depth 3 gives A1 01, A1 02, A0. References are one byte wide, so depth must not exceed
        // 256.
        std::vector<std::string> objects;
        for (int i = 0; i + 1 < depth; ++i)
            objects.push_back(bytes({0xA1, i + 1}));
        objects.push_back(bytes({0xA0}));
        return bplist(objects);
    };
    EXPECT_TRUE(PropertyList::read(xmlArrays(PropertyList::maxDepth)));
    EXPECT_FALSE(PropertyList::read(xmlArrays(PropertyList::maxDepth + 1)));
    // Far past the limit, where a reader that recursed first and checked afterwards could exhaust
    // the stack.
    EXPECT_FALSE(PropertyList::read(xmlArrays(100000)));
    EXPECT_TRUE(PropertyList::read(binaryArrays(PropertyList::maxDepth)));
    EXPECT_FALSE(PropertyList::read(binaryArrays(PropertyList::maxDepth + 1)));
}

TEST(PropertyList, BinarySharedObjectsAreReadButCyclesRefused) {
    // Object 0: array [1, 1]; object 1: "a".
    EXPECT_EQ(PropertyList::read(bplist({bytes({0xA2, 1, 1}), bytes({0x51, 'a'})})), [] {
        PlistValue array = PlistValue::array();
        array.append(PlistValue::string("a"));
        array.append(PlistValue::string("a"));
        return array;
    }());
    // Object 0 holds itself; the next case goes round through two objects. Refusing every object
    // met a second time would not do, since the shared string above must be read twice.
    EXPECT_FALSE(PropertyList::read(bplist({bytes({0xA1, 0})})));
    EXPECT_FALSE(PropertyList::read(bplist({bytes({0xA1, 1}), bytes({0xA1, 0})})));
    // A dictionary whose value is the dictionary itself.
    EXPECT_FALSE(PropertyList::read(bplist({bytes({0xD1, 1, 0}), bytes({0x51, 'k'})})));
}

TEST(PropertyList, BinaryListThatGrowsTooLargeWhenUnfoldedIsRefused) {
    // Forty arrays each holding the next one twice: 2^40 values once unfolded.
    std::vector<std::string> objects;
    // Object i names object i + 1 twice, and object 40 is the string. The objects take only 40 * 3
    // + 2 = 122 bytes and contain no cycle, so neither the input size nor a cycle check reveals
    // the growth.
    for (int i = 0; i < 40; ++i)
        objects.push_back(bytes({0xA2, i + 1, i + 1}));
    objects.push_back(bytes({0x51, 'x'}));
    EXPECT_FALSE(PropertyList::read(bplist(objects)));
}

TEST(PropertyList, RefusesBinaryOffsetsCountsAndSizesOutsideTheBuffer) {
    // A marker's high four bits give the kind and the low four the length: 0x51 is an ASCII string
    // of one byte. A low half of F means that an integer object with the real count follows, as in
    // the 0x5F and 0xAF cases.
    const std::string string = bytes({0x51, 'a'});
    // With the one string, the object is at 8, the table at 10 and the trailer from 11 to 42. A
    // count of 2 would take its second offset from the trailer. Moving the table to 9 makes 'a',
    // 97, the offset, beyond the 43 bytes. Values near 2^64 test the arithmetic: 10 + (2^64 - 1)
    // wraps to 9, which looks in range. The later cases leave the trailer right and break an
    // object instead.
    const std::pair<const char*, std::string> cases[] = {
        {"too short for a trailer", std::string("bplist00") + std::string(31, '\0')},
        {"no objects", bplist({string}, [](Trailer& t) { t.count = 0; })},
        {"top object past the count", bplist({string}, [](Trailer& t) { t.top = 1; })},
        {"offset size 0", bplist({string}, [](Trailer& t) { t.offsetSize = 0; })},
        {"offset size 9", bplist({string}, [](Trailer& t) { t.offsetSize = 9; })},
        {"ref size 0", bplist({string}, [](Trailer& t) { t.refSize = 0; })},
        {"count larger than the table", bplist({string}, [](Trailer& t) { t.count = 2; })},
        {"count near 2^64", bplist({string}, [](Trailer& t) { t.count = ~uint64_t{0}; })},
        {"table inside the header", bplist({string}, [](Trailer& t) { t.tableStart = 4; })},
        {"table past the trailer", bplist({string}, [](Trailer& t) { t.tableStart = 1000; })},
        {"table start near 2^64", bplist({string}, [](Trailer& t) { t.tableStart = ~uint64_t{0} - 2; })},
        {"offset pointing at the table", bplist({string}, [](Trailer& t) { t.tableStart -= 1; })},
        {"string longer than the object area", bplist({bytes({0x55, 'a'})})},
        {"long string count near 2^63",
         bplist({bytes({0x5F, 0x13, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0})})},
        {"negative long count",
         bplist({bytes({0x5F, 0x13, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})})},
        {"count written as a 16-byte integer",
         bplist({bytes({0xAF, 0x14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})})},
        {"count that is no integer", bplist({bytes({0xAF, 0x51, 'a'})})},
        {"UTF-16 text past the area", bplist({bytes({0x63, 0, 'a'})})},
        {"array refs past the area", bplist({bytes({0xA4, 0})})},
        {"ref to no object", bplist({bytes({0xA1, 5}), string})},
        {"integer cut short", bplist({bytes({0x13, 0, 0, 1})})},
        {"integer of 32 bytes", bplist({bytes({0x15, 0})})},
        {"real of 1 byte", bplist({bytes({0x20, 0})})},
        {"date marker of another size", bplist({bytes({0x32, 0, 0, 0, 0})})},
        {"non-ASCII byte in an ASCII string", bplist({bytes({0x51, 0xE9})})},
        {"dictionary key that is no text", bplist({bytes({0xD1, 1, 1}), bytes({0x10, 1})})},
        {"null", bplist({bytes({0x00})})},
        {"fill", bplist({bytes({0x0F})})},
        {"UID", bplist({bytes({0x80, 1})})},
        {"unknown marker", bplist({bytes({0x70})})},
    };
    for (const auto& [what, data] : cases)
        EXPECT_FALSE(PropertyList::read(data)) << what;
}

TEST(PropertyList, BinaryIntegersOfEverySize) {
    // The low half of the marker is a power of two: 0x10 has one byte, 0x13 eight, 0x14 sixteen.
    // One, two and four bytes are unsigned, so FF is 255; eight and sixteen are two's complement,
    // so a final FE after all FF is -2. Sixteen bytes are accepted only if the value fits int64_t:
    // 2^63, the last case, does not.
    const std::pair<std::string, int64_t> cases[] = {
        {bytes({0x10, 0xFF}), 255},
        {bytes({0x11, 0x01, 0x00}), 256},
        {bytes({0x12, 0xFF, 0xFF, 0xFF, 0xFF}), 4294967295},
        {bytes({0x13, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}), -2},
        {bytes({0x14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9}), 9},
        {bytes({0x14, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                0xFF, 0xFD}),
         -3},
    };
    for (const auto& [object, expected] : cases)
        EXPECT_EQ(PropertyList::read(bplist({object})), PlistValue::integer(expected)) << expected;
    // Beyond 64 signed bits.
    EXPECT_FALSE(
        PropertyList::read(bplist({bytes({0x14, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0})})));
}

TEST(PropertyList, BinaryTextWithALoneSurrogateKeepsAReplacementCharacter) {
    // 0x62 announces two UTF-16 units, D834 and 0061. The first is a high surrogate without its
    // partner; it alone is replaced, and the unit after it must still come out as 'a'.
    EXPECT_EQ(PropertyList::read(bplist({bytes({0x62, 0xD8, 0x34, 0x00, 'a'})})),
              PlistValue::string("\uFFFDa"));
}

TEST(PropertyList, EveryCutOfAValidListIsRefused) {
    for (const char* name : {"types.bplist", "types.xml", "hints.bplist", "hints.xml"}) {
        std::string whole = plistFixture(name);
        // The whole list has to be readable first, otherwise the refusals below would say nothing
        // about the cuts.
        ASSERT_TRUE(PropertyList::read(whole)) << name;
        // The XML files end with a line break after </plist>, which may go.
        size_t keep = std::string_view(name).ends_with(".xml") ? 1 : 0;
        // Starts from the empty text. The longest cut leaves out one byte of a binary list, and
        // the line break plus the closing '>' of an XML one.
        for (size_t length = 0; length + keep < whole.size(); ++length)
            EXPECT_FALSE(PropertyList::read(std::string_view(whole).substr(0, length)))
                << name << " cut at " << length;
    }
}

}  // namespace PropertyListTests
}  // namespace quorvel
