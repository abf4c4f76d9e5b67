// The texts of the settings page's store connections, in both languages, byte for byte.
#include <gtest/gtest.h>

#include "QuorvelCore/Strings/Connections.h"
#include "support/TextCases.h"

namespace quorvel {
namespace StringsConnectionsTests {

using textcases::expectBothLanguages;

// Each row gives a label, a callable and the English and French texts. The callable builds the
// text when it runs, so one row can be evaluated once per language; a finished string would be
// fixed to the language in force while the table is built.
TEST(StringsConnections, KeysAndServiceAccount) {
    namespace T = Strings::Connections;
    // An argument passes through untranslated: testFailed("no connection") keeps those English
    // words inside the French sentence, since translating the reason is left to whoever supplies
    // it.
    expectBothLanguages({
        {"sees one", [] { return T::sees({"Notes"}); }, "Sees 1 app: Notes", "Voit 1 app : Notes"},
        {"sees two",
         [] {
             // Two names change both the number and the joining word: "1 app: Notes" becomes "2
             // apps: Notes and Lists", with "et" in French.
             return T::sees({"Notes", "Lists"});
         },
         "Sees 2 apps: Notes and Lists", "Voit 2 apps : Notes et Lists"},
        {"remove question", [] { return T::removeQuestion("ABC123"); }, "Remove key ABC123?",
         "Retirer la clé ABC123 ?"},
        {"remove message", [] { return T::removeMessage(); },
         "It leaves this PC's protected storage. To add it again you'll need its .p8 file: Apple lets you "
         "download "
         "it only once.",
         "Elle quitte le stockage protégé de ce PC. Pour la remettre, il te faudra son fichier .p8 : Apple "
         "ne le "
         "laisse télécharger qu'une fois."},
        {"connected", [] { return T::connected(); }, "Connected: kept in this PC's protected storage.",
         "Connecté : gardé dans le stockage protégé de ce PC."},
        {"testing", [] { return T::testing(); }, "Testing…", "Test…"},
        {"test failed", [] { return T::testFailed("no connection"); }, "The test failed: no connection",
         "Le test a échoué : no connection"},
        {"kept key", [] { return T::keptKey(); }, "Key kept on this PC", "Clé gardée sur ce PC"},
    });
}

}  // namespace StringsConnectionsTests
}  // namespace quorvel
