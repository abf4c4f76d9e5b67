// The better-keyword advice, the bug report's button and notices, and the developer catalogue
// sheet, in both languages, byte for byte.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "QuorvelCore/Strings/BetterKeywords.h"
#include "QuorvelCore/Strings/BugReport.h"
#include "QuorvelCore/Strings/Catalogue.h"
#include "support/TextCases.h"

namespace quorvel {
namespace StringsCatalogueTests {

using textcases::expectBothLanguages;

// The second argument of popularity() adds the word “estimated”; difficulty() has no such flag.
// The last argument is the user's own figure, and its presence is what counts, not its content:
// nullopt drops the “yours” part, while an empty string keeps it and leaves the text ending in a
// colon and a space.
TEST(StringsBetterKeywords, FiguresWithAndWithoutTheUsersOwn) {
    using Strings::BetterKeywords::difficulty;
    using Strings::BetterKeywords::popularity;
    // The user's figure is a ready-made text, not a number: “30 to 40” is a range and comes out
    // the same in the French row.
    expectBothLanguages({
        {"estimated, no yours", [] { return popularity(42, true, std::nullopt); }, "estimated popularity 42",
         "popularité estimée 42"},
        {"apple's, yours", [] { return popularity(42, false, std::string("30 to 40")); },
         "popularity 42, yours: 30 to 40", "popularité 42, les tiens : 30 to 40"},
        {"yours empty", [] { return popularity(7, false, std::string()); },
         "popularity 7, yours: ", "popularité 7, les tiens : "},
        {"difficulty", [] { return difficulty(55, std::nullopt); }, "difficulty 55", "difficulté 55"},
        {"difficulty, yours", [] { return difficulty(55, std::string("20")); }, "difficulty 55, yours: 20",
         "difficulté 55, les tiens : 20"},
    });
}

TEST(StringsBetterKeywords, SpotCheck) {
    namespace T = Strings::BetterKeywords;
    // better() is a frame around three fragments built elsewhere, which is why they stay English
    // inside the French sentence: the caller must build them in the same language as the frame. It
    // adds the brackets, the “and” or “et” and the full stop, so a fragment brings none of these.
    // The quotation marks and the space before a French semicolon belong to the text too.
    expectBothLanguages({
        {"title", [] { return T::title("habit"); }, "Track “habit”", "Suis « habit »"},
        {"figures", [] { return T::figures("a", "b"); }, "a; b", "a ; b"},
        {"better", [] { return T::better("popularity 60", "difficulty 20", "your app is 12th"); },
         "Searched more than most of your keywords (popularity 60), its top 10 is easier (difficulty 20) and "
         "your app is 12th.",
         "Plus cherché que la plupart de tes mots-clés (popularity 60), son top 10 est plus facile "
         "(difficulty 20) "
         "et your app is 12th."},
        {"not yet", [] { return T::notYet(50); }, "your app is not in its first 50 results yet",
         "ton app n'est pas encore dans ses 50 premiers résultats"},
        {"already there", [] { return T::alreadyThere("8th", "x"); },
         "Your app is already 8th on it and you don’t track it (x).",
         "Ton app y est déjà 8th et tu ne le suis pas (x)."},
        {"legend", [] { return T::legend(); }, "Better Keyword", "Meilleur mot-clé"},
    });
}

TEST(StringsBugReport, ButtonAndNoticesNameTheSupportAddress) {
    namespace T = Strings::BugReport;
    // The last two rows are the two outcomes of the button: a mail app opened with the report, or
    // none did and the report was copied. In the second case the user has to address the e-mail by
    // hand, so that notice repeats the address given in the help; the two must stay the same.
    expectBothLanguages({
        {"button", [] { return T::button(); }, "Report a Bug", "Signaler un bug"},
        {"help", [] { return T::buttonHelp(); },
         "Opens an email to support@keldra.app with what Keldra knows of this PC, for context. You read it "
         "before sending.",
         "Ouvre un e-mail à support@keldra.app avec ce qu'Keldra sait de ce PC, pour le contexte. Tu le "
         "relis "
         "avant d'envoyer."},
        {"opened", [] { return T::opened(); },
         "Your mail app opens with the report: say what happened, then send it.",
         "Ton app de mail s'ouvre avec le rapport : dis ce qui s'est passé, puis envoie-le."},
        {"copied", [] { return T::copied(); },
         "No mail app opened: the report is copied. Paste it into an email to support@keldra.app.",
         "Aucune app de mail ne s'est ouverte : le rapport est copié. Colle-le dans un e-mail à "
         "support@keldra.app."},
    });
}

// The store picks the source that is named. In the account rows Google Play gives the Play
// Console, while the Mac and the App Store both give App Store Connect and add “out or not”. In
// the page rows the iPad reads as the App Store, with no mention of the device.
TEST(StringsCatalogue, WhereTheListCameFrom) {
    using Strings::Catalogue::fromAccount;
    using Strings::Catalogue::fromPage;
    // An account with 1 app has a sentence without a figure; 0 and 4 share the plural one. Only an
    // empty name switches to “the developer page”. Two spaces are kept as they are, with no
    // trimming: the English shows three spaces in a row, one of its own plus two, and the French
    // four between its quotation marks.
    expectBothLanguages({
        {"play account, 1", [] { return fromAccount(Store::googlePlay, 1); },
         "From your Play Console account: its one app.", "Depuis ton compte Play Console : sa seule app."},
        {"play account, 0", [] { return fromAccount(Store::googlePlay, 0); },
         "From your Play Console account: all 0 apps.", "Depuis ton compte Play Console : les 0 apps."},
        {"connect account, 1", [] { return fromAccount(Store::mac, 1); },
         "From your App Store Connect account: its one app, out or not.",
         "Depuis ton compte App Store Connect : sa seule app, sortie ou non."},
        {"connect account, 4", [] { return fromAccount(Store::appStore, 4); },
         "From your App Store Connect account: all 4 apps, out or not.",
         "Depuis ton compte App Store Connect : les 4 apps, sorties ou non."},
        {"page with a name", [] { return fromPage(Store::appStore, "Acme", 12); },
         "From Acme's page on the App Store: 12 apps.",
         "Depuis la page développeur « Acme » sur l'App Store : 12 apps."},
        {"page without a name", [] { return fromPage(Store::googlePlay, "", 1); },
         "From the developer page on Google Play: 1 app.",
         "Depuis la page développeur sur Google Play : 1 app."},
        {"a name of spaces is a name", [] { return fromPage(Store::iPad, "  ", 0); },
         "From   's page on the App Store: 0 apps.",
         "Depuis la page développeur «    » sur l'App Store : 0 apps."},
    });
}

// In these buttons 0 takes the plural in both languages, and only 1 the singular. For added() the
// number changes more than a noun: with 1 app the keywords are “its”, with 2 they are “each
// one's”, so the two sentences cannot be made from one by adding an “s”.
TEST(StringsCatalogue, Counts) {
    namespace T = Strings::Catalogue;
    // partial() has one text per source, with its own ceiling, 20 apps for Google Play and 200 for
    // Apple, and its own account to connect. The ceilings are part of the sentence and not
    // arguments, so a new one has to be changed in both languages here.
    expectBothLanguages({
        {"add 1", [] { return T::add(1); }, "Add 1 App", "Ajouter 1 app"},
        {"add 0", [] { return T::add(0); }, "Add 0 Apps", "Ajouter 0 apps"},
        {"keep 3", [] { return T::keep(3); }, "Keep 3 Apps", "Garder 3 apps"},
        {"keep 1", [] { return T::keep(1); }, "Keep 1 App", "Garder 1 app"},
        {"added 1", [] { return T::added(1); }, "1 app added: its keywords are set up from its own page.",
         "1 app ajoutée : ses mots-clés se règlent depuis sa page."},
        {"added 2", [] { return T::added(2); },
         "2 apps added: each one's keywords are set up from its own page.",
         "2 apps ajoutées : les mots-clés de chacune se règlent depuis sa page."},
        {"partial, play", [] { return T::partial(Store::googlePlay); },
         "Google Play's page shows 20 apps at most, sometimes only a selection: connect the Play Console in "
         "Settings, with the Play Developer Reporting API turned on, to see them all.",
         "La page de Google Play montre 20 apps au plus, parfois une sélection seulement : connecte la Play "
         "Console dans Réglages, avec l'API Play Developer Reporting activée, pour toutes les voir."},
        {"partial, apple", [] { return T::partial(Store::mac); },
         "Apple's page lists 200 apps at most and no Mac app: connect App Store Connect in Settings to see "
         "them "
         "all.",
         "La page d'Apple liste 200 apps au plus et aucune app Mac : connecte App Store Connect dans "
         "Réglages "
         "pour toutes les voir."},
        {"open", [] { return T::open(); }, "Add All Your Apps…", "Ajouter toutes tes apps…"},
        {"search placeholder", [] { return T::searchPlaceholder(); },
         "An app's name, or its store link or ID", "Le nom d'une app, ou son lien ou identifiant"},
    });
}

}  // namespace StringsCatalogueTests
}  // namespace quorvel
