/*
 * Checks the text form of an icon print, the comparison of two prints and the lookup of a stored
 * one. A print is a row of bytes that text() writes as hexadecimal and fromText() reads back, but
 * only at the full stored length. looksLike() compares prints byte by byte and accepts unequal
 * lengths. The database test joins these parts: it stores the text and expects
 * IconStore::iconPrint to return the parsed print, or nothing.
 */
#include "QuorvelCore/Records/Listings/IconPrint.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Database/IconStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"

using namespace quorvel;

namespace {

// Takes any number of bytes, so the tests can compare prints of two or three values that fromText
// would refuse.
IconPrint printOf(std::vector<uint8_t> colours) {
    return IconPrint{std::move(colours)};
}

// A full stored print whose bytes count 0, 1, 2 ... 191.
IconPrint counting() {
    std::vector<uint8_t> colours;
    // No value wraps, as 191 still fits a byte. Every position holds a different value, so a
    // swapped or shifted byte makes the print unequal.
    for (size_t i = 0; i < IconPrint::storedLength; ++i)
        colours.push_back(static_cast<uint8_t>(i));
    return printOf(colours);
}

// Takes the store as the text kept in the column, which ties the tests to the stored names: "ios"
// must be what Store::appStore looks up, and "android" what Store::googlePlay does.
void keepPrint(const QuorvelDatabase& db, std::string_view store, std::string_view identity,
               std::string_view print) {
    db.write([&](SQLiteConnection& connection) {
        connection.execute("INSERT INTO icon_print (store, identity, print, read_at) VALUES (?, ?, ?, ?)",
                           store, identity, print, "2026-01-05 06:00:00.000");
    });
}

}  // namespace

TEST(IconPrint, TextIsTwoLowerCaseDigitsPerByte) {
    // 0x0A must keep its leading zero: without it the text would be "00aff7b" and the pairs after
    // it would shift.
    EXPECT_EQ(printOf({0x00, 0x0A, 0xFF, 0x7B}).text(), "000aff7b");
    EXPECT_EQ(printOf({}).text(), "");
}

TEST(IconPrint, TextReadsBackToAnEqualPrint) {
    const IconPrint print = counting();
    const std::string text = print.text();
    // 192 bytes at two digits each.
    ASSERT_EQ(text.size(), 384u);
    EXPECT_EQ(text.substr(0, 8), "00010203");
    EXPECT_EQ(IconPrint::fromText(text), print);
}

TEST(IconPrint, FromTextWantsExactly384HexDigits) {
    const std::string valid = counting().text();
    std::string upper = valid;
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string oneBadPair = valid;
    // Digits 200 and 201 are byte 100, so the pair "64" becomes "g4".
    oneBadPair[200] = 'g';
    std::string signedPair = valid;
    // Replaces byte 5, "05". Parsers such as strtol accept a sign and would read "+1" as 1.
    signedPair.replace(10, 2, "+1");
    std::string blankPair = valid;
    // Replaces byte 191, "bf", at the very end. strtol would skip the blank and read 15.
    blankPair.replace(382, 2, " f");

    struct Case {
        const char* name;
        std::string text;
        bool reads;
    };
    // The three spoilt pairs keep the length at 384, so only the check of the digits can reject
    // them.
    const std::vector<Case> cases = {
        {"384 lower-case digits", valid, true},
        {"upper-case digits", upper, true},
        {"383 characters", valid.substr(0, 383), false},
        {"385 characters", valid + "0", false},
        {"empty", "", false},
        {"a pair that is not hexadecimal", oneBadPair, false},
        {"a sign in a pair", signedPair, false},
        {"a blank in the last pair", blankPair, false},
        // 192 two-byte characters are 384 bytes of UTF-8 but no digits.
        {"non-ASCII of the right byte count",
         [] {
             std::string text;
             for (int i = 0; i < 192; ++i)
                 text += "\xC3\xA9";
             return text;
         }(),
         false},
    };
    for (const Case& c : cases) {
        const std::optional<IconPrint> print = IconPrint::fromText(c.text);
        EXPECT_EQ(print.has_value(), c.reads) << c.name;
        if (print) {
            EXPECT_EQ(*print, counting()) << c.name;
        }
    }
}

TEST(IconPrint, LooksLikeBelowADifferenceOf32) {
    struct Case {
        const char* name;
        std::vector<uint8_t> a;
        std::vector<uint8_t> b;
        bool alike;
    };
    // The limit is exclusive and holds for each position by itself: 100 against 131 passes, 100
    // against 132 does not. For 0 against 255 the difference must be taken wider than a byte,
    // where it would wrap to 1 and look alike. An empty print has no position to compare and so
    // looks like any other.
    const std::vector<Case> cases = {
        {"equal", {10, 200, 30}, {10, 200, 30}, true},
        {"31 apart everywhere", {0, 255, 100}, {31, 224, 131}, true},
        {"32 apart at one place", {0, 255, 100}, {0, 255, 132}, false},
        {"32 apart downwards", {50}, {18}, false},
        {"the whole range apart", {0}, {255}, false},
        {"only the shorter length counts", {5, 5}, {5, 5, 250, 0}, true},
        {"a difference inside the shorter length counts", {5, 100}, {5, 5, 5}, false},
        {"one empty", {}, {0, 255}, true},
        {"both empty", {}, {}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printOf(c.a).looksLike(printOf(c.b)), c.alike) << c.name;
        // The order must not matter: 50 against 18 differs by 32 whichever is subtracted.
        EXPECT_EQ(printOf(c.b).looksLike(printOf(c.a)), c.alike) << c.name << " (swapped)";
    }
}

TEST(IconPrintDatabase, ReadsThePrintOfTheStoreAndIdentity) {
    const auto db = QuorvelDatabase::inMemory();
    const std::string identity = "Purple126/v4/3f/aa/01/3faa01/AppIcon-0-1x_U007emarketing-0-10.png";
    keepPrint(*db, "ios", identity, counting().text());
    // The row exists, so the last lookup finds nothing because of its text and not for want of a
    // row.
    keepPrint(*db, "android", "broken", "not a print");

    EXPECT_EQ(IconStore::iconPrint(*db, Store::appStore, identity), counting());
    EXPECT_EQ(IconStore::iconPrint(*db, Store::iPad, identity), std::nullopt)
        << "another store keeps its own prints";
    // One more character is enough to miss: the identity is matched in full, not by its beginning.
    EXPECT_EQ(IconStore::iconPrint(*db, Store::appStore, identity + "x"), std::nullopt);
    EXPECT_EQ(IconStore::iconPrint(*db, Store::googlePlay, "broken"), std::nullopt)
        << "a stored text that is no print";
}
