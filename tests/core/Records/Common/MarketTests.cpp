/*
 * Pins down the storefront table and the Market value that is built on it. The table tests come
 * first, and the market tests then expect some of the same identifiers back: on() finds one by
 * country, while make() keeps just what it is handed. The constructors lower-case country and
 * language but decoding does not, so a decoded market can differ from a built one with the same
 * codes. The remaining tests follow a market into its derived forms: key, Play language, JSON text
 * and hash. The tests share no state of their own and may run in any order.
 */
#include "QuorvelCore/Records/Common/Market.h"

#include <gtest/gtest.h>

#include <set>
#include <unordered_map>
#include <unordered_set>

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Records/Common/StorefrontTable.h"

using namespace quorvel;

TEST(StorefrontTable, CountsAndDisjointness) {
    // The sizes depend on each other: 32 + 143 = 175 holds only while no country stands in both
    // tables. A country added to the first table changes its own count, the total, the country
    // count and the number of identifiers below.
    EXPECT_EQ(StorefrontTable::first().size(), 32u);
    EXPECT_EQ(StorefrontTable::added().size(), 143u);
    EXPECT_EQ(StorefrontTable::ids().size(), 175u);
    EXPECT_EQ(StorefrontTable::firstCountries().size(), 32u);

    // A set drops duplicates, so 175 entries after both tables went in mean that no two countries
    // share an identifier.
    std::set<std::string> identifiers;
    for (const auto& [country, id] : StorefrontTable::first()) {
        // One direction is enough, because a country present in both tables is met while walking
        // the first.
        EXPECT_EQ(StorefrontTable::added().count(country), 0u) << country;
        // Together with the equal sizes of 32 this makes firstCountries() exactly the keys of
        // first().
        EXPECT_TRUE(StorefrontTable::firstCountries().count(country)) << country;
        identifiers.insert(id);
    }
    for (const auto& [country, id] : StorefrontTable::added())
        identifiers.insert(id);
    EXPECT_EQ(identifiers.size(), 175u) << "an identifier occurs twice";

    for (const auto& [country, id] : StorefrontTable::ids()) {
        // An ASSERT, since the next check reads country[0] and country[1] and must not run on a
        // shorter code.
        ASSERT_EQ(country.size(), 2u);
        EXPECT_TRUE(country[0] >= 'a' && country[0] <= 'z' && country[1] >= 'a' && country[1] <= 'z')
            << country;
        EXPECT_EQ(id.size(), 6u) << country;
        // npos means that no character lies outside the digits, so with the size check an
        // identifier is exactly six digits, kept as text.
        EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << country;
    }
}

