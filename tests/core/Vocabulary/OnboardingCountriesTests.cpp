// The storefront countries, their default choice for a region and their market on each store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Records/Common/StorefrontTable.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelCore/Vocabulary/StorefrontLocales.h"
#include "support/ScopedVariable.h"

using namespace quorvel;

// Position matters here as well as membership: the first 32 entries must be the first wave, and
// each code needs a storefront id and a row of spoken languages.
TEST(OnboardingCountries, EveryStorefrontIsOfferedOnceWithTheFirstWaveFirst) {
    const std::vector<std::string>& all = OnboardingCountries::all();
    ASSERT_EQ(all.size(), 175u);
    // A set drops repeats, so its size matches the list's only when no code occurs twice.
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), 175u);
    for (size_t index = 0; index < all.size(); ++index) {
        EXPECT_TRUE(StorefrontTable::id(all[index])) << all[index];
        // Two booleans are compared, so a first-wave country at index 32 or later fails just as a
        // later country at index 5 does.
        EXPECT_EQ(StorefrontTable::firstCountries().contains(all[index]), index < 32) << all[index];
        EXPECT_TRUE(OnboardingCountries::spoken().contains(all[index])) << all[index];
    }
    // Membership alone would not notice a reordering inside a wave, so the ends of both are
    // pinned: index 31 closes the first wave and index 32 opens the rest.
    EXPECT_EQ(all[0], "us");
    EXPECT_EQ(all[31], "tw");
    EXPECT_EQ(all[32], "sa");
    EXPECT_EQ(all.back(), "ye");
    EXPECT_EQ(OnboardingCountries::spoken().at("ch"), (std::vector<std::string>{"de", "fr", "it"}));
}

// An absent or unknown region falls back to us alone, and the region US gives one entry, not us
// twice. Codes come back in lower case.
TEST(OnboardingCountries, TheRegionsCountryComesFirstWhenItIsAStorefront) {
    using Codes = std::vector<std::string>;
    EXPECT_EQ(OnboardingCountries::defaults("FR"), (Codes{"fr", "us"}));
    EXPECT_EQ(OnboardingCountries::defaults("US"), (Codes{"us"}));
    EXPECT_EQ(OnboardingCountries::defaults(std::nullopt), (Codes{"us"}));
    EXPECT_EQ(OnboardingCountries::defaults("XX"), (Codes{"us"}));
    // The expected order is not alphabetical: at precedes ae, so a plain sort of the codes would
    // fail.
    EXPECT_EQ(OnboardingCountries::sorted({"se", "at", "us", "ae"}), (Codes{"us", "at", "ae", "se"}));
}

TEST(OnboardingCountries, EachStoreHasItsMarketOfACountry) {
    // Takes the part of the default locale before its hyphen, in lower case. Without a hyphen,
    // find gives npos and substr keeps the whole text. The result of appStore() is dereferenced
    // unchecked, so pass only countries that have an App Store row.
    const auto appStoreLanguage = [](const std::string& country) {
        const std::string locale = StoreLocales::appStore(country)->defaultLocale;
        std::string language = locale.substr(0, locale.find('-'));
        // tolower is undefined for a negative char, hence the cast to unsigned char first.
        for (char& c : language)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return language;
    };
    struct Case {
        const char* country;
        Store store;
        std::optional<std::string> language;  // none: no market
    };
    // Rows that call appStoreLanguage follow the locale table if it changes, while the literal
    // ones fix a Google Play code. Portugal expects the bare App Store language, but Angola
    // expects pt-pt.
    const std::vector<Case> cases = {
        {"US", Store::appStore, "en"},
        {"cn", Store::googlePlay, std::nullopt},
        {"cn", Store::appStore, appStoreLanguage("cn")},
        {"xx", Store::appStore, std::nullopt},
        {"xx", Store::googlePlay, std::nullopt},
        {"br", Store::googlePlay, "pt-br"},
        {"pt", Store::googlePlay, appStoreLanguage("pt")},
        {"ao", Store::googlePlay, "pt-pt"},
        {"ar", Store::googlePlay, "es-419"},
        {"il", Store::googlePlay, "iw"},
        {"ch", Store::googlePlay, appStoreLanguage("ch")},
        {"mx", Store::googlePlay, "es-419"},
        {"tw", Store::googlePlay, "zh-tw"},
        {"de", Store::mac, "de"},
    };
    for (const Case& test : cases) {
        const std::optional<Market> market = OnboardingCountries::market(test.country, test.store);
        // A mismatch ends the test here, before *test.language below could read an empty optional.
        ASSERT_EQ(market.has_value(), test.language.has_value()) << test.country;
        if (!market)
            continue;
        EXPECT_EQ(market->language, *test.language) << test.country;
        EXPECT_EQ(market->store, test.store) << test.country;
        // The country is a const char*, so one side becomes a std::string to compare the text and
        // not the pointers. The US row must come back as us.
        EXPECT_EQ(market->country, test.country == std::string("US") ? "us" : test.country) << test.country;
        // Only the Google Play rows expect no storefront id; the mac row needs one like the App
        // Store rows.
        EXPECT_EQ(market->storefrontID.has_value(), test.store != Store::googlePlay) << test.country;
    }
    EXPECT_EQ(OnboardingCountries::market("US", Store::appStore)->storefrontID, StorefrontTable::id("us"));
}

