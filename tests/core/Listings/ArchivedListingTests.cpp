/*
 * Checks how ArchivedListing turns a saved store page into a ListingSnapshot. The page's bytes are
 * unpacked if they are gzip and made valid UTF-8, then the readers for the given store are tried
 * in turn, and the text found is cleaned of tags, entities and odd spacing. Most cases are tables
 * of a page and its expected snapshot, with std::nullopt where nothing can be read. The steps that
 * can be called alone, such as clean, text, softwareName and language, have tests of their own.
 */
#include "QuorvelCore/Listings/ArchivedListing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "QuorvelCore/Base/Gzip.h"
#include "QuorvelCore/Base/JSON.h"
#include "support/Fixtures.h"

namespace ArchivedListingTests {

using namespace quorvel;
using quorvel::fixtures::handMade;
using quorvel::fixtures::storeFixture;

// A reading as its JSON, so that a failure shows what was read.
std::string shown(const std::optional<ListingSnapshot>& snapshot) {
    return snapshot ? writeJSON(JSON(*snapshot)) : "nothing";
}

// Without a second text the field gets no key at all, which is not the same as an empty text when
// snapshots are compared. The field parameter lets Play cases fill the short description instead
// of the subtitle.
ListingSnapshot snapshot(std::string name, std::optional<std::string> second = std::nullopt,
                         ListingField field = ListingField::subtitle) {
    ListingSnapshot made;
    made.fields[ListingField::name] = std::move(name);
    if (second)
        made.fields[field] = std::move(*second);
    return made;
}

// The data is pasted in unchecked, so that cases can pass broken JSON.
std::string lockupPage(const std::string& data) {
    return "<html><body><script type=\"application/json\" id=\"serialized-server-data\">" + data +
           "</script></body></html>";
}

// Appended after the lockup data as a witness: a result of "Fallback" means that the lockup reader
// found nothing and a later reader took over.
const std::string structuredFallback =
    R"(<script type="application/ld+json">{"@type":"SoftwareApplication","name":"Fallback"}</script>)";

TEST(ArchivedListing, EachPageLayoutReadsItsListing) {
    struct Case {
        std::string page;
        Store store;
        std::optional<ListingSnapshot> expected;
    };
    // Each row names the store explicitly, because the store picks the chain of readers. That is
    // why one unreadable page appears under two stores and why readable pages yield nothing under
    // the wrong one.
    const Case cases[] = {
        {handMade("archive", "appstore-lockup.html"), Store::appStore,
         snapshot("Pocket Tides & Moons", "Tide tables for every coast")},
        {handMade("archive", "appstore-structured.html"), Store::appStore,
         snapshot("Pocket Tides", "Tide & moon tables")},
        {handMade("archive", "itunes-title.html"), Store::iPad,
         snapshot("Pocket Tides")},  // the no-break space is white space
        {handMade("archive", "play-old.html"), Store::googlePlay, snapshot("Pocket Tides")},
        {handMade("archive", "play-itemprop.html"), Store::googlePlay, snapshot("Pocket Tides")},
        {handMade("archive", "unreadable.html"), Store::appStore, std::nullopt},
        {handMade("archive", "unreadable.html"), Store::googlePlay, std::nullopt},
        {"", Store::mac, std::nullopt},
        // The chain of the store it is given, not of the page's origin.
        {handMade("archive", "appstore-lockup.html"), Store::googlePlay, std::nullopt},
        {handMade("archive", "play-old.html"), Store::appStore, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(ArchivedListing::read(c.store, c.page)), shown(c.expected)) << c.page.substr(0, 200);
}

TEST(ArchivedListing, TheCurrentPlayPageReadsFromItsDataBlock) {
    const std::optional<ListingSnapshot> read = ArchivedListing::read(
        Store::googlePlay, storeFixture("play-details/google-translate-en-us-2026.html"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->fields.at(ListingField::name), "Google Translate");
    // Only the presence of the short description is checked, not its wording; the size check below
    // then rules out further fields.
    EXPECT_TRUE(read->fields.contains(ListingField::shortDescription));
    EXPECT_EQ(read->fields.size(), 2u);  // rating, installs and the rest are not taken over
}

TEST(ArchivedListing, GzipPagesReadAsTheirContent) {
    const std::string page = handMade("archive", "appstore-lockup.html");
    // Two empty readings would be equal as well; the layout table above is what proves that this
    // page yields a listing.
    EXPECT_EQ(ArchivedListing::read(Store::appStore, Gzip::compress(page)),
              ArchivedListing::read(Store::appStore, page));
    EXPECT_EQ(ArchivedListing::text(Gzip::compress(page)), page);
    // The magic bytes without a stream after them: read as they are.
    const std::string fake = "\x1f\x8b not gzip <div id=\"title\"><h1>Odd</h1>";
    EXPECT_EQ(ArchivedListing::text(fake), "\x1f\ufffd not gzip <div id=\"title\"><h1>Odd</h1>");
    EXPECT_EQ(ArchivedListing::read(Store::appStore, fake), snapshot("Odd"));
    // Invalid UTF-8 becomes U+FFFD.
    EXPECT_EQ(ArchivedListing::text("a\xff"
                                    "b"),
              "a\ufffd"
              "b");
}

TEST(ArchivedListing, LockupSearchStopsAtDepthSixAndTheFifthElement) {
    struct Case {
        std::string data;
        std::optional<ListingSnapshot> expected;
    };
    // Counting the outermost object as depth 0, the object under "f" is at depth 6 and its lockup
    // is found; the extra "g" moves it to 7, out of reach. In an array the element at index 4 is
    // still searched and the one at index 5 is not.
    const Case cases[] = {
        // The lockup member's object at depth 6 is found, at 7 it is not.
        {R"({"a":{"b":{"c":{"d":{"e":{"f":{"lockup":{"title":"Deep"}}}}}}}})", snapshot("Deep")},
        {R"({"a":{"b":{"c":{"d":{"e":{"f":{"g":{"lockup":{"title":"Deep"}}}}}}}}})", snapshot("Fallback")},
        {R"([0,1,2,3,{"lockup":{"title":"Fifth"}}])", snapshot("Fifth")},
        {R"([0,1,2,3,4,{"lockup":{"title":"Sixth"}}])", snapshot("Fallback")},
        // A title that is no string is no lockup; a subtitle that is no string is left out.
        {R"({"lockup":{"title":5}})", snapshot("Fallback")},
        {R"({"lockup":{"title":"Name","subtitle":7}})", snapshot("Name")},
        // A title that cleans to nothing ends the reading: the later readers are not tried.
        {R"({"lockup":{"title":"<b></b> "}})", std::nullopt},
        {R"("just text")", snapshot("Fallback")},
        {R"({"broken")", snapshot("Fallback")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(ArchivedListing::read(Store::appStore, lockupPage(c.data) + structuredFallback)),
                  shown(c.expected))
            << c.data;
}

// The first block has another type, the second gives its type as an array, which is not accepted,
// and the third is not JSON. None of them may stop the search, and the fourth must match although
// another attribute comes before its type.
TEST(ArchivedListing, StructuredDataTakesTheFirstApplicationBlock) {
    const std::string page =
        R"(<script type="application/ld+json">{"@type":"WebPage","name":"Not this"}</script>)"
        R"(<script type="application/ld+json">{"@type":["MobileApplication"],"name":"Nor this"}</script>)"
        R"(<script type="application/ld+json">{ not json }</script>)"
        R"(<script data-x="1" type="application/ld+json">{"@type":"MobileApplication","name":"This"}</script>)";
    EXPECT_EQ(ArchivedListing::softwareName(page), "This");
    EXPECT_EQ(ArchivedListing::softwareName("<p>none</p>"), std::nullopt);
}

TEST(ArchivedListing, CleaningLeavesPlainSingleSpacedText) {
    // Tags go before entities are decoded; the other way round, "&lt;b&gt;" would become a tag and
    // vanish. The comment must go as a whole, since dropping just what lies between angle brackets
    // would leave its word "comment" behind. Direction marks disappear, and line breaks, tabs and
    // no-break spaces fold into single spaces.
    const std::pair<std::string, std::string> cases[] = {
        {"  Tides &amp;\u200e Moons\n <i>Pro</i>", "Tides & Moons Pro"},
        {"<b></b><!-- a <b>comment</b> -->", ""},
        {"&lt;b&gt;kept&lt;/b&gt;", "<b>kept</b>"},  // entities decoded after the tags went
        {"\u200fRight\u00a0\u00a0to left\t", "Right to left"},
        {"", ""},
    };
    for (const auto& [raw, expected] : cases)
        EXPECT_EQ(ArchivedListing::clean(raw), expected) << raw;
}

TEST(ArchivedListing, MetaDescriptionIsAShortDescriptionUpToEightyCharacters) {
    struct Case {
        std::string meta;
        std::optional<std::string> shortDescription;
    };
    const std::string eighty(80, 'x');
    // One character too many drops the description altogether; it is not cut down to eighty.
    const std::string eightyOne(81, 'x');
    std::string withEntity(79, 'x');  // counted once cleaned: the entity is one character
    // Copied before the entity is appended below. 79 letters and "&" make exactly 80, whereas the
    // raw text with "&amp;" has 84 characters and would be refused if it were counted uncleaned.
    const std::string entityCleaned = withEntity + "&";
    withEntity.append("&amp;");
    const Case cases[] = {
        {eighty, eighty},
        {eightyOne, std::nullopt},
        {withEntity, entityCleaned},
        {"  ", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string page = R"(<html><head><meta name="description" content=")";
        page.append(c.meta);
        page.append(
            R"("><script type="application/ld+json">{"@type":"SoftwareApplication","name":"Tides"}</script>)");
        // The name comes from the structured data in each row, so only the short description
        // varies. The blank one cleans to nothing and leaves no field.
        EXPECT_EQ(ArchivedListing::read(Store::googlePlay, page),
                  snapshot("Tides", c.shortDescription, ListingField::shortDescription))
            << c.meta;
    }
}

TEST(ArchivedListing, PageLanguageComesFromTheHtmlElement) {
    // A lang attribute on another element does not count, a line break before the attribute is
    // allowed, and the value is returned with its own capitals, as "EN-us" shows.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {handMade("archive", "appstore-french.html"), "fr-FR"},
        {handMade("archive", "appstore-lockup.html"), "en-US"},
        {"<html>\n<body lang=\"de\">", std::nullopt},
        {"<HTML lang=\"de\">", std::nullopt},  // the pattern is case-sensitive
        {"<html\nlang=\"EN-us\">", "EN-us"},
    };
    for (const auto& [page, expected] : cases)
        EXPECT_EQ(ArchivedListing::language(page), expected) << page.substr(0, 80);
}

}  // namespace ArchivedListingTests
