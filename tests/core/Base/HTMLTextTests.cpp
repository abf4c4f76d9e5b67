/*
 * Checks two helpers for text taken from HTML, first with tables of small inputs and then with
 * stored Google Play pages. decodeEntities replaces numeric character references and a few named
 * entities in one pass and copies what it does not recognise. title finds the first title element
 * and gives its content decoded by the same rules, or nothing when there is no complete element.
 * The page tests load their input by name through storePage, so their expected texts are tied to
 * the content of those fixtures.
 */
#include "QuorvelCore/Base/HTMLText.h"

#include <gtest/gtest.h>

#include "support/Fixtures.h"

#include <string>

namespace HTMLTextTests {

using namespace quorvel;

std::string storePage(const std::string& name) {
    return fixtures::storeFixture(name);
}

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(HTMLTextDecode, Entities) {
    // Three bytes in UTF-8, so five of these are 15 bytes and 10 code points but 5 characters; the
    // rows that repeat it tell the three ways of counting apart.
    const std::string acute = "e\u0301";  // one character of two code points
    struct Case {
        std::string text;
        std::string expected;
    };
    // Decoding is a single pass: "&amp;amp;" gives "&amp;", which is not decoded again. U+10FFFF
    // (1114111) is the last code point accepted; 1114112 and the surrogates, 0xD800 (55296) to
    // 0xDFFF, stay as text. The length rule counts up to the next ";": in "&xxxxx&amp;" the entity
    // text is "xxxxx&amp", nine characters, so the whole piece is copied. With one more x it is
    // ten, the first "&" is copied alone, and the scan then meets "&amp;" and decodes it.
    const Case cases[] = {
        {"", ""},
        {"plain text; no entity", "plain text; no entity"},
        {"a &amp; b", "a & b"},
        {"&lt;b&gt; &quot;x&quot; &apos;y&apos; 1&nbsp;2", "<b> \"x\" 'y' 1\u00A02"},
        {"&#233;", "\u00E9"},
        {"&#xE9;", "\u00E9"},
        {"&#XE9;&#xe9;", "\u00E9\u00E9"},
        {"&#65;&#x41;&#0065;", "AAA"},
        {"&#x1F600;", "\U0001F600"},
        {"&#x10FFFF;", "\U0010FFFF"},
        {"&#1114111;", "\U0010FFFF"},
        {"&amp;amp;", "&amp;"},
        // Not recognised: copied as they are.
        {"&#xD800;", "&#xD800;"},
        {"&#55296;&#xDFFF;", "&#55296;&#xDFFF;"},
        {"&#x110000;", "&#x110000;"},
        {"&#1114112;", "&#1114112;"},
        {"&#;&#x;&#X;", "&#;&#x;&#X;"},
        {"&#x1G;&#12a;&#+65;&#-1;&# 65;", "&#x1G;&#12a;&#+65;&#-1;&# 65;"},
        {"&copy; &AMP; &Amp; &eacute;", "&copy; &AMP; &Amp; &eacute;"},
        {"&;", "&;"},
        // No ";" after the "&": the "&" is copied alone and the scan goes on.
        {"x & y", "x & y"},
        {"AT&T", "AT&T"},
        // A stray "&" takes everything up to the next ";" as its entity text.
        {"a & b &amp; c", "a & b &amp; c"},
        {"&&amp;", "&&amp;"},
        // Nine characters of entity text are one piece; ten make the "&" stand alone.
        {"&#00000065;", "A"},
        {"&xxxxx&amp;", "&xxxxx&amp;"},
        {"&xxxxxx&amp;", "&xxxxxx&"},
        {"&#000000065;", "&#000000065;"},
        {"&a very long piece; &lt;", "&a very long piece; <"},
        // Characters are counted as seen, not as bytes or code points.
        {"&\u00E9\u00E9\u00E9\u00E9\u00E9&amp;", "&\u00E9\u00E9\u00E9\u00E9\u00E9&amp;"},
        {"&" + repeated(acute, 5) + "&amp;", "&" + repeated(acute, 5) + "&amp;"},
        {"&" + repeated(acute, 6) + "&amp;", "&" + repeated(acute, 6) + "&"},
        {"&\U0001F468\u200D\U0001F469\u200D\U0001F467xxxx&amp;",
         "&\U0001F468\u200D\U0001F469\u200D\U0001F467xxxx&amp;"},
        // A mark on the "&" or the ";" makes it another character.
        {"&\u0301amp; &amp;", "&\u0301amp; &"},
        {"&amp;\u0301", "&amp;\u0301"},
        // Bytes that are not UTF-8 pass through.
        {"\xFF&amp;\xFE", "\xFF&\xFE"},
        {"&\xFF;", "&\xFF;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HTMLText::decodeEntities(c.text), c.expected) << c.text;
}

TEST(HTMLTextDecode, NulCodePointIsACharacter) {
    // The length is passed because a std::string made from the literal alone would end at the NUL
    // and hold just "a".
    EXPECT_EQ(HTMLText::decodeEntities("a&#0;b"), std::string("a\0b", 3));
}

TEST(HTMLTextTitle, TitleElement) {
    struct Case {
        std::string page;
        std::optional<std::string> expected;
    };
    // Tag names match in lower case at both ends, so a lower-case start with "</TITLE>" counts as
    // never closed. An empty element gives an empty string, which is not the same answer as
    // std::nullopt for no title. Attributes are skipped, and spaces and line breaks in the content
    // are kept.
    const Case cases[] = {
        {"<html><head><title>Hello</title></head></html>", "Hello"},
        {"<title id=\"main-title\">Hello &amp; more</title>", "Hello & more"},
        {"<title>  spaced out \n</title>", "  spaced out \n"},
        {"<title></title>", ""},
        {"<title>first</title><svg><title>second</title></svg>", "first"},
        {"<title>&#39;quoted&#39; &copy;</title>", "'quoted' &copy;"},
        {"<TITLE>Hello</TITLE>", std::nullopt},
        {"<title>Hello</TITLE>", std::nullopt},
        {"<html><body>no title</body></html>", std::nullopt},
        {"<title", std::nullopt},
        {"<title>never closed", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HTMLText::title(c.page), c.expected) << c.page;
}

TEST(HTMLTextStorePages, Titles) {
    struct Case {
        const char* file;
        const char* expected;
    };
    const Case cases[] = {
        {"play-details/minecraft-en-us-2026.html", "Minecraft: Dream it, Build it! - Apps on Google Play"},
        {"play-search/panda-en-us-2026.html", "panda - Android Apps on Google Play"},
        {"play-developer/mojang-developer-name-2026.html", "Android Apps by Mojang on Google Play"},
    };
    // An optional equals a plain text only when it holds a value, so a page in which no title is
    // found fails here.
    for (const auto& c : cases)
        EXPECT_EQ(HTMLText::title(storePage(c.file)), c.expected) << c.file;
}

TEST(HTMLTextStorePages, DecodingAWholePage) {
    const std::string page = storePage("play-details/minecraft-en-us-2026.html");
    const std::string decoded = HTMLText::decodeEntities(page);

    // The escaped form must be in the raw page, or finding the plain one after decoding would
    // prove nothing.
    EXPECT_NE(page.find("Editors&#39; Choice"), std::string::npos);
    EXPECT_NE(decoded.find("Editors' Choice"), std::string::npos);
    EXPECT_NE(decoded.find("it's pretty self explanatory and there's nothing I need to say about it"),
              std::string::npos);
    // This relies on the page holding no doubly escaped text: "&amp;#39;" would correctly decode
    // to "&#39;" and be found here.
    EXPECT_EQ(decoded.find("&#39;"), std::string::npos);
    EXPECT_EQ(decoded.find("&quot;"), std::string::npos);
    // A script's "&" followed closely by ";" is an unrecognised entity and stays as it is.
    EXPECT_NE(decoded.find("&(d=!0);"), std::string::npos);
    // Each "&#39;" shrinks from five bytes to one, so a decoded page has to be shorter.
    EXPECT_LT(decoded.size(), page.size());
}

TEST(HTMLTextStorePages, DescriptionsOfListPages) {
    const std::string page = storePage("play-developer/mojang-developer-name-2026.html");
    // The marker ends with the quote that opens the attribute value, so the next quote in the page
    // closes it; a quote inside the value would have to be written as an entity.
    const std::string marker = "<meta name=\"description\" property=\"og:description\" content=\"";
    const size_t start = page.find(marker);
    // Fatal, as the offsets below are computed from start, and npos plus a length would wrap round
    // to a small number.
    ASSERT_NE(start, std::string::npos);
    const size_t end = page.find('"', start + marker.size());
    ASSERT_NE(end, std::string::npos);
    // Cuts out the value without its quotes. The marker is 60 bytes long, so with start at 100 and
    // end at 200 this takes 40 bytes from position 160.
    EXPECT_EQ(HTMLText::decodeEntities(page.substr(start + marker.size(), end - start - marker.size())),
              "Enjoy millions of the latest Android apps, games, music, movies, TV, books, magazines & more. "
              "Anytime, anywhere, across your devices.");

    const std::string search = HTMLText::decodeEntities(storePage("play-search/panda-en-us-2026.html"));
    // Tags pass through decoding unchanged, so the text searched for can include the markup around
    // the name.
    EXPECT_NE(search.find("<span class=\"DdYX5\">Little Panda's Restaurant</span>"), std::string::npos);
}

}  // namespace HTMLTextTests
