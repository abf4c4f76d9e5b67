// The connection guide's texts, in both languages, byte for byte.
#include <gtest/gtest.h>

#include "QuorvelCore/Strings/Guide.h"
#include "support/TextCases.h"

namespace quorvel {
namespace StringsGuideTests {

namespace Texts = Strings::Guide;
using textcases::expectBothLanguages;

// These texts all name the place where keys are kept, so a change of that wording shows up here.
// In asc4 and ads5 the words are an instruction to press something, and they match what
// Settings::saveInKeychain gives in both languages ("Save in protected storage", "Enregistrer dans
// le stockage protégé"). Change one and the guide sends the reader to a label that reads
// differently.
TEST(StringsGuide, TheSecretStoreWordInEachLanguage) {
    // Each row is a label, a callable, the English text and the French text. A callable is passed
    // instead of a finished string because the same call has to give a different text in each
    // language. Neighbouring literals are joined with nothing between them, so a space at a join
    // must stay inside one of the quotes.
    expectBothLanguages({
        {"lead", [] { return Texts::lead(); },
         "Each connection is optional. Keys stay in this PC’s protected storage; nothing is sent to Keldra.",
         "Chaque connexion est facultative. Les clés restent dans le stockage protégé de ce PC ; rien n'est "
         "envoyé à Keldra."},
        {"asc4", [] { return Texts::asc4(); },
         "Here, under App Store Connect Key, enter the Issuer ID (shown above the keys) and the Key ID (in "
         "the key’s "
         "row), choose the .p8 file, then Save in protected storage.",
         "Ici, sous Clé App Store Connect, saisis l'Issuer ID (affiché au-dessus des clés) et la Key ID "
         "(dans la "
         "ligne de la clé), choisis le fichier .p8, puis Enregistrer dans le stockage protégé."},
        {"ads5", [] { return Texts::ads5(); },
         "Paste the three here, then Save in protected storage. The private key never leaves this PC.",
         "Colle les trois ici, puis Enregistrer dans le stockage protégé. La clé privée ne quitte jamais ce "
         "PC."},
    });
}

TEST(StringsGuide, SpotCheck) {
    // Punctuation is part of what is compared: the English rows use the curly apostrophe and the
    // French ones the straight one, menu paths use the single character ›, and the shortened
    // storage address ends in one … character, not three dots.
    expectBothLanguages({
        {"title", [] { return Texts::title(); }, "Connection Guide", "Guide des connexions"},
        {"play5", [] { return Texts::play5(); },
         "Still in the Play Console, open Download reports › Statistics and click Copy Cloud Storage URI "
         "(gs://pubsite_prod_…).",
         "Toujours dans la Play Console, ouvre Télécharger les rapports › Statistiques et clique sur Copier "
         "l'URI "
         "Cloud Storage (gs://pubsite_prod_…)."},
        {"ads unlocks", [] { return Texts::adsUnlocks(); },
         "Apple’s own popularity for your keywords (1 to 100), each week. Without it, popularity stays "
         "“unknown”, "
         "never guessed.",
         "La popularité officielle d'Apple pour tes mots-clés (de 1 à 100), chaque semaine. Sans elle, la "
         "popularité reste « inconnue », jamais devinée."},
        {"key pair note", [] { return Texts::keyPairNote(); },
         "Paste the public key in Apple Ads › Account Settings › API. The private key is already filled in "
         "below "
         "and stays on this PC.",
         "Colle la clé publique dans Apple Ads › Account Settings › API. La clé privée est déjà remplie "
         "ci-dessous "
         "et reste sur ce PC."},
        {"public key copied", [] { return Texts::publicKeyCopied(); }, "Public key copied.",
         "Clé publique copiée."},
        {"open API", [] { return Texts::openAPI(); }, "Open the API", "Ouvrir l'API"},
    });
}

}  // namespace StringsGuideTests
}  // namespace quorvel
