// Custom product page keyword notes, byte for byte in both languages.
#include <gtest/gtest.h>

#include "QuorvelCore/Strings/Keep.h"
#include "support/TextCases.h"

namespace quorvel {
namespace StringsKeepTests {

using textcases::expectBothLanguages;
using namespace Strings::Keep;

// Several of these notes say the keywords are unknown, for different causes: not read so far, App
// Store Connect not connected, or a failed read. Each of those promises that "Prepare" will refuse
// to remove any. noneUsed is another matter: it states that no page uses a keyword of the field.
TEST(StringsKeep, Notes) {
    // The status is printed as plain digits with its sign and no grouping, so 123456 must not
    // become 123,456. failed() inserts its cause as given and adds no full stop, so the cause
    // brings its own. Texts without arguments are passed by function name; the others need a
    // lambda to hold the argument. The keychain rows ask for the title word by language because
    // their expected strings are built here, before any text is called.
    expectBothLanguages({
        {"keychain status", [] { return keychain(-25300); },
         textcases::keychainTitleWordIn(UILanguage::en) + " unreadable (error -25300).",
         textcases::keychainTitleWordIn(UILanguage::fr) + " illisible (erreur -25300)."},
        {"keychain large status", [] { return keychain(123456); },
         textcases::keychainTitleWordIn(UILanguage::en) + " unreadable (error 123456).",
         textcases::keychainTitleWordIn(UILanguage::fr) + " illisible (erreur 123456)."},
        {"failed keeps the em dash", [] { return failed("unreadable keys (no key)."); },
         "Custom product page keywords: unknown. App Store Connect: unreadable keys (no key). “Prepare” will "
         "read them again and refuse to remove any.",
         "Mots des pages produit personnalisées : inconnus \u2014 App Store Connect : unreadable keys (no "
         "key). « Préparer » les relira et refusera d'en retirer."},
        {"keys", [] { return keys("bad PEM"); }, "unreadable keys (bad PEM).", "clés illisibles (bad PEM)."},
        {"dry run", notReadInDryRun, "Custom product page keywords: not read (--dry-run).",
         "Mots des pages produit personnalisées : non lus (--dry-run)."},
        {"unknown", unknown,
         "Custom product page keywords: unknown. “Prepare” will read them and refuse to remove any.",
         "Mots des pages produit personnalisées : inconnus. « Préparer » les lira et refusera d'en retirer."},
        {"not linked", notLinked,
         "Custom product page keywords: unknown (App Store Connect not connected). “Prepare” will read them "
         "and refuse to remove any.",
         "Mots des pages produit personnalisées : inconnus (App Store Connect non relié). « Préparer » les "
         "lira et refusera d'en retirer."},
        {"none used", noneUsed, "No custom product page uses a keyword of this field in this language.",
         "Aucune page produit personnalisée n'utilise de mot de ce champ dans cette langue."},
        {"kept one word", [] { return kept("hike"); }, "Kept for the custom product pages: hike",
         "Gardés pour les pages produit personnalisées : hike"},
    });
}

}  // namespace StringsKeepTests
}  // namespace quorvel
