// Play Console texts, byte for byte in both languages.
#include <gtest/gtest.h>

#include "QuorvelCore/GooglePlay/PlayError.h"
#include "QuorvelCore/Strings/Connect.h"
#include "QuorvelCore/Strings/PlayConsole.h"
#include "support/TextCases.h"

namespace quorvel {
namespace StringsPlayConsoleTests {

using textcases::expectBothLanguages;
using textcases::in;

// Arguments go in untouched, in either language: "Title" and "Title too long." stay English inside
// the French sentences. rejected adds no full stop after the reason, so the caller's text must
// bring its own.
TEST(StringsPlayConsole, PiecesAroundTheirArguments) {
    using namespace Strings::PlayConsole;
    // unreadable(noToken()) builds the inner reason and the outer sentence in the same call, so
    // both come out in the same language. A reason stored earlier could keep another language.
    expectBothLanguages({
        {"server 503", [] { return server(503); }, "Google answered with error 503: try again later.",
         "Google a répondu une erreur 503 : réessaie plus tard."},
        {"no token", [] { return unreadable(noToken()); }, "Google’s answer can’t be read: no access token",
         "Réponse de Google illisible : pas de jeton d'accès"},
        {"rejected", [] { return rejected("Title too long."); },
         "The Play Console refuses the change: Title too long. Nothing was kept.",
         "La Play Console refuse la modification : Title too long. Rien n'a été gardé."},
        {"nothingToChange", [] { return nothingToChange("fr-FR"); },
         "Nothing to change in fr-FR: the listing already says the same.",
         "Rien à changer en fr-FR : la fiche dit déjà la même chose."},
        {"prepared", [] { return prepared("fr-FR", "Title"); },
         "Prepared in the Play Console (fr-FR): Title, as “changes not sent for review”. Nothing is "
         "published.",
         "Préparé dans la Play Console (fr-FR) : Title, en « modifications non envoyées pour examen ». Rien "
         "n'est publié."},
    });
}

// The error and the Connect text must stay one and the same message, whichever path shows it.
TEST(StringsPlayConsole, NotPreparableIsTheConnectText) {
    // message() is called inside the callable, under the language being tried, and so is the text
    // it is compared with.
    for (UILanguage language : {UILanguage::en, UILanguage::fr}) {
        EXPECT_EQ(in(language, [] { return PlayError::notPreparable().message(); }),
                  in(language, [] { return Strings::Connect::notPreparable(); }));
    }
    // Equality alone would still hold if both sides changed together, so the exact wording is
    // pinned here as well. The function needs no argument and is passed directly.
    expectBothLanguages({{"notPreparable", Strings::Connect::notPreparable,
                          "This proposal has a blocking issue: nothing is sent.",
                          "Cette proposition a un point bloquant : rien n'est envoyé."}});
}

}  // namespace StringsPlayConsoleTests
}  // namespace quorvel
