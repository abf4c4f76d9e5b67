// The country chooser: the given order for a short list, sorted by shown name and searchable from 13
// countries on, in the interface language; its JSON.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter+Chooser.h"
#include "support/JSONKeys.h"
#include "support/TextCases.h"

using namespace quorvel;
using namespace quorvel::testing;
using quorvel::textcases::in;

namespace {

std::vector<std::string> codesOf(const OnboardingPresenter::Chooser& chooser) {
    std::vector<std::string> codes;
    for (const OnboardingPresenter::Country& country : chooser.countries)
        codes.push_back(country.code);
    return codes;
}

TEST(OnboardingChooser, ShortListsKeepTheirOrderLongOnesAreSortedByName) {
    const std::vector<std::string> twelve = {"us", "fr", "de", "gb", "it", "es",
                                             "br", "jp", "kr", "ru", "tr", "ca"};
    std::vector<std::string> thirteen = twelve;
    thirteen.push_back("au");
    struct Case {
        const char* what;
        std::vector<std::string> codes;
        bool finds;
        std::vector<std::string> order;
    } cases[] = {
        {"none", {}, false, {}},
        {"one", {"fr"}, false, {"fr"}},
        {"12", twelve, false, twelve},
        {"13",
         thirteen,
         true,
         {"au", "br", "ca", "fr", "de", "it", "jp", "ru", "kr", "es", "tr", "gb", "us"}},
    };
    in(UILanguage::en, [&] {
        for (const Case& test : cases) {
            const OnboardingPresenter::Chooser chooser = OnboardingPresenter::chooser(test.codes);
            EXPECT_EQ(codesOf(chooser), test.order) << test.what;
            EXPECT_EQ(chooser.finds, test.finds) << test.what;
            // The prompt and the no-match line stand whatever the list holds.
            EXPECT_EQ(chooser.find, "Find a country") << test.what;
            EXPECT_EQ(chooser.none, "No country matches “\x01”") << test.what;
            EXPECT_EQ(chooser.magnifyingGlass, Ph::magnifyingGlass) << test.what;
        }
    });
}

TEST(OnboardingChooser, FrenchSortsByFrenchNamesWithAccentsFolded) {
    // In English the United Arab Emirates and the United States sort last, Germany after France.
    const std::vector<std::string> codes = {"fr", "us", "ae", "de", "es", "it", "jp",
                                            "gb", "br", "ca", "au", "mx", "za"};
    const OnboardingPresenter::Chooser chooser =
        in(UILanguage::fr, [&] { return OnboardingPresenter::chooser(codes); });
    EXPECT_TRUE(chooser.finds);
    // Afrique du Sud, Allemagne, Australie, Brésil, Canada, Émirats arabes unis, Espagne, États-Unis,
    // France, Italie, Japon, Mexique, Royaume-Uni.
    EXPECT_EQ(codesOf(chooser), (std::vector<std::string>{"za", "de", "au", "br", "ca", "ae", "es", "us",
                                                          "fr", "it", "jp", "mx", "gb"}));
    EXPECT_EQ(chooser.countries[1].name, "Allemagne");
    EXPECT_EQ(chooser.countries[5].name, "Émirats arabes unis");
    EXPECT_EQ(chooser.find, "Trouver un pays");
    EXPECT_EQ(chooser.none, "Aucun pays ne correspond à « \x01 »");
}

TEST(OnboardingChooser, EachCountryHasItsFlagAndName) {
    in(UILanguage::en, [] {
        const OnboardingPresenter::Chooser chooser = OnboardingPresenter::chooser({"fr", "usa", "gb"});
        ASSERT_EQ(chooser.countries.size(), 3u);
        EXPECT_EQ(chooser.countries[0],
                  (OnboardingPresenter::Country{"fr", "\U0001F1EB\U0001F1F7", "France"}));
        EXPECT_EQ(chooser.countries[2],
                  (OnboardingPresenter::Country{"gb", "\U0001F1EC\U0001F1E7", "United Kingdom"}));
        // A code of three letters has no flag, and whatever name the catalogue gives it.
        EXPECT_EQ(chooser.countries[1].code, "usa");
        EXPECT_EQ(chooser.countries[1].flag, "");
        EXPECT_EQ(chooser.countries[1].name, Strings::countryName("usa"));
        EXPECT_EQ(OnboardingPresenter::country("fr"), chooser.countries[0]);
    });
}

TEST(OnboardingChooser, JSONKeysInFieldOrder) {
    const JSON json = in(UILanguage::en, [] { return JSON(OnboardingPresenter::chooser({"fr", "de"})); });
    EXPECT_EQ(keysOf(json),
              (std::vector<std::string>{"countries", "finds", "find", "none", "magnifyingGlass"}));
    EXPECT_EQ(json["magnifyingGlass"], 58124);
    EXPECT_EQ(json["finds"], false);
    ASSERT_EQ(json["countries"].size(), 2u);
    EXPECT_EQ(keysOf(json["countries"][0]), (std::vector<std::string>{"code", "flag", "name"}));
    EXPECT_EQ(json["countries"][1], JSON::parse(R"({"code":"de","flag":"🇩🇪","name":"Germany"})"));
    // Nothing is left out, not even for an empty list.
    const JSON empty = in(UILanguage::en, [] { return JSON(OnboardingPresenter::chooser({})); });
    EXPECT_EQ(keysOf(empty), keysOf(json));
    EXPECT_EQ(empty["countries"], JSON::array());
}

}  // namespace
