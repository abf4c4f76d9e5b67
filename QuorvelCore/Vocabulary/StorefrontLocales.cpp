/*
 * Answers which locales an App Store storefront has, which Google Play language tag fits a market,
 * which storefront comes first for a locale, and which country an alpha-3 code stands for. Both
 * lookup maps are built on first use, by cutting space-separated text with forEachWord, and only
 * read afterwards. homeCountry searches the storefront map in reverse, from locale to country, and
 * settles ties by the country order.
 */
#include "QuorvelCore/Vocabulary/StorefrontLocales.h"

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"

namespace quorvel {
namespace {

// Storefronts that share their locales, one row per combination; the order of the additional
// locales is the order in which the storefront lists them.
struct LocaleGroup {
    // Every country of the row gets this locale, and homeCountry matches on it alone.
    const char* defaultLocale;
    const char* additional;  // space-separated, may be empty
    const char* countries;   // space-separated
};

// A country belongs in one row only: the map keeps the first entry for a code, so a repeat in a
// later row would be ignored. Country codes must be lower case, as appStore looks them up that
// way. The en-AU row, for example, gives au and nz each the default en-AU and the additional
// en-GB.
constexpr LocaleGroup localeGroups[] = {
    {"en-US", "ar-SA zh-Hans zh-Hant fr-FR ko pt-BR ru es-MX vi", "us"},
    {"en-GB", "",
     "af ag ai al am ao az bb bg bm bn bs bt bw by cv dm ee fj fm gb gd ge gh gm ie in is jm ke kg kn ky "
     "kz lc lk lr lt lv md mk mm mn ms mt mv mw mz na ng np nr pg ph pk pw sb si sl st sz tc tj tm to tz "
     "ug uz vc vg xk za zm zw"},
    {"en-GB", "ar-SA", "ae bh iq jo kw ly om qa sa ye"},
    {"en-GB", "fr-FR", "bf bj cd cg gw gy kh la mg ml mu ne rw sc sn td tt vu"},
    {"en-GB", "ar-SA fr-FR", "dz eg lb ma mr tn"},
    {"en-GB", "hr", "ba hr me rs"},
    {"en-GB", "es-MX", "bz uy"},
    {"en-GB", "cs", "cz"},
    {"en-GB", "da", "dk"},
    {"en-GB", "el", "gr"},
    {"en-GB", "el tr", "cy"},
    {"en-GB", "fi", "fi"},
    {"en-GB", "he", "il"},
    {"en-GB", "hu", "hu"},
    {"en-GB", "id", "id"},
    {"en-GB", "ms", "my"},
    {"en-GB", "nl-NL", "sr"},
    {"en-GB", "nl-NL fr-FR", "be"},
    {"en-GB", "fr-FR de-DE", "lu"},
    {"en-GB", "no", "no"},
    {"en-GB", "pl", "pl"},
    {"en-GB", "ro", "ro"},
    {"en-GB", "ru uk", "ua"},
    {"en-GB", "sk", "sk"},
    {"en-GB", "th", "th"},
    {"en-GB", "vi", "vn"},
    {"en-GB", "zh-Hans", "sg"},
    {"en-AU", "en-GB", "au nz"},
    {"en-CA", "fr-CA", "ca"},
    {"de-DE", "en-GB", "at de"},
    {"de-DE", "en-GB fr-FR it", "ch"},
    {"es-ES", "ca en-GB", "es"},
    {"es-MX", "en-GB", "ar bo cl co cr do ec gt hn mx ni pa pe py sv ve"},
    {"fr-FR", "en-GB", "ci cm fr ga"},
    {"it", "en-GB", "it"},
    {"ja", "en-US", "jp"},
    {"ko", "en-GB", "kr"},
    {"nl-NL", "en-GB", "nl"},
    {"pt-BR", "en-GB", "br"},
    {"pt-PT", "en-GB", "pt"},
    {"ru", "en-GB uk", "ru"},
    {"sv", "en-GB", "se"},
    {"tr", "en-GB", "tr"},
    {"zh-Hans", "en-GB", "cn"},
    {"zh-Hant", "en-GB", "hk mo tw"},
};

// Calls body with each space-separated piece of text.
template <typename Body>
void forEachWord(std::string_view text, Body body) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        // Leading or doubled spaces leave empty pieces, which are skipped here.
        if (end > start) {
            body(text.substr(start, end - start));
        }
        // After the last word end is the text's size, so start passes it and the loop stops.
        start = end + 1;
    }
}

}  // namespace

