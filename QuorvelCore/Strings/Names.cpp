// Names of stores, countries, flags, listing languages, listing fields and measurement reasons.
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <utility>

#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/ValidUTF8.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings {

namespace {

// The views point at string literals, so the table can be built at compile time and nothing in it
// needs an owner. The code is in the spelling that languageName() compares byte for byte.
struct LanguageName {
    std::string_view code;
    std::string_view en;
    std::string_view fr;
};

// A language appears under each spelling that must be recognised, because the search takes exact
// codes and never falls back from a region to its language. "ja" and "ja-JP" are therefore
// separate rows, while "nl" has no row and comes back from languageName() as "nl". Codes must stay
// unique: the first match wins.
constexpr LanguageName languageNames[] = {
    {"en-US", "English (US)", "anglais (É.-U.)"},
    {"en-GB", "English (UK)", "anglais (R.-U.)"},
    {"en-AU", "English (Australia)", "anglais (Australie)"},
    {"en-CA", "English (Canada)", "anglais (Canada)"},
    {"fr-FR", "French", "français"},
    {"fr-CA", "French (Canada)", "français (Canada)"},
    {"de-DE", "German", "allemand"},
    {"es-ES", "Spanish (Spain)", "espagnol (Espagne)"},
    {"es-MX", "Spanish (Mexico)", "espagnol (Mexique)"},
    {"es-419", "Spanish (Latin America)", "espagnol (Amérique latine)"},
    {"pt-BR", "Portuguese (Brazil)", "portugais (Brésil)"},
    {"pt-PT", "Portuguese (Portugal)", "portugais (Portugal)"},
    {"ru", "Russian", "russe"},
    {"ru-RU", "Russian", "russe"},
    {"tr", "Turkish", "turc"},
    {"tr-TR", "Turkish", "turc"},
    {"zh-Hans", "Chinese (Simplified)", "chinois simplifié"},
    {"zh-CN", "Chinese (Simplified)", "chinois simplifié"},
    {"zh-Hant", "Chinese (Traditional)", "chinois traditionnel"},
    {"nl-NL", "Dutch", "néerlandais"},
    {"ar-SA", "Arabic", "arabe"},
    {"vi", "Vietnamese", "vietnamien"},
    {"ca", "Catalan", "catalan"},
    {"uk", "Ukrainian", "ukrainien"},
    {"sv", "Swedish", "suédois"},
    {"no", "Norwegian", "norvégien"},
    {"da", "Danish", "danois"},
    {"fi", "Finnish", "finnois"},
    {"pl", "Polish", "polonais"},
    {"ko", "Korean", "coréen"},
    {"ko-KR", "Korean", "coréen"},
    {"ja", "Japanese", "japonais"},
    {"ja-JP", "Japanese", "japonais"},
    {"it", "Italian", "italien"},
    {"it-IT", "Italian", "italien"},
};

// Only plain letters and digits reach ICU: "_", "-" or "@" would be read as further locale subtags.
bool isRegionLike(std::string_view code) {
    // Without this test an empty code would skip the loop and pass as a region.
    if (code.empty())
        return false;
    for (char c : code) {
        // The ranges are compared by hand, so the answer doesn't depend on the C locale, and the
        // bytes of a non-ASCII UTF-8 letter fall outside all three.
        bool alphanumeric = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!alphanumeric)
            return false;
    }
    return true;
}

}  // namespace

// Capitalises the first visible character and leaves the rest as it was, so "nombre de notes"
// becomes "Nombre de notes". The cut follows grapheme boundaries, which keeps a letter together
// with a combining accent after it.
std::string upperFirst(std::string_view text) {
    icu::UnicodeString whole = icu::UnicodeString::fromUTF8(text);
    if (whole.isEmpty())
        return "";
    // One unit is a valid cut for any text that isn't empty; the callback then replaces it with
    // the end of the first cluster and returns false to go no further.
    int32_t end = 1;
    Graphemes::forEach(whole, [&](int32_t, int32_t first) {
        end = first;
        return false;
    });
    // tempSubString() only aliases the buffer of `whole`, which must stay alive and unchanged
    // while both halves are converted.
    std::string first, rest;
    whole.tempSubString(0, end).toUTF8String(first);
    whole.tempSubString(end).toUTF8String(rest);
    // Uppercasing may change the number of bytes, so the two halves are joined instead of
    // overwriting the start in place.
    return uppercased(first) + rest;
}

