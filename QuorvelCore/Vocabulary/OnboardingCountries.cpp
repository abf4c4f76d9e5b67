/*
 * Holds the ordered list of countries and the languages spoken in each, and derives from them the
 * default countries and the market of a country in a store. market() checks the storefront tables
 * first, takes the language from the App Store's default locale, and for Google Play replaces it
 * through playLanguage() or laterPlayLanguage(), depending on whether the country is in
 * firstCountries(). Codes are lower-case in both tables, so the functions that take a country from
 * outside as a region or a view lower-case it before looking it up.
 */
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"

#include <algorithm>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Records/Common/StorefrontTable.h"
#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"
#include "QuorvelCore/Vocabulary/StorefrontLocales.h"

namespace quorvel::OnboardingCountries {

// The order carries meaning: home() takes the first country that matches, while scanOrder() and
// proposals() keep this order among equals. Putting gb before us would make gb the home of "en"; a
// country added at the end leaves the existing order alone.
const std::vector<std::string>& all() {
    static const std::vector<std::string> countries = {
        "us", "fr", "de", "gb", "it", "es", "br", "jp", "kr", "ru", "tr", "ca", "au", "mx", "nl", "pt",
        "be", "ch", "at", "cn", "dk", "fi", "hk", "ie", "in", "lu", "no", "nz", "pl", "se", "sg", "tw",
        "sa", "ae", "il", "gr", "cz", "hu", "ro", "vn", "th", "id", "my", "ph", "za", "ar", "cl", "co",
        "pe", "eg", "ua", "kz", "ng", "pk", "kw", "qa", "hr", "sk", "si", "bg", "rs", "lt", "lv", "ee",
        "cy", "is", "mt", "ma", "dz", "tn", "jo", "lb", "bh", "om", "lk", "ke", "gh", "ec", "uy", "cr",
        "pa", "do", "gt", "by", "uz", "az", "ge", "am", "mo", "kh", "np", "mn", "mm", "la", "bo", "py",
        "ve", "hn", "sv", "ni", "mk", "al", "ba", "me", "xk", "md", "tz", "ug", "zm", "zw", "ci", "cm",
        "sn", "af", "ag", "ai", "ao", "bb", "bf", "bj", "bm", "bn", "bs", "bt", "bw", "bz", "cd", "cg",
        "cv", "dm", "fj", "fm", "ga", "gd", "gm", "gw", "gy", "iq", "jm", "kg", "kn", "ky", "lc", "lr",
        "ly", "mg", "ml", "mr", "ms", "mu", "mv", "mw", "mz", "na", "ne", "nr", "pg", "pw", "rw", "sb",
        "sc", "sl", "sr", "st", "sz", "tc", "td", "tj", "tm", "to", "tt", "vc", "vg", "vu", "ye",
    };
    return countries;
}

// The first language of a row counts as the main one: home() matches it alone, and
// laterPlayLanguage() starts from it, so ch leads with de and be with nl. Norwegian must be
// written nb, the code normalised() produces. A language that has no entry in
// NextSteps::letters(), such as ar, makes isForeign() answer false for every market of that
// country.
const std::map<std::string, std::vector<std::string>>& spoken() {
    static const std::map<std::string, std::vector<std::string>> languages = {
        {"us", {"en", "es"}},
        {"gb", {"en"}},
        {"ca", {"en", "fr"}},
        {"au", {"en"}},
        {"nz", {"en"}},
        {"ie", {"en"}},
        {"in", {"en"}},
        {"sg", {"en", "zh"}},
        {"fr", {"fr"}},
        {"be", {"nl", "fr"}},
        {"ch", {"de", "fr", "it"}},
        {"lu", {"fr", "de"}},
        {"de", {"de"}},
        {"at", {"de"}},
        {"it", {"it"}},
        {"es", {"es"}},
        {"mx", {"es"}},
        {"br", {"pt"}},
        {"pt", {"pt"}},
        {"jp", {"ja"}},
        {"kr", {"ko"}},
        {"cn", {"zh"}},
        {"hk", {"zh"}},
        {"tw", {"zh"}},
        {"ru", {"ru"}},
        {"tr", {"tr"}},
        {"nl", {"nl"}},
        {"se", {"sv"}},
        {"no", {"nb"}},
        {"dk", {"da"}},
        {"fi", {"fi"}},
        {"pl", {"pl"}},
        {"ae", {"ar", "en"}},
        {"af", {"fa", "ps", "en"}},
        {"ag", {"en"}},
        {"ai", {"en"}},
        {"al", {"sq", "en"}},
        {"am", {"hy", "ru", "en"}},
        {"ao", {"pt"}},
        {"ar", {"es"}},
        {"az", {"az", "ru", "en"}},
        {"ba", {"bs", "hr", "sr", "en"}},
        {"bb", {"en"}},
        {"bf", {"fr"}},
        {"bg", {"bg", "en"}},
        {"bh", {"ar", "en"}},
        {"bj", {"fr"}},
        {"bm", {"en"}},
        {"bn", {"ms", "en"}},
        {"bo", {"es"}},
        {"bs", {"en"}},
        {"bt", {"dz", "en"}},
        {"bw", {"en"}},
        {"by", {"ru", "be"}},
        {"bz", {"en", "es"}},
        {"cd", {"fr", "sw"}},
        {"cg", {"fr"}},
        {"ci", {"fr"}},
        {"cl", {"es"}},
        {"cm", {"fr", "en"}},
        {"co", {"es"}},
        {"cr", {"es"}},
        {"cv", {"pt"}},
        {"cy", {"el", "tr", "en"}},
        {"cz", {"cs", "en"}},
        {"dm", {"en"}},
        {"do", {"es"}},
        {"dz", {"ar", "fr"}},
        {"ec", {"es"}},
        {"ee", {"et", "ru", "en"}},
        {"eg", {"ar", "en"}},
        {"fj", {"en"}},
        {"fm", {"en"}},
        {"ga", {"fr"}},
        {"gd", {"en"}},
        {"ge", {"ka", "ru", "en"}},
        {"gh", {"en"}},
        {"gm", {"en"}},
        {"gr", {"el", "en"}},
        {"gt", {"es"}},
        {"gw", {"pt"}},
        {"gy", {"en"}},
        {"hn", {"es"}},
        {"hr", {"hr", "en"}},
        {"hu", {"hu", "en"}},
        {"id", {"id", "en"}},
        {"il", {"he", "en"}},
        {"iq", {"ar"}},
        {"is", {"is", "en"}},
        {"jm", {"en"}},
        {"jo", {"ar", "en"}},
        {"ke", {"en", "sw"}},
        {"kg", {"ky", "ru"}},
        {"kh", {"km", "en"}},
        {"kn", {"en"}},
        {"kw", {"ar", "en"}},
        {"ky", {"en"}},
        {"kz", {"ru", "kk"}},
        {"la", {"lo", "en"}},
        {"lb", {"ar", "fr", "en"}},
        {"lc", {"en"}},
        {"lk", {"si", "ta", "en"}},
        {"lr", {"en"}},
        {"lt", {"lt", "en"}},
        {"lv", {"lv", "ru", "en"}},
        {"ly", {"ar"}},
        {"ma", {"ar", "fr"}},
        {"md", {"ro", "ru"}},
        {"me", {"sr", "hr", "en"}},
        {"mg", {"mg", "fr"}},
        {"mk", {"mk", "en"}},
        {"ml", {"fr"}},
        {"mm", {"my", "en"}},
        {"mn", {"mn", "en"}},
        {"mo", {"zh", "en"}},
        {"mr", {"ar", "fr"}},
        {"ms", {"en"}},
        {"mt", {"mt", "en"}},
        {"mu", {"en", "fr"}},
        {"mv", {"dv", "en"}},
        {"mw", {"en"}},
        {"my", {"ms", "en", "zh"}},
        {"mz", {"pt"}},
        {"na", {"en", "af"}},
        {"ne", {"fr"}},
        {"ng", {"en"}},
        {"ni", {"es"}},
        {"np", {"ne", "en"}},
        {"nr", {"en"}},
        {"om", {"ar", "en"}},
        {"pa", {"es"}},
        {"pe", {"es"}},
        {"pg", {"en"}},
        {"ph", {"en", "tl"}},
        {"pk", {"ur", "en"}},
        {"pw", {"en"}},
        {"py", {"es"}},
        {"qa", {"ar", "en"}},
        {"ro", {"ro", "en"}},
        {"rs", {"sr", "en"}},
        {"rw", {"rw", "en", "fr"}},
        {"sa", {"ar", "en"}},
        {"sb", {"en"}},
        {"sc", {"en", "fr"}},
        {"si", {"sl", "en"}},
        {"sk", {"sk", "en"}},
        {"sl", {"en"}},
        {"sn", {"fr"}},
        {"sr", {"nl"}},
        {"st", {"pt"}},
        {"sv", {"es"}},
        {"sz", {"en"}},
        {"tc", {"en"}},
        {"td", {"fr", "ar"}},
        {"th", {"th", "en"}},
        {"tj", {"tg", "ru"}},
        {"tm", {"tk", "ru"}},
        {"tn", {"ar", "fr"}},
        {"to", {"to", "en"}},
        {"tt", {"en"}},
        {"tz", {"sw", "en"}},
        {"ua", {"uk", "ru"}},
        {"ug", {"en"}},
        {"uy", {"es"}},
        {"uz", {"uz", "ru"}},
        {"vc", {"en"}},
        {"ve", {"es"}},
        {"vg", {"en"}},
        {"vn", {"vi", "en"}},
        {"vu", {"bi", "en", "fr"}},
        {"xk", {"sq", "sr"}},
        {"ye", {"ar"}},
        {"za", {"en", "af"}},
        {"zm", {"en"}},
        {"zw", {"en"}},
    };
    return languages;
}

// The set hands the codes over in alphabetical order and without duplicates; the stable sort keeps
// that order between countries that countryPrecedes() does not separate.
std::vector<std::string> sorted(const std::set<std::string>& countries) {
    std::vector<std::string> list(countries.begin(), countries.end());
    std::stable_sort(list.begin(), list.end(), ReadModels::countryPrecedes);
    return list;
}

// The user's region and then us, or us alone when the region is missing, is us itself or has no
// storefront id. With fr in the table, "FR" gives {"fr", "us"}; "US" gives {"us"} and not the same
// country twice.
std::vector<std::string> defaults(const std::optional<std::string>& region) {
    const std::string code = lowercased(region.value_or(""));
    if (code == "us" || !StorefrontTable::ids().contains(code))
        return {"us"};
    return {code, "us"};
}

// The Google Play language of a first-wave country. The countries named here have a regional
// variant that replaces `language` whatever it holds; for the others it comes back unchanged, so
// "ca" with "en" gives "en". The country must be in lower case, as market() passes it.
std::string playLanguage(const std::string& country, const std::string& language) {
    if (country == "br")
        return "pt-BR";
    if (country == "mx")
        return "es-419";
    if (country == "hk" || country == "tw")
        return "zh-TW";
    return language;
}

// The Google Play language of a country outside the first wave, taken from its row in spoken() and
// not from the App Store's locale. Thus cl gives es-419, ao gives pt-PT, mo gives zh-TW and il
// gives iw.
std::string laterPlayLanguage(const std::string& country) {
    // Stays "en" for a country without a row or with an empty one.
    std::string first = "en";
    const auto row = spoken().find(country);
    if (row != spoken().end() && !row->second.empty())
        first = row->second.front();
    if (first == "es")
        return "es-419";
    if (first == "pt")
        return "pt-PT";
    if (first == "zh")
        return "zh-TW";
    // The table writes Hebrew as he, while the value returned uses the older code iw.
    if (first == "he")
        return "iw";
    return first;
}

// The market of a country in one store, or nothing when the country has no storefront id or no App
// Store languages. Both conditions hold for Google Play as well, since the language is first read
// from the App Store's locale.
std::optional<Market> market(std::string_view country, Store store) {
    const std::string code = lowercased(country);
    const std::optional<std::string> storefront = StorefrontTable::id(code);
    if (!storefront)
        return std::nullopt;
    const std::optional<StorefrontLanguages> locales = StoreLocales::appStore(code);
    if (!locales)
        return std::nullopt;
    const std::string& locale = locales->defaultLocale;
    // Keeps the part before the dash: "en-US" gives "en", and a locale without a dash stays whole
    // because find() gives npos.
    const std::string language = lowercased(locale.substr(0, locale.find('-')));
    // Returns before the test for cn below, which therefore concerns Google Play alone. The
    // storefront id goes into this market and not into the Google Play one.
    if (store != Store::googlePlay)
        return Market::make(store, code, language, *storefront);
    if (code == "cn")
        return std::nullopt;
    // The two branches can differ for the same country: br gives pt-BR as a first-wave country,
    // but would give pt-PT as a later one.
    const std::string play = StorefrontTable::firstCountries().contains(code) ? playLanguage(code, language)
                                                                              : laterPlayLanguage(code);
    // Lower-cased, so pt-BR is handed over as "pt-br"; NextSteps::isForeign() cuts such a code at
    // the dash and judges by "pt".
    return Market::make(Store::googlePlay, code, lowercased(play));
}

}  // namespace quorvel::OnboardingCountries