namespace StoreLocales {

const std::map<std::string, Locales>& appStoreTable() {
    // A local static is initialised once, even when several threads arrive together, so callers
    // may keep references into the map.
    static const std::map<std::string, Locales> table = [] {
        std::map<std::string, Locales> built;
        for (const LocaleGroup& group : localeGroups) {
            Locales locales{group.defaultLocale, {}};
            forEachWord(group.additional,
                        [&](std::string_view locale) { locales.additional.emplace_back(locale); });
            forEachWord(group.countries, [&](std::string_view country) { built.emplace(country, locales); });
        }
        return built;
    }();
    return table;
}

std::optional<StorefrontLanguages> appStore(std::string_view country) {
    std::string code = lowercased(country);
    const auto& table = appStoreTable();
    auto found = table.find(code);
    if (found == table.end()) {
        return std::nullopt;
    }
    // code can be moved out because the lookup is over and found points into the table, not into
    // code.
    return StorefrontLanguages{std::move(code), found->second.defaultLocale, found->second.additional};
}

std::string playLanguage(const Market& market) {
    // One split at the first "-" after any leading dashes; a piece left empty does not count.
    const std::string_view language = market.language;
    const size_t start = language.find_first_not_of('-');
    // A language that is empty or all dashes has no start; npos is then carried into dash, so the
    // test below fails without a search.
    const size_t dash = start == std::string_view::npos ? start : language.find('-', start);
    if (dash != std::string_view::npos && dash + 1 < language.size()) {
        // "pt-br" becomes "pt-BR", whatever the market's country. Only the first dash splits, so
        // all the text after it is upper-cased.
        return lowercased(language.substr(start, dash - start)) + "-" + uppercased(language.substr(dash + 1));
    }
    // A bare language takes its region from the market: "en" in gb gives "en-GB".
    return market.language + "-" + uppercased(market.country);
}

std::optional<std::string> homeCountry(std::string_view appStoreLocale) {
    std::optional<std::string> first;
    for (const auto& [country, locales] : appStoreTable()) {
        // The map runs in code order, so the country order has to be applied by comparison: for
        // en-GB the walk takes ae, then be, and ends with gb. The locale must match exactly, and
        // one that is only additional, such as hr, gives none.
        if (locales.defaultLocale == appStoreLocale &&
            (!first || ReadModels::countryPrecedes(country, *first))) {
            first = country;
        }
    }
    return first;
}

}  // namespace StoreLocales

namespace Territory {

const std::map<std::string, std::string>& table() {
    static const std::map<std::string, std::string> table = [] {
        std::map<std::string, std::string> built;
        forEachWord(codePairs(), [&](std::string_view pair) {
            const size_t colon = pair.find(':');
            // A pair "FRA:FR" would be stored as FRA to fr. The key keeps the case it is written
            // in, and the first pair wins when a key repeats.
            built.emplace(pair.substr(0, colon), lowercased(pair.substr(colon + 1)));
        });
        return built;
    }();
    return table;
}

std::optional<std::string> country(std::string_view alpha3) {
    const auto& codes = table();
    // The code is upper-cased before the search, so only keys written in upper case can be found.
    auto found = codes.find(uppercased(alpha3));
    if (found == codes.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace Territory

}  // namespace quorvel