// Carries a lower-case article to fit inside a sentence; storeSubject() is the form that starts
// one. iPad shares the App Store's name here, though device() tells the two apart.
std::string storeName(Store store) {
    switch (store) {
        case Store::appStore:
        case Store::iPad:
            return pick("the App Store", "l'App Store");
        case Store::mac:
            return pick("the Mac App Store", "le Mac App Store");
        case Store::googlePlay:
            return "Google Play";
    }
    // Reached only by a value outside the enumerators. The switch has no default label, so a
    // compiler can still warn when a new store isn't handled.
    return "Google Play";
}

// Must keep the same cases as storeName(), differing only in the capital of the article. Google
// Play takes no article and reads the same in both.
std::string storeSubject(Store store) {
    switch (store) {
        case Store::appStore:
        case Store::iPad:
            return pick("The App Store", "L'App Store");
        case Store::mac:
            return pick("The Mac App Store", "Le Mac App Store");
        case Store::googlePlay:
            return "Google Play";
    }
    return "Google Play";
}

// Store::mac with "cn" gives "the Mac App Store (China)" in English. The article is lower case, so
// the result belongs inside a sentence.
std::string place(Store store, std::string_view country) {
    return storeName(store) + " (" + countryName(country) + ")";
}

namespace {

// ICU's country names, looked up once per locale and code: the big views name a country on every
// row. Only region-like codes are kept, so the table stays small whatever the data holds.
class CountryNames {
  public:
    // `lookup` runs only when the name isn't in the table yet. The name is returned as a copy, so
    // no caller holds a reference into the map once the lock is gone.
    template <typename Lookup>
    std::string get(const std::string& localeName, const std::string& upper, Lookup lookup) {
        // The zero byte separates the two parts, so different pairs can't join into the same key.
        // The code can't contain one, since countryName() lets only letters and digits through.
        std::string key = localeName;
        key += '\0';
        key += upper;
        {
            // The inner block releases the shared lock before the exclusive one is requested
            // below: a thread that asked for both on the same mutex could wait for itself.
            std::shared_lock reading(lock_);
            if (auto found = names_.find(key); found != names_.end())
                return found->second;
        }
        // No lock is held during the lookup, so a slow ICU call doesn't stop other threads from
        // reading. Two threads may then look up the same name at once.
        std::string name = lookup();
        std::unique_lock writing(lock_);
        // If another thread stored the name in the meantime, try_emplace keeps that entry and
        // returns it. The copy is made before the lock is released.
        return names_.try_emplace(std::move(key), std::move(name)).first->second;
    }

  private:
    std::shared_mutex lock_;
    std::unordered_map<std::string, std::string> names_;
};

std::string icuCountryName(const std::string& upper, const std::string& localeName) {
    // The language is left empty because only the country part matters here; the language of the
    // answer comes from the locale given to getDisplayCountry().
    icu::Locale region("", upper.c_str());
    icu::UnicodeString name;
    region.getDisplayCountry(icu::Locale(localeName.c_str()), name);
    std::string text;
    name.toUTF8String(text);
    // ICU answers the code itself when it has no name for it.
    if (text.empty() || text == upper)
        return upper;
    return text;
}

}  // namespace

// Answers in order: the fixed name for China, the uppercased code when it can't be a region, then
// ICU's name through the table. In English "fr" gives "France", while "x_y" comes back as "X_Y"
// without reaching ICU.
std::string countryName(std::string_view code) {
    if (lowercased(code) == "cn")
        return pick("China", "Chine");
    std::string upper = uppercased(code);
    if (!isRegionLike(upper))
        return upper;
    // One table serves every call and lasts as long as the program. The language makes its
    // construction thread-safe, and the lock inside covers its use.
    static CountryNames names;
    // The locale is read on each call and is part of the key, so a change of language can't bring
    // back a name kept in the former one. The lambda may capture by reference because get() runs
    // it before returning.
    const std::string localeName = locale();
    return names.get(localeName, upper, [&] { return icuCountryName(upper, localeName); });
}

