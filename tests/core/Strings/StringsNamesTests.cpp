// Names of stores, countries, flags, listing languages, fields and reasons, byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "QuorvelCore/Strings/Settings.h"
#include "QuorvelCore/Strings/Strings.h"
#include "support/TextCases.h"

namespace quorvel {
namespace StringsNamesTests {

using quorvel::textcases::in;

using Pair = quorvel::textcases::TextPair;
using quorvel::textcases::both;

// A store has two forms, one for the middle of a sentence and one to begin it, since "the App
// Store" needs a capital article at the start. The iPhone and iPad stores share both forms and
// differ only in the device word.
TEST(StringsNames, Stores) {
    struct Case {
        Store store;
        Pair name, subject;
        const char* device;
    } cases[] = {
        {Store::appStore, {"the App Store", "l'App Store"}, {"The App Store", "L'App Store"}, "iPhone"},
        {Store::iPad, {"the App Store", "l'App Store"}, {"The App Store", "L'App Store"}, "iPad"},
        {Store::mac,
         {"the Mac App Store", "le Mac App Store"},
         {"The Mac App Store", "Le Mac App Store"},
         "Mac"},
        {Store::googlePlay, {"Google Play", "Google Play"}, {"Google Play", "Google Play"}, "Google Play"},
    };
    for (const Case& c : cases) {
        // A Pair holds the English text first and the French second, the order in which both
        // returns them. The stored value is printed on failure to tell which row broke.
        EXPECT_EQ(both([&] { return Strings::storeName(c.store); }), c.name) << storedValue(c.store);
        EXPECT_EQ(both([&] { return Strings::storeSubject(c.store); }), c.subject) << storedValue(c.store);
        // The same word on both sides of the pair: device names are not translated.
        EXPECT_EQ(both([&] { return Strings::device(c.store); }), (Pair{c.device, c.device}));
    }
}

// Codes are accepted in any letter case, and the name follows the language. A code without a known
// name comes back in upper case, so "fr_be" gives "FR_BE" and not France or Belgium, and an empty
// code stays empty.
TEST(StringsNames, Countries) {
    struct Case {
        const char* code;
        Pair name;
    } cases[] = {
        {"CN", {"China", "Chine"}},
        {"cn", {"China", "Chine"}},
        {"Cn", {"China", "Chine"}},
        {"fr", {"France", "France"}},
        {"de", {"Germany", "Allemagne"}},
        {"GB", {"United Kingdom", "Royaume-Uni"}},
        {"us", {"United States", "États-Unis"}},
        {"xx", {"XX", "XX"}},           // a code the locale does not know
        {"é1", {"É1", "É1"}},           // upper-cased in full, never handed to the locale
        {"fr_be", {"FR_BE", "FR_BE"}},  // not read as a locale with a variant
        {"", {"", ""}},
    };
    // The second round reads the names kept per language: each language still gets its own.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases)
            EXPECT_EQ(both([&] { return Strings::countryName(c.code); }), c.name)
                << c.code << " round " << round;
}

// A place is the store's mid-sentence name followed by the country in parentheses, so both halves
// change with the language: "the Mac App Store (China)" and "le Mac App Store (Chine)".
TEST(StringsNames, Places) {
    EXPECT_EQ(both([] { return Strings::place(Store::appStore, "fr"); }),
              (Pair{"the App Store (France)", "l'App Store (France)"}));
    EXPECT_EQ(both([] { return Strings::place(Store::googlePlay, "de"); }),
              (Pair{"Google Play (Germany)", "Google Play (Allemagne)"}));
    EXPECT_EQ(both([] { return Strings::place(Store::mac, "cn"); }),
              (Pair{"the Mac App Store (China)", "le Mac App Store (Chine)"}));
}

// A flag exists only for a code of exactly two ASCII letters, in either case. Anything else gives
// an empty string, so a caller has to expect a missing flag.
TEST(StringsNames, Flags) {
    // A flag is two regional indicator symbols, one per letter, counted from U+1F1E6 for A. G is
    // six further on, U+1F1EC, and B is one further on, U+1F1E7.
    const std::string britain = "\U0001F1EC\U0001F1E7";
    // The refused codes each fail differently: too short, too long, a digit, a letter outside
    // ASCII, a letter with a combining accent that merely looks like one character, and two
    // spaces.
    struct Case {
        const char* code;
        std::string flag;
    } cases[] = {
        {"gb", britain}, {"GB", britain}, {"Gb", britain}, {"fr", "\U0001F1EB\U0001F1F7"},
        {"", ""},        {"g", ""},       {"gbr", ""},     {"g1", ""},
        {"éa", ""},      {"a\u0301", ""}, {"  ", ""},
    };
    for (const Case& c : cases) {
        // The flag is compared with itself as a pair because it must not depend on the language.
        EXPECT_EQ(both([&] { return Strings::flag(c.code); }), (Pair{c.flag, c.flag})) << c.code;
    }
}

// Names are found by the whole tag, without falling back to the language part: "de-DE" is German,
// but "de" alone comes back unchanged. The region is shown where variants must be told apart, as
// with "es-ES", "es-MX" and "es-419".
TEST(StringsNames, StoreLanguages) {
    // A row may list several tags for one name, for instance "ru" and "ru-RU", which both read
    // Russian.
    struct Case {
        std::vector<const char*> codes;
        Pair name;
    } cases[] = {
        {{"en-US"}, {"English (US)", "anglais (É.-U.)"}},
        {{"en-GB"}, {"English (UK)", "anglais (R.-U.)"}},
        {{"en-AU"}, {"English (Australia)", "anglais (Australie)"}},
        {{"en-CA"}, {"English (Canada)", "anglais (Canada)"}},
        {{"fr-FR"}, {"French", "français"}},
        {{"fr-CA"}, {"French (Canada)", "français (Canada)"}},
        {{"de-DE"}, {"German", "allemand"}},
        {{"es-ES"}, {"Spanish (Spain)", "espagnol (Espagne)"}},
        {{"es-MX"}, {"Spanish (Mexico)", "espagnol (Mexique)"}},
        {{"es-419"}, {"Spanish (Latin America)", "espagnol (Amérique latine)"}},
        {{"pt-BR"}, {"Portuguese (Brazil)", "portugais (Brésil)"}},
        {{"pt-PT"}, {"Portuguese (Portugal)", "portugais (Portugal)"}},
        {{"ru", "ru-RU"}, {"Russian", "russe"}},
        {{"tr", "tr-TR"}, {"Turkish", "turc"}},
        {{"zh-Hans", "zh-CN"}, {"Chinese (Simplified)", "chinois simplifié"}},
        {{"zh-Hant"}, {"Chinese (Traditional)", "chinois traditionnel"}},
        {{"nl-NL"}, {"Dutch", "néerlandais"}},
        {{"ar-SA"}, {"Arabic", "arabe"}},
        {{"vi"}, {"Vietnamese", "vietnamien"}},
        {{"ca"}, {"Catalan", "catalan"}},
        {{"uk"}, {"Ukrainian", "ukrainien"}},
        {{"sv"}, {"Swedish", "suédois"}},
        {{"no"}, {"Norwegian", "norvégien"}},
        {{"da"}, {"Danish", "danois"}},
        {{"fi"}, {"Finnish", "finnois"}},
        {{"pl"}, {"Polish", "polonais"}},
        {{"ko", "ko-KR"}, {"Korean", "coréen"}},
        {{"ja", "ja-JP"}, {"Japanese", "japonais"}},
        {{"it", "it-IT"}, {"Italian", "italien"}},
        // Matched exactly: other spellings come back as they were given.
        {{"en-us"}, {"en-us", "en-us"}},
        {{"zh-TW"}, {"zh-TW", "zh-TW"}},
        {{"RU"}, {"RU", "RU"}},
        {{"de"}, {"de", "de"}},
        {{""}, {"", ""}},
    };
    for (const Case& c : cases) {
        // Each tag is checked on its own, and the failure message prints the tag, since the name
        // alone would not tell which spelling failed.
        for (const char* code : c.codes) {
            EXPECT_EQ(both([&] { return Strings::languageName(code); }), c.name) << code;
        }
    }
}

// Two forms per field: one for running text and one to stand as a heading, which in these rows is
// the first with a capital letter. The hash fields are worded by what they stand for, so
// descriptionHash reads "description".
TEST(StringsNames, ListingFields) {
    struct Case {
        ListingField field;
        Pair name, title;
    } cases[] = {
        {ListingField::name, {"name", "nom"}, {"Name", "Nom"}},
        {ListingField::subtitle, {"subtitle", "sous-titre"}, {"Subtitle", "Sous-titre"}},
        {ListingField::keywords, {"keywords", "mots-clés"}, {"Keywords", "Mots-clés"}},
        {ListingField::version, {"version", "version"}, {"Version", "Version"}},
        {ListingField::promotionalText,
         {"promotional text", "texte promotionnel"},
         {"Promotional text", "Texte promotionnel"}},
        {ListingField::descriptionHash, {"description", "description"}, {"Description", "Description"}},
        {ListingField::screenshotsHash, {"screenshots", "captures"}, {"Screenshots", "Captures"}},
        {ListingField::shortDescription,
         {"short description", "description courte"},
         {"Short description", "Description courte"}},
        {ListingField::rating, {"rating", "note"}, {"Rating", "Note"}},
        {ListingField::ratingCount,
         {"number of ratings", "nombre de notes"},
         {"Number of ratings", "Nombre de notes"}},
        {ListingField::installs, {"installs", "installations"}, {"Installs", "Installations"}},
        {ListingField::icon, {"icon", "icône"}, {"Icon", "Icône"}},
    };
    for (const Case& c : cases) {
        // No store is passed here, so ListingField::name reads "name"; the "title" wording for
        // Google Play shows up in the texts about a competitor's changes.
        EXPECT_EQ(both([&] { return Strings::fieldName(c.field); }), c.name) << storedValue(c.field);
        EXPECT_EQ(both([&] { return Strings::fieldTitle(c.field); }), c.title) << storedValue(c.field);
    }
}

// Only the first letter changes, but it may grow: the upper case of "ß" is "SS", so "ßa" becomes
// "SSa", one letter longer. Code that replaced a single byte would also break "été", whose first
// letter takes two bytes in UTF-8. Empty text and a leading digit pass through unchanged.
TEST(StringsNames, UpperFirstKeepsTheRest) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"", ""},
        {"été", "Été"},
        {"e\u0301t\u00E9", "E\u0301t\u00E9"},  // a decomposed accent stays with its letter
        {"ßa", "SSa"},
        {"already Upper", "Already Upper"},
        {"1 thing", "1 thing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Strings::upperFirst(c.text), c.expected) << c.text;
}

// The reasons begin in lower case, apart from "PC", and have no full stop, so they can be placed
// inside a longer sentence, as the measuring notes do with theirs after a colon.
TEST(StringsNames, FailureReasons) {
    struct Case {
        FailureReason reason;
        Pair text;
    } cases[] = {
        {FailureReason::transient, {"the store didn’t answer", "le store n'a pas répondu"}},
        {FailureReason::blocked, {"the store refused the measurements", "le store a refusé les mesures"}},
        {FailureReason::formatChanged, {"the store changed its format", "le store a changé de format"}},
        {FailureReason::invalidResponse, {"invalid answer from the store", "réponse du store invalide"}},
        {FailureReason::appNotFound, {"app not found in this country", "app introuvable dans ce pays"}},
        {FailureReason::offline, {"PC offline", "PC hors ligne"}},
        {FailureReason::dayEnded, {"day ended without a measurement", "journée finie sans mesure"}},
        {FailureReason::runFailed, {"measuring failed on this PC", "la mesure a échoué sur ce PC"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(both([&] { return Strings::reason(c.reason); }), c.text) << storedValue(c.reason);
    }
}

// The same function name, reason, is overloaded for SkipReason. These texts explain a day without
// a measurement that was not a failure, such as a country turned off.
TEST(StringsNames, SkipReasons) {
    struct Case {
        SkipReason reason;
        Pair text;
    } cases[] = {
        {SkipReason::noRunThatDay, {"the PC didn’t measure that day", "le PC n'a pas mesuré ce jour-là"}},
        {SkipReason::notTrackedYet, {"not yet tracked", "pas encore suivi"}},
        {SkipReason::marketDisabled, {"country turned off", "pays désactivé"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(both([&] { return Strings::reason(c.reason); }), c.text) << storedValue(c.reason);
    }
}

// keychainWord and keychainTitleWord are called without the Strings qualifier because they sit
// directly in the enclosing namespace. Their French forms differ by the capital, while the English
// ones are equal. The French choice for the system language says "like the PC" instead of
// translating "System".
TEST(StringsNames, SingleWords) {
    EXPECT_EQ(both([] { return Strings::noDetail(); }), (Pair{"no detail", "sans détail"}));
    EXPECT_EQ(both([] { return keychainWord(); }), (Pair{"protected storage", "stockage protégé"}));
    EXPECT_EQ(both([] { return keychainTitleWord(); }), (Pair{"protected storage", "Stockage protégé"}));
    EXPECT_EQ(both([] { return Strings::Settings::languageSystem(); }), (Pair{"System", "Comme le PC"}));
}

}  // namespace StringsNamesTests
}  // namespace quorvel
