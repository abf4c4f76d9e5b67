// The alert settings and the alert e-mail service's problems, in both languages, byte for byte.
#include <gtest/gtest.h>

#include <chrono>

#include "QuorvelCore/Alerts/AlertEmailError.h"
#include "QuorvelCore/Strings/AlertEmail.h"
#include "QuorvelCore/Strings/ServiceToken.h"
#include "support/TextCases.h"
#include "support/Values.h"

namespace quorvel {
namespace StringsAlertEmailTests {

namespace Texts = Strings::AlertEmail;
using namespace std::chrono_literals;
using testvalues::at;
using textcases::expectBothLanguages;

const Calendar paris{"Europe/Paris"};
// 14:00 in Paris (winter time).
const Instant noon = at("2025-01-15 13:00:00.000");

// Words a moment by its distance from a chosen present, so a row states only the gap: with the
// defaults, 1h means 15:00 in Paris. The moment to describe goes first and the present second;
// swapping them would turn 30 seconds ahead into 30 seconds ago.
std::string whenAfter(std::chrono::milliseconds gap, Instant now = noon, const Calendar& calendar = paris) {
    return Texts::when(now + gap, now, calendar);
}

TEST(StringsAlertEmail, NoServiceTokenSaysHowToStoreOne) {
    // The command comes from its own text function, so the rows check that the message quotes it,
    // not how it is spelled. It is read once, before the helper runs, and the same string is
    // expected in both languages.
    const std::string command = Strings::ServiceToken::command();
    // Each row is a label, a callable, then the English and French results. A callable lets the
    // text be built once per language; a finished string would hold one language only. Bytes
    // count: the English here has the curly U+2019, the French "n'a" a straight apostrophe.
    expectBothLanguages({
        {"no token", [] { return Texts::noServiceToken(); },
         "Connect this computer to Keldra\u2019s service to send e-mails: nothing was sent. In a terminal, "
         "run " +
             command + " and paste the service\u2019s token.",
         "Connecte cet ordinateur au service de Keldra pour envoyer des e-mails : rien n'a \u00e9t\u00e9 "
         "envoy\u00e9. Dans un terminal, lance " +
             command + " et colle le jeton du service."},
    });
}

// The unit is picked from the exact gap and rounding comes after. 89.2 s is under 90, so it stays
// in seconds and rounds up to 90; 90 s is 1.5 minutes and becomes 2. Likewise 3599 s rounds up to
// 60 minutes, while 3600 s gives a clock time instead of a countdown.
TEST(StringsAlertEmail, WhenRoundsSecondsAndMinutesUp) {
    expectBothLanguages({
        {"in the past", [] { return whenAfter(-5s); }, "now", "maintenant"},
        {"equal to now", [] { return whenAfter(0s); }, "now", "maintenant"},
        {"0.3 s", [] { return whenAfter(300ms); }, "in 1 second", "dans 1 seconde"},
        {"1.5 s", [] { return whenAfter(1500ms); }, "in 2 seconds", "dans 2 secondes"},
        {"89.2 s", [] { return whenAfter(89200ms); }, "in 90 seconds", "dans 90 secondes"},
        {"90 s", [] { return whenAfter(90s); }, "in 2 minutes", "dans 2 minutes"},
        {"3599 s", [] { return whenAfter(3599s); }, "in 60 minutes", "dans 60 minutes"},
        {"3600 s", [] { return whenAfter(3600s); }, "at 15:00", "à 15:00"},
    });
}

TEST(StringsAlertEmail, WhenNamesTheDayInTheCalendarsZone) {
    // 23:30 in Paris; two hours later is 01:30 the next day there, still the same day in UTC.
    const Instant lateNight = at("2025-01-15 22:30:00.000");
    // Two hours are enough to reach “tomorrow”, because the date in the calendar decides and not
    // the length of the gap. The UTC row goes from 21:30 to 22:30 on one date, so no day is named;
    // 48 hours lands past tomorrow, so the date is written out.
    expectBothLanguages({
        {"tomorrow", [&] { return whenAfter(2h, lateNight); }, "tomorrow at 01:30", "demain à 01:30"},
        {"same day in UTC", [&] { return whenAfter(1h, lateNight - 1h, Calendar::utc()); }, "at 22:30",
         "à 22:30"},
        {"two days later", [] { return whenAfter(48h); }, "on 17 January at 14:00", "le 17 janvier à 14:00"},
    });
}

// Errors that carry a moment word it as when() does: 30 s ahead gives “in 30 seconds” and 2 h
// gives “at 16:00”. Ten hours from 14:00 reaches midnight, which already belongs to the next day,
// hence “tomorrow at 00:00”.
TEST(StringsAlertEmail, ProblemsOfTheService) {
    const auto problem = [](const AlertEmailError& error) {
        // The error is copied into the inner lambda: the parameter is a reference, gone once this
        // call returns, while the text is built later.
        return [error] { return Texts::problem(error, noon, paris); };
    };
    // A count of -1 reads as no tries left, so the negative figure is not shown; 1 takes the
    // singular. A nullopt detail has its own ending, such as “in a few minutes” when no moment is
    // known. The 3 codes, 5 e-mails and 6 figures are not arguments here, so changing one of those
    // limits means changing these expected texts.
    expectBothLanguages({
        {"no tries left", problem(AlertEmailError::wrongCode(-1)),
         "That code isn’t right, and no tries are left: send a new one.",
         "Ce code n'est pas le bon, et il ne reste aucun essai : envoies-en un nouveau."},
        {"1 try", problem(AlertEmailError::wrongCode(1)), "That code isn’t right: 1 try left.",
         "Ce code n'est pas le bon : il reste 1 essai."},
        {"2 tries", problem(AlertEmailError::wrongCode(2)), "That code isn’t right: 2 tries left.",
         "Ce code n'est pas le bon : il reste 2 essais."},
        {"update to", problem(AlertEmailError::updateRequired("2.4")),
         "This version of Keldra can’t send e-mails any more: update to 2.4 or later.",
         "Cette version d'Keldra ne peut plus envoyer d'e-mails : passe à la 2.4 ou plus récente."},
        {"update", problem(AlertEmailError::updateRequired(std::nullopt)),
         "This version of Keldra can’t send e-mails any more: update it.",
         "Cette version d'Keldra ne peut plus envoyer d'e-mails : mets-la à jour."},
        {"rate limited until", problem(AlertEmailError::rateLimited(noon + 30s)),
         "Too many tries from this connection: try again in 30 seconds.",
         "Trop d'essais depuis cette connexion : réessaie dans 30 secondes."},
        {"rate limited", problem(AlertEmailError::rateLimited(std::nullopt)),
         "Too many tries from this connection: try again in a few minutes.",
         "Trop d'essais depuis cette connexion : réessaie dans quelques minutes."},
        {"start limit", problem(AlertEmailError::startLimit(noon + 10h)),
         "This computer asked for 3 codes today, the most a day: ask again tomorrow at 00:00.",
         "Cet ordinateur a demandé 3 codes aujourd'hui, le maximum par jour : redemande demain à 00:00."},
        {"send limit", problem(AlertEmailError::sendLimit(noon + 2h)),
         "5 e-mails went today, the most a day: the next ones go at 16:00.",
         "5 e-mails sont partis aujourd'hui, le maximum par jour : les suivants partent à 16:00."},
        {"server", problem(AlertEmailError::server(503)),
         "The server had a problem (503): try again in a moment.",
         "Le serveur a eu un problème (503) : réessaie dans un instant."},
        {"code incomplete", problem(AlertEmailError::of(AlertEmailError::Kind::codeIncomplete)),
         "The code has 6 figures: type them all.", "Le code a 6 chiffres : saisis-les tous."},
        {"offline", problem(AlertEmailError::of(AlertEmailError::Kind::offline)),
         "This computer is offline: try again once it’s connected.",
         "Cet ordinateur est hors ligne : réessaie une fois connecté."},
    });
}

TEST(StringsAlertEmail, LeadCountsAppsFromTwo) {
    // The shared beginning has no full stop because the rows end it differently: 0 and 1 app just
    // close the sentence, 3 apps add a clause with the count.
    const std::string en =
        "Keldra tells you when something needs you. Choose where it reaches you and what it sends. Every "
        "alert "
        "names its app";
    const std::string fr =
        "Keldra te prévient quand quelque chose a besoin de toi. Choisis où les alertes t'arrivent et ce "
        "qu'elles disent. Chaque alerte nomme son app";
    expectBothLanguages({
        {"0 apps", [] { return Texts::lead(0); }, en + ".", fr + "."},
        {"1 app", [] { return Texts::lead(1); }, en + ".", fr + "."},
        {"3 apps", [] { return Texts::lead(3); }, en + ", for each of your 3 apps.",
         fr + ", pour chacune de tes 3 apps."},
    });
}

TEST(StringsAlertEmail, SpotCheck) {
    // Arguments go in untouched: “today at 09:12” stays English in the French row, so a caller has
    // to pass a phrase already in the user's language. Dates are formatted by the function itself,
    // 5 March giving “5 Mar” in English and “05/03”, day first, in French.
    expectBothLanguages({
        {"verified on", [] { return Texts::verifiedOn(testvalues::day("2025-03-05")); }, "Verified on 5 Mar",
         "Vérifiée le 05/03"},
        {"sending", [] { return Texts::sendingCode(); }, "Sending…", "Envoi…"},
        {"remove question", [] { return Texts::removeQuestion(); }, "Stop E-mail Alerts?",
         "Arrêter les alertes par e-mail ?"},
        {"enter code", [] { return Texts::enterCode("me@example.com"); },
         "Enter the 6 figures sent to me@example.com. The code works for 15 minutes.",
         "Saisis les 6 chiffres envoyés à me@example.com. Le code marche pendant 15 minutes."},
        {"e-mail note", [] { return Texts::emailNote(); },
         "Sent by Keldra from alerts@keldra.app, 5 a day at most. One click in any e-mail turns them off.",
         "Envoyés par Keldra depuis alerts@keldra.app, 5 par jour au plus. Un clic dans n'importe quel "
         "e-mail "
         "les arrête."},
        {"topic", [] { return Texts::topic(AlertTopic::nameIntruders); },
         "Another app shows up on your app’s name", "Une autre app apparaît sur le nom de ton app"},
        {"cadence", [] { return Texts::cadence(AlertTopic::dailyMoves); }, "Once a day", "Une fois par jour"},
        {"e-mail title", [] { return Texts::emailTitle(); }, "E-mail", "E-mail"},
        {"last sent", [] { return Texts::lastSent("today at 09:12"); }, "Last e-mail sent today at 09:12.",
         "Dernier e-mail envoyé today at 09:12."},
    });
}

}  // namespace StringsAlertEmailTests
}  // namespace quorvel
