/*
 * Checks static lookup tables for store languages and country codes against literal expectations.
 * The first test ties the locale table to the storefront ids and the territory codes, so a country
 * added to the storefront ids alone fails there. The others ask one lookup each, with odd
 * spellings and unknown input beside the ordinary rows. No test changes shared state, so they need
 * no order among themselves.
 */
#include "QuorvelCore/Vocabulary/StorefrontLocales.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "QuorvelCore/Records/Common/StorefrontTable.h"

using namespace quorvel;

TEST(StoreLocales, TableCoversEveryStorefrontOnce) {
    const auto& table = StoreLocales::appStoreTable();
    EXPECT_EQ(table.size(), 175u);
    std::set<std::string> storefronts;
    for (const auto& [country, id] : StorefrontTable::ids())
        storefronts.insert(country);
    std::set<std::string> countries;
    for (const auto& [country, locales] : table)
        countries.insert(country);
    // The size check above would miss one country swapped for another; comparing the two sets
    // catches it.
    EXPECT_EQ(countries, storefronts);

    // Every country but Kosovo has an ISO code, and the additional locales never repeat the default.
    std::set<std::string> isoCountries;
    for (const auto& [alpha3, alpha2] : Territory::table())
        isoCountries.insert(alpha2);
    for (const auto& [country, locales] : table) {
        // The expected count is 0 for xk and 1 for the others, so giving xk a territory row fails
        // just as dropping another country's row does.
        EXPECT_EQ(isoCountries.count(country), country == "xk" ? 0u : 1u) << country;
        for (const auto& locale : locales.additional)
            EXPECT_NE(locale, locales.defaultLocale) << country;
    }
}

TEST(StoreLocales, AppStoreLooksUpTheLowerCasedCountry) {
    using List = std::vector<std::string>;
    const List us = {"ar-SA", "zh-Hans", "zh-Hant", "fr-FR", "ko", "pt-BR", "ru", "es-MX", "vi"};
    const struct {
        const char* asked;
        std::optional<StorefrontLanguages> expected;
    } cases[] = {
        {"US", StorefrontLanguages{"us", "en-US", us}},
        {"us", StorefrontLanguages{"us", "en-US", us}},
        {"xk", StorefrontLanguages{"xk", "en-GB", {}}},
        {"Ch", StorefrontLanguages{"ch", "de-DE", {"en-GB", "fr-FR", "it"}}},
        {"be", StorefrontLanguages{"be", "en-GB", {"nl-NL", "fr-FR"}}},
        {"lu", StorefrontLanguages{"lu", "en-GB", {"fr-FR", "de-DE"}}},
        {"es", StorefrontLanguages{"es", "es-ES", {"ca", "en-GB"}}},
        {"ru", StorefrontLanguages{"ru", "ru", {"en-GB", "uk"}}},
        {"jp", StorefrontLanguages{"jp", "ja", {"en-US"}}},
        {"tn", StorefrontLanguages{"tn", "en-GB", {"ar-SA", "fr-FR"}}},
        {"\u212Ar", StorefrontLanguages{"kr", "ko", {"en-GB"}}},  // KELVIN SIGN lower-cases to k
        {"zz", std::nullopt},
        {"", std::nullopt},
        {" us", std::nullopt},
    };
    // The answer carries the lower-cased code, not the text asked for: "Ch" comes back as "ch".
    // Nothing is trimmed, so " us" finds no row.
    for (const auto& c : cases)
        EXPECT_EQ(StoreLocales::appStore(c.asked), c.expected) << c.asked;
}

TEST(StoreLocales, PlayLanguageOfAMarket) {
    const struct {
        const char* language;
        const char* country;
        const char* expected;
    } cases[] = {
        {"pt-br", "br", "pt-BR"},
        {"PT-br", "br", "pt-BR"},
        {"en", "gb", "en-GB"},
        {"en", "us", "en-US"},
        {"zh-Hant", "us", "zh-HANT"},
        {"zh-Hant", "tw", "zh-HANT"},
        {"zh-hant-tw", "tw", "zh-HANT-TW"},
        {"-pt-br", "br", "pt-BR"},  // a leading dash gives an empty piece, which does not count
        {"fr-", "ca", "fr--CA"},    // nothing after the dash: the language alone, then the country
    };
    // The country is added only when the language has no second piece: "en" in gb gives "en-GB",
    // while "zh-Hant" in us stays without a country. Later pieces are upper-cased whatever they
    // mean, hence "zh-HANT".
    for (const auto& c : cases) {
        const Market market{Store::googlePlay, c.country, c.language, std::nullopt};
        EXPECT_EQ(StoreLocales::playLanguage(market), c.expected) << c.language << " in " << c.country;
    }
}

TEST(StoreLocales, HomeCountryIsTheFirstInTheCountryOrderOfExactDefaults) {
    const std::map<std::string, std::optional<std::string>> cases = {
        {"en-GB", "gb"},         {"es-MX", "mx"},         {"de-DE", "de"}, {"zh-Hant", "hk"},
        {"en-AU", "au"},         {"en-US", "us"},         {"fr-FR", "fr"}, {"ja", "jp"},
        {"en-gb", std::nullopt}, {"fr-CA", std::nullopt},  // only an additional locale
        {"", std::nullopt},
    };
    // The test above shows be and lu with en-GB as their default too, yet gb must win, so plain
    // alphabetical order would fail here. Matching is exact in case: "en-gb" finds nothing.
    for (const auto& [locale, expected] : cases) {
        EXPECT_EQ(StoreLocales::homeCountry(locale), expected) << locale;
    }
}

TEST(Territory, AlphaThreeCodesToTheSystemsCountryCodes) {
    // The pair text holds upper-case codes, while the table built from it must give the two-letter
    // code in lower case, as checked below.
    EXPECT_TRUE(Territory::codePairs().starts_with("ABW:AW AFG:AF AGO:AO "));
    EXPECT_EQ(Territory::table().size(), 250u);
    for (const auto& [alpha3, alpha2] : Territory::table()) {
        EXPECT_TRUE(alpha3.size() == 3 &&
                    alpha3.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos);
        EXPECT_TRUE(alpha2.size() == 2 &&
                    alpha2.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos);
    }

    const std::map<std::string, std::optional<std::string>> cases = {
        {"usa", "us"},        {"USA", "us"},      {"Fra", "fr"},          {"GBR", "gb"},
        {"ANT", "an"},        {"ALA", "ax"},      {"ZWE", "zw"},          {"XKX", std::nullopt},
        {"US", std::nullopt}, {"", std::nullopt}, {"USA ", std::nullopt},
    };
    // Only the case of the code is forgiven. A two-letter code or a trailing space finds nothing,
    // and XKX has no row, which agrees with the exception for xk in the first test.
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(Territory::country(code), expected) << code;
}