TEST(StorefrontTable, Values) {
    struct Case {
        const char* country;
        // Compared directly with the answer of id(), so nullopt demands an unknown country and not
        // merely an empty identifier.
        std::optional<std::string> id;
    };
    // The lookup ignores case, so GB, Gb and gb all give 143444 although the keys are lower-case.
    // It does not trim: " us" finds nothing.
    const Case cases[] = {
        {"us", "143441"},      {"fr", "143442"},   {"gb", "143444"},
        {"GB", "143444"},      {"Gb", "143444"},   {"ie", "143449"},
        {"pl", "143478"},      {"br", "143503"},   {"gr", "143448"},
        {"vn", "143471"},      {"ae", "143481"},   {"xk", "143624"},
        {"zw", "143605"},      {"rw", "143621"},   {"ma", "143620"},
        {"uk", std::nullopt},  // the country code is gb
        {"zz", std::nullopt},  {"", std::nullopt}, {"usa", std::nullopt},
        {" us", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StorefrontTable::id(c.country), c.id) << c.country;

    // These pin a country to its own table, which the combined lookup cannot show: tr belongs to
    // the first one, gr to the added one.
    EXPECT_EQ(StorefrontTable::first().at("jp"), "143462");
    EXPECT_EQ(StorefrontTable::added().at("gr"), "143448");
    EXPECT_TRUE(StorefrontTable::firstCountries().count("tr"));
    EXPECT_FALSE(StorefrontTable::firstCountries().count("gr"));
}

TEST(Market, Constructors) {
    // The expected side is spelled out field by field in braces, which keep the text as written,
    // so only the built side goes through any lower-casing or lookup.
    struct Case {
        Market built;
        Market expected;
    };
    // on() fills in an identifier for the Apple stores only: Google Play in us gets none although
    // the table knows us. A country that the table lacks, such as uk or zz, still gives a market,
    // just without an identifier. make() does no lookup, so an App Store market in us stays
    // without one unless the caller passes it.
    const Case cases[] = {
        {Market::on(Store::iPad, "US", "EN"), Market{Store::iPad, "us", "en", "143441"}},
        {Market::on(Store::appStore, "gb", "en-GB"), Market{Store::appStore, "gb", "en-gb", "143444"}},
        {Market::on(Store::mac, "Fr", "fr"), Market{Store::mac, "fr", "fr", "143442"}},
        {Market::on(Store::googlePlay, "us", "en"), Market{Store::googlePlay, "us", "en", std::nullopt}},
        {Market::on(Store::appStore, "uk", "en"), Market{Store::appStore, "uk", "en", std::nullopt}},
        {Market::on(Store::iPad, "zz", "en"), Market{Store::iPad, "zz", "en", std::nullopt}},
        {Market::appStore("DE", "DE"), Market{Store::appStore, "de", "de", "143443"}},
        {Market::appStore("zz", "en"), Market{Store::appStore, "zz", "en", std::nullopt}},
        {Market::googlePlay("BR", "PT-BR"), Market{Store::googlePlay, "br", "pt-br", std::nullopt}},
        {Market::make(Store::googlePlay, "US", "En", "x1"), Market{Store::googlePlay, "us", "en", "x1"}},
        {Market::make(Store::appStore, "us", "en"), Market{Store::appStore, "us", "en", std::nullopt}},
        // Full Unicode lower-casing, not ASCII only; the storefront identifier is kept as given.
        {Market::make(Store::mac, "ÅL", "ÉÉ", "ABC"), Market{Store::mac, "ål", "éé", "ABC"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.built, c.expected) << c.built;
}

TEST(Market, AppleStoresShareOneStorefront) {
    // The country alone picks the identifier here, so the store must not change the answer.
    for (Store store : {Store::appStore, Store::iPad, Store::mac}) {
        EXPECT_EQ(Market::on(store, "jp", "ja").storefrontID, std::optional<std::string>("143462"));
    }
}

TEST(Market, Key) {
    // The key is the store's stored text, a colon and the country. Language and storefront do not
    // show in it, so markets that differ only in those have the same key.
    EXPECT_EQ(Market::on(Store::appStore, "us", "en").key(), "ios:us");
    EXPECT_EQ(Market::on(Store::iPad, "GB", "en").key(), "ipad:gb");
    EXPECT_EQ(Market::on(Store::mac, "de", "de").key(), "mac:de");
    EXPECT_EQ(Market::googlePlay("fr", "fr").key(), "android:fr");
    // A decoded market keeps its text, and so does its key.
    EXPECT_EQ((Market{Store::appStore, "US", "en", std::nullopt}.key()), "ios:US");
}

TEST(Market, PlayLanguage) {
    struct Case {
        const char* language;
        const char* expected;
    };
    // The text is split once, at the first dash that leaves a non-empty piece before it, and the
    // second piece is upper-cased. zh-hant-tw gives zh and hant-tw, so both later parts change.
    // en--gb gives en and -gb, which is why both dashes survive.
    const Case cases[] = {
        {"en", "en"},
        {"en-gb", "en-GB"},
        {"pt-br", "pt-BR"},
        {"zh-hant-tw", "zh-HANT-TW"},  // only the first dash splits
        {"", ""},
        {"en-", "en-"},        // one piece: unchanged
        {"-gb", "-gb"},        // one piece: unchanged
        {"-en-gb", "en-GB"},   // the leading empty piece is dropped
        {"en--gb", "en--GB"},  // the rest after the first split is kept whole
        {"sr-latn", "sr-LATN"},
    };
    for (const auto& c : cases) {
        Market market{Store::googlePlay, "us", c.language, std::nullopt};
        EXPECT_EQ(market.playLanguage(), c.expected) << c.language;
    }
}

TEST(Market, JSON) {
    const Market ios = Market::on(Store::iPad, "us", "en");
    // Comparing the written text also fixes the order of the members.
    EXPECT_EQ(writeJSON(JSON(ios)),
              R"({"store":"ipad","country":"us","language":"en","storefrontID":"143441"})");
    EXPECT_EQ(JSON(ios).get<Market>(), ios);

    // No storefront: no key.
    const Market play = Market::googlePlay("fr", "fr");
    EXPECT_EQ(writeJSON(JSON(play)), R"({"store":"android","country":"fr","language":"fr"})");
    EXPECT_EQ(JSON(play).get<Market>(), play);

    // A missing storefrontID and an explicit null both decode to nullopt. Neither makes the
    // decoder look one up, even for an Apple store in a country the table knows.
    EXPECT_EQ(parseJSON(R"({"store":"ios","country":"us","language":"en"})").get<Market>(),
              (Market{Store::appStore, "us", "en", std::nullopt}));
    EXPECT_EQ(
        parseJSON(R"({"store":"ios","country":"us","language":"en","storefrontID":null})").get<Market>(),
        (Market{Store::appStore, "us", "en", std::nullopt}));
    // Member order does not matter; unknown members are ignored.
    EXPECT_EQ(parseJSON(R"({"language":"en","storefrontID":"143441","x":1,"country":"us","store":"ios"})")
                  .get<Market>(),
              Market::on(Store::appStore, "us", "en"));
}

TEST(Market, JSONKeepsCaseOnDecode) {
    const Market decoded =
        parseJSON(R"({"store":"ios","country":"US","language":"EN","storefrontID":"143441"})").get<Market>();
    EXPECT_EQ(decoded.country, "US");
    EXPECT_EQ(decoded.language, "EN");
    // Both sides carry the identifier 143441, so it is only the case of the codes that makes them
    // unequal.
    EXPECT_NE(decoded, Market::on(Store::appStore, "us", "en"));
}

TEST(Market, JSONDecodingErrors) {
    struct Case {
        const char* document;
        DecodingError::Kind kind;
    };
    // The kind tells what went wrong: a required member is absent, a member has the wrong JSON
    // type, or a text has the right type but names no store, as IOS does. storefrontID may be left
    // out, yet a number in its place still fails.
    const Case cases[] = {
        {R"({"country":"us","language":"en"})", DecodingError::Kind::keyNotFound},
        {R"({"store":"ios","language":"en"})", DecodingError::Kind::keyNotFound},
        {R"({"store":"ios","country":"us"})", DecodingError::Kind::keyNotFound},
        {R"({"store":"IOS","country":"us","language":"en"})", DecodingError::Kind::dataCorrupted},
        {R"({"store":"ios","country":1,"language":"en"})", DecodingError::Kind::typeMismatch},
        {R"({"store":"ios","country":"us","language":"en","storefrontID":143441})",
         DecodingError::Kind::typeMismatch},
        {R"(["ios","us","en"])", DecodingError::Kind::typeMismatch},
    };
    for (const auto& c : cases) {
        // Throwing is the way to pass, and the line after the decode runs only if nothing was
        // thrown.
        try {
            (void)parseJSON(c.document).get<Market>();
            ADD_FAILURE() << "decoded " << c.document;
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.document << ": " << e.what();
        }
    }
}

TEST(Market, EqualityAndHashing) {
    // An absent identifier and an empty one are different values, so these three markets are
    // pairwise unequal.
    const Market with{Store::appStore, "us", "en", "143441"};
    const Market without{Store::appStore, "us", "en", std::nullopt};
    const Market empty{Store::appStore, "us", "en", ""};
    EXPECT_NE(with, without);
    EXPECT_NE(without, empty);

    // Markets that differ in one field are different keys.
    const Market markets[] = {
        with,
        without,
        empty,
        {Store::iPad, "us", "en", "143441"},
        {Store::mac, "us", "en", "143441"},
        {Store::googlePlay, "us", "en", std::nullopt},
        {Store::appStore, "gb", "en", "143441"},
        {Store::appStore, "us", "fr", "143441"},
        {Store::appStore, "us", "en", "143442"},
        {Store::appStore, "en", "us", "143441"},
    };
    // Assigning to an equal key overwrites its value. Two markets that compared equal would leave
    // fewer than ten entries, and at() would then answer the later index for the earlier market.
    std::unordered_map<Market, int> map;
    // This asks for more than the map needs, since unordered containers tolerate collisions. The
    // last market swaps country and language, which catches a hash that ignores the order of the
    // fields.
    std::unordered_set<size_t> hashes;
    for (size_t i = 0; i < std::size(markets); ++i) {
        map[markets[i]] = static_cast<int>(i);
        hashes.insert(std::hash<Market>{}(markets[i]));
    }
    EXPECT_EQ(map.size(), std::size(markets));
    EXPECT_EQ(hashes.size(), std::size(markets));
    for (size_t i = 0; i < std::size(markets); ++i)
        EXPECT_EQ(map.at(markets[i]), static_cast<int>(i));
    // Equal markets must hash alike: on() lower-cases US and EN and finds 143441, which gives the
    // same value as the first market.
    EXPECT_EQ(std::hash<Market>{}(Market::on(Store::appStore, "US", "EN")), std::hash<Market>{}(with));
}
