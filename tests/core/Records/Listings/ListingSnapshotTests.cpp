/*
 * Checks how a listing snapshot travels through JSON and how ListingHash reduces texts, image
 * addresses and screenshot lists to values that can be compared. The snapshot tests compare exact
 * output, read it back, and then feed in loose and broken input. The hash tests build on each
 * other: sha256 is checked against known digests, and text and screenshots are then compared with
 * sha256 of the normalised string they should have hashed. A second implementation,
 * textByCharacters, serves as the reference for the faster path in text.
 */
#include "QuorvelCore/Records/Listings/ListingSnapshot.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/ListingHash.h"

namespace ListingSnapshotTests {

using namespace quorvel;

// SHA-256 of zero bytes. Text that normalises to nothing and an empty screenshot list must both
// give this digest.
const char* emptyDigest = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

// Errors pass through unchanged, which the failure test relies on to see their kind.
ListingSnapshot decode(std::string_view text) {
    return parseJSON(text).get<ListingSnapshot>();
}

// The exact text fixes the key order: fields are written in walking order, not in the order given.
// Rating is listed before name in the second case, yet name comes out first. Fields that are not
// set get no key.
TEST(ListingSnapshot, JSONForms) {
    const std::pair<ListingSnapshot, const char*> cases[] = {
        {{}, R"({"fields":{}})"},
        {{{{ListingField::rating, "4.57"}, {ListingField::name, "Pixel"}}},
         R"({"fields":{"name":"Pixel","rating":"4.57"}})"},
        {{{{ListingField::icon, "https://a/b=s128"}, {ListingField::ratingCount, "1234"}}},
         R"({"fields":{"ratingCount":"1234","icon":"https://a/b=s128"}})"},
    };
    for (const auto& [snapshot, text] : cases) {
        EXPECT_EQ(writeJSON(JSON(snapshot)), text);
        EXPECT_EQ(decode(text), snapshot) << text;
    }

    // Giving every field its own distinct text means a field whose key cannot be read back, or
    // that is swapped with another, breaks the round trip.
    ListingSnapshot every;
    for (ListingField field : allListingFields)
        every.fields[field] = std::string(storedValue(field)) + " text";
    EXPECT_EQ(decode(writeJSON(JSON(every))), every);
}

TEST(ListingSnapshot, ReadingAcceptsAnyValidJSONOfTheShape) {
    const ListingSnapshot expected{{{ListingField::name, "Pixel"}, {ListingField::icon, "https://a/b"}}};
    // Key order, extra spaces and escaped slashes carry no meaning, and an unknown key beside
    // "fields" is ignored.
    EXPECT_EQ(decode(R"({ "fields" : { "icon" : "https:\/\/a\/b", "name" : "Pixel" } })"), expected);
    EXPECT_EQ(decode(R"({"other":1,"fields":{"icon":"https://a/b","name":"Pixel"}})"), expected);
}

// One bad entry rejects the whole snapshot, even when its neighbours are good. Unlike at the top
// level, an unknown key inside "fields" is an error: "title" fails although "name" beside it is
// valid, and "Name" fails because keys are case-sensitive. Values must be strings, so the number
// 4.6 is a type mismatch.
TEST(ListingSnapshot, ReadingFailsAsAWhole) {
    const std::pair<const char*, DecodingError::Kind> cases[] = {
        {R"({})", DecodingError::Kind::keyNotFound},
        {R"({"fields":null})", DecodingError::Kind::valueNotFound},
        {R"({"fields":[]})", DecodingError::Kind::typeMismatch},
        {R"({"fields":{"name":"Pixel","title":"Pixel"}})", DecodingError::Kind::dataCorrupted},
        {R"({"fields":{"Name":"Pixel"}})", DecodingError::Kind::dataCorrupted},
        {R"({"fields":{"rating":4.6}})", DecodingError::Kind::typeMismatch},
        {R"({"fields":{"name":null}})", DecodingError::Kind::valueNotFound},
        {R"("fields")", DecodingError::Kind::typeMismatch},
    };
    for (const auto& [text, kind] : cases) {
        try {
            decode(text);
            // Reached only if decode returned, so input that is wrongly accepted cannot pass
            // unnoticed.
            ADD_FAILURE() << "decoded: " << text;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), kind) << text;
        }
    }
}

// --- ListingHash ------------------------------------------------------------------------------------

TEST(ListingHash, Sha256) {
    EXPECT_EQ(ListingHash::sha256(""), emptyDigest);
    EXPECT_EQ(ListingHash::sha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(ListingHash, TextMakesWhiteSpaceUniform) {
    // A run of white space counts as one space, and white space at either end counts for nothing.
    // Line breaks are white space too, so rewrapping a description does not change its digest.
    // Composed and decomposed accents are the same text.
    const std::pair<const char*, const char*> same[] = {
        {"Edit photos.\nShare them.\n", "Edit photos.\nShare them."},
        {"Edit\tphotos", "Edit photos"},
        {"  Edit   photos  ", "Edit photos"},
        {"Edit\u00A0photos", "Edit photos"},  // no-break space
        {"Edit\u3000photos", "Edit photos"},  // ideographic space
        {"Edit\r\nphotos", "Edit photos"},
        {"caf\u00E9", "cafe\u0301"},  // precomposed and combining accent
        {"", " \n\t "},
    };
    for (const auto& [a, b] : same)
        EXPECT_EQ(ListingHash::text(a), ListingHash::text(b)) << a;

    // Case, punctuation, emoji and the presence of a space between words still count as changes.
    const std::pair<const char*, const char*> different[] = {
        {"Edit photos", "edit photos"},
        {"Edit photos", "Edit photos."},
        {"Edit photos", "Editphotos"},
        {"Edit photos", "Edit photos \U0001F4F7"},
    };
    for (const auto& [a, b] : different)
        EXPECT_NE(ListingHash::text(a), ListingHash::text(b)) << b;

    EXPECT_EQ(ListingHash::text(""), emptyDigest);
    EXPECT_EQ(ListingHash::text(" \n"), emptyDigest);
    // Shows what is actually hashed: the trimmed text with single spaces, here "Edit photos", and
    // accents in their composed form.
    EXPECT_EQ(ListingHash::text("\tEdit\n\nphotos "), ListingHash::sha256("Edit photos"));
    EXPECT_EQ(ListingHash::text("cafe\u0301"), ListingHash::sha256("caf\u00E9"));
}

// The shortcut for ASCII stretches must give the digest of the walk over every character.
TEST(ListingHash, TextShortcutMatchesCharacterWalk) {
    // Each text puts something at a spot where the shortcut might cut wrongly: a combining mark
    // after a space, joined emoji, flag pairs, Hangul jamo, invalid UTF-8. The NUL case passes its
    // length, 3 + 1 + 11 = 15, because a plain literal would end at the NUL.
    const std::string cases[] = {
        "",
        "Edit photos. Share them.",
        "  Edit\t\tphotos\n\nShare\r\nthem\v\fnow ",
        "line\r\n\r\nbreaks\rand\nmore\r",
        "Caf\u00E9 au lait, na\u00EFve r\u00E9sum\u00E9",
        "cafe\u0301 and cafe\u0301s",
        "accent after a space \u0301 and after a line feed\n\u0301 and a tab\t\u0301x",
        "\u0301 leading mark",
        "no\u00A0break\u00A0spaces\u3000and\u2003em spaces \u00A0 mixed",
        "\u00A0 around \u2028",
        "Family \U0001F468\u200D\U0001F469\u200D\U0001F467 and flags "
        "\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA!",
        "emoji\U0001F600 \U0001F44D\U0001F3FD thumbs",
        "prepend \u0600 1 and \u0600\n2",
        "Hangul \u1100\u1161\u11A8 jamo \uD55C\uAE00",
        "ZWJ after space \u200D and \u200D\U0001F600",
        "a \u0915\u094D\u0937 \u0BCA spacing \u0BC6\u0BBE",
        std::string("NUL\0inside text", 15),
        "bad \xFF bytes \xC3 here\xE2\x82 and\x80",
        "\u2019quotes\u2019 \u201Cdouble\u201D \u2014 dash\u2026",
    };
    for (const std::string& text : cases)
        EXPECT_EQ(ListingHash::text(text), ListingHash::textByCharacters(text)) << text;

    // Texts strung together from the pieces that decide where a cut may fall, in a fixed order.
    const std::string pieces[] = {" ",          "\t",         "\r",     "\n",     "\r\n",
                                  "a",          "Z",          ".",      "\u0301", "\u200D",
                                  "\U0001F600", "\U0001F1EB", "\u0600", "\u00A0", "\u3000",
                                  "\u0BBE",     "\u1161",     "\xFF",   "\xC3"};
    // The standard fixes the sequence of minstd_rand, so this seed yields the same 2000 texts on
    // each run and a failure can be repeated.
    std::minstd_rand random(30);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        // Draws 0 to 11 pieces, so empty texts occur too. Neighbours can merge: "\r" followed by
        // "\n" becomes one line break.
        for (int piece = static_cast<int>(random() % 12); piece > 0; --piece)
            text += pieces[random() % std::size(pieces)];
        EXPECT_EQ(ListingHash::text(text), ListingHash::textByCharacters(text)) << text;
    }
}

TEST(ListingHash, Identity) {
    // After the first "/image/thumb/" the last path part is dropped, as it only states the size;
    // with a single part, as in "icon.png", it is kept. Other addresses are cut at the first "="
    // that follows other text, so "==abc=def" skips its leading signs and gives "abc", while "==="
    // has nothing to keep and comes back whole.
    const std::pair<const char*, const char*> cases[] = {
        {"https://is1-ssl.mzstatic.com/image/thumb/P/1/ab/icon.png/230x0w.webp", "P/1/ab/icon.png"},
        {"https://is1-ssl.mzstatic.com/image/thumb/icon.png", "icon.png"},
        {"https://x/image/thumb/", ""},
        {"https://x/image/thumb/P/a=b/100x100.png", "P/a=b"},  // the thumb rule only
        {"https://a/image/thumb/P/1/image/thumb/x/9.png", "P/1/image/thumb/x"},
        {"https://play-lh.googleusercontent.com/abc=w240-h480-rw",
         "https://play-lh.googleusercontent.com/abc"},
        {"https://play-lh.googleusercontent.com/abc", "https://play-lh.googleusercontent.com/abc"},
        {"==abc=def", "abc"},
        {"===", "==="},
        {"", ""},
    };
    for (const auto& [address, identity] : cases)
        EXPECT_EQ(ListingHash::identity(address), identity) << address;
}

TEST(ListingHash, Screenshots) {
    // Both lists show the same two images from different hosts and in different sizes, so only the
    // identities agree.
    const std::vector<std::string> shots = {"https://a/image/thumb/P/1.png/392x696bb.jpg",
                                            "https://a/image/thumb/P/2.png/392x696bb.jpg"};
    const std::vector<std::string> resized = {"https://b/image/thumb/P/1.png/600x0w.webp",
                                              "https://b/image/thumb/P/2.png/600x0w.webp"};
    const std::vector<std::string> reversed = {shots[1], shots[0]};
    EXPECT_EQ(ListingHash::screenshots(shots), ListingHash::screenshots(resized));
    EXPECT_NE(ListingHash::screenshots(shots), ListingHash::screenshots(reversed));
    // The identities are joined by a line feed with none at the end, so order matters and an empty
    // list hashes as empty text.
    EXPECT_EQ(ListingHash::screenshots(shots), ListingHash::sha256("P/1.png\nP/2.png"));
    EXPECT_EQ(ListingHash::screenshots({}), emptyDigest);
}

}  // namespace ListingSnapshotTests