namespace {

using Codes = std::vector<std::string>;

TEST(SpokenLanguages, OneRowForEachStorefrontCountry) {
    const auto& spoken = OnboardingCountries::spoken();
    EXPECT_EQ(spoken.size(), 175u);
    // The count alone could hide a missing country behind a surplus one, so each country of the
    // App Store table is looked up too.
    for (const auto& [country, locales] : StoreLocales::appStoreTable())
        EXPECT_TRUE(spoken.contains(country)) << country;
    const struct {
        const char* country;
        Codes languages;
    } rows[] = {
        {"us", {"en", "es"}}, {"ch", {"de", "fr", "it"}},
        {"no", {"nb"}},       {"ba", {"bs", "hr", "sr", "en"}},
        {"xk", {"sq", "sr"}}, {"zw", {"en"}},
    };
    // Vectors compare in order, so Switzerland with fr before de would fail.
    for (const auto& row : rows)
        EXPECT_EQ(spoken.at(row.country), row.languages) << row.country;
}

}  // namespace

// LC_ALL goes before LC_MESSAGES, and that before LANG. The first one that is set and not empty
// decides, even when it names no region: C in LC_ALL gives none although LANG says en_GB.
TEST(OnboardingCountries, TheComputersRegionComesFromTheLocaleTheEnvironmentNames) {
    using Value = std::optional<std::string>;
    struct Case {
        Value all, messages, lang;
        Value region;
    };
    // The script and the encoding are passed over: sr_Latn_RS.UTF-8 gives RS, not Latn. A locale
    // with a language only, such as fr, gives no region.
    const std::vector<Case> cases = {
        {"fr_FR.UTF-8", "de_DE", "en_US", "FR"},
        {std::nullopt, "de_AT@euro", "en_US", "AT"},
        {"", std::nullopt, "pt_br", "BR"},  // an empty variable counts as unset; upper-cased
        {std::nullopt, std::nullopt, "sr_Latn_RS.UTF-8", "RS"},
        {std::nullopt, std::nullopt, "fr", std::nullopt},
        {"C", std::nullopt, "en_GB.UTF-8", std::nullopt},  // the first one set decides
        {std::nullopt, std::nullopt, "C.UTF-8", std::nullopt},
        {std::nullopt, "POSIX", std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // These need names: an unnamed temporary would be destroyed at the end of its own
        // statement, before macRegion() reads the environment.
        quorvel::testing::ScopedVariable all("LC_ALL", c.all);
        quorvel::testing::ScopedVariable messages("LC_MESSAGES", c.messages);
        quorvel::testing::ScopedVariable lang("LANG", c.lang);
        EXPECT_EQ(OnboardingCountries::macRegion(), c.region)
            << c.all.value_or("-") << " " << c.messages.value_or("-") << " " << c.lang.value_or("-");
    }
}