// Unlike storeName(), this separates iPad from iPhone. Google Play has no device name here and
// answers with the store's own.
std::string device(Store store) {
    switch (store) {
        case Store::appStore:
            return "iPhone";
        case Store::iPad:
            return "iPad";
        case Store::mac:
            return "Mac";
        case Store::googlePlay:
            return "Google Play";
    }
    return "Google Play";
}

// Moves each letter to its regional indicator symbol, a pair of which is drawn as a flag: in "fr",
// F is 5 after A and gives U+1F1EB, R is 17 after and gives U+1F1F7. Only the form is checked, so
// two letters that belong to no country still give two symbols.
std::string flag(std::string_view code) {
    std::string upper = uppercased(code);
    // Two scalars from A to Z are exactly two bytes from A to Z.
    if (upper.size() != 2)
        return "";
    std::string symbols;
    for (char letter : upper) {
        // Returning here drops a symbol already appended, so a code such as "F1" gives an empty
        // text and not half a flag.
        if (letter < 'A' || letter > 'Z')
            return "";
        appendUTF8(symbols, U'\U0001F1E6' + static_cast<char32_t>(letter - 'A'));
    }
    return symbols;
}

// The comparison is case-sensitive, and an unknown code is shown as it came instead of leaving a
// blank.
std::string languageName(std::string_view code) {
    for (const LanguageName& name : languageNames) {
        if (name.code == code)
            return std::string(french() ? name.fr : name.en);
    }
    return std::string(code);
}

// Names are in lower case to fit inside a sentence; fieldTitle() makes the form that stands alone.
// The two hash fields carry the name of the content they stand for, since a reader has no use for
// the word hash.
std::string fieldName(ListingField field) {
    switch (field) {
        case ListingField::name:
            return pick("name", "nom");
        case ListingField::subtitle:
            return pick("subtitle", "sous-titre");
        case ListingField::keywords:
            return pick("keywords", "mots-clés");
        case ListingField::version:
            return "version";
        case ListingField::promotionalText:
            return pick("promotional text", "texte promotionnel");
        case ListingField::descriptionHash:
            return "description";
        case ListingField::screenshotsHash:
            return pick("screenshots", "captures");
        case ListingField::shortDescription:
            return pick("short description", "description courte");
        case ListingField::rating:
            return pick("rating", "note");
        case ListingField::ratingCount:
            return pick("number of ratings", "nombre de notes");
        case ListingField::installs:
            return pick("installs", "installations");
        case ListingField::icon:
            return pick("icon", "icône");
    }
    return "";
}

// Derived from fieldName() so that both forms stay in step: "icône" gives "Icône", accent
// included.
std::string fieldTitle(ListingField field) {
    return upperFirst(fieldName(field));
}

std::string noDetail() {
    return pick("no detail", "sans détail");
}

// The reasons have no capital at the start and no final period, so they can be placed inside a
// longer line.
std::string reason(FailureReason why) {
    switch (why) {
        case FailureReason::transient:
            return pick("the store didn’t answer", "le store n'a pas répondu");
        case FailureReason::blocked:
            return pick("the store refused the measurements", "le store a refusé les mesures");
        case FailureReason::formatChanged:
            return pick("the store changed its format", "le store a changé de format");
        case FailureReason::invalidResponse:
            return pick("invalid answer from the store", "réponse du store invalide");
        case FailureReason::appNotFound:
            return pick("app not found in this country", "app introuvable dans ce pays");
        case FailureReason::offline:
            return pick("PC offline", "PC hors ligne");
        case FailureReason::dayEnded:
            return pick("day ended without a measurement", "journée finie sans mesure");
        case FailureReason::runFailed:
            return pick("measuring failed on this PC", "la mesure a échoué sur ce PC");
    }
    return "";
}

// The overload is chosen by the type of the argument: a SkipReason tells why there was no
// measurement to make, a FailureReason why one didn't succeed.
std::string reason(SkipReason why) {
    switch (why) {
        case SkipReason::noRunThatDay:
            return pick("the PC didn’t measure that day", "le PC n'a pas mesuré ce jour-là");
        case SkipReason::notTrackedYet:
            return pick("not yet tracked", "pas encore suivi");
        case SkipReason::marketDisabled:
            return pick("country turned off", "pays désactivé");
    }
    return "";
}

}  // namespace quorvel::Strings
