// Webhook and update texts: the relative time, the service names, and a spot check in both languages.
#include <gtest/gtest.h>

#include "QuorvelCore/Strings/Updates.h"
#include "QuorvelCore/Strings/Webhook.h"
#include "support/TextCases.h"
#include "support/Values.h"

namespace quorvel {
namespace StringsWebhookTests {

using testvalues::localTime;
using textcases::expectBothLanguages;
using textcases::in;
using namespace Strings::Webhook;

// In early March Paris is one hour ahead of UTC and Tokyo nine, so Tokyo's clock is eight hours
// ahead. That gap lets one instant fall on different days in the two calendars.
const Calendar paris{"Europe/Paris"};
const Calendar tokyo{"Asia/Tokyo"};

// The words follow the calendar day and not the time elapsed. 23:59 is just two minutes before
// now, yet it reads “yesterday” because midnight lies between them.
TEST(StringsWebhook, WhenIsRelativeToTheCalendarsDay) {
    // One minute past midnight puts nearly the whole day ahead of now, so 18:30 checks that a
    // later time on the same day still reads “today”.
    const Instant now = localTime(paris, 2026, 3, 6, 0, 1);
    // The underscore keeps this name apart from the when function called inside. Without it, the
    // call would refer to the variable being declared and wouldn't compile.
    auto when_ = [now](Instant date, const Calendar& calendar) {
        // Copies the date, now and the calendar, because the returned lambda is called after the
        // helper's own parameters are gone.
        return [=] { return when(date, now, calendar); };
    };
    // Today and yesterday have words of their own, while tomorrow is written as a date like other
    // days. The year takes part in the comparison but isn't shown: 6 March 2025 has the same day
    // and month as now and still reads “on 6 March” rather than “today”.
    expectBothLanguages({
        {"a minute before midnight", when_(localTime(paris, 2026, 3, 5, 23, 59), paris), "yesterday at 23:59",
         "hier à 23:59"},
        {"two days before", when_(localTime(paris, 2026, 3, 4, 8, 5), paris), "on 4 March at 08:05",
         "le 4 mars à 08:05"},
        {"later the same day", when_(localTime(paris, 2026, 3, 6, 18, 30), paris), "today at 18:30",
         "aujourd'hui à 18:30"},
        {"the next day", when_(localTime(paris, 2026, 3, 7, 9, 0), paris), "on 7 March at 09:00",
         "le 7 mars à 09:00"},
        {"another year", when_(localTime(paris, 2025, 3, 6, 10, 0), paris), "on 6 March at 10:00",
         "le 6 mars à 10:00"},
        // 23:59 in Paris is 07:59 the next morning in Tokyo, the same day as `now` there (08:01).
        {"the calendar's zone", when_(localTime(paris, 2026, 3, 5, 23, 59), tokyo), "today at 07:59",
         "aujourd'hui à 07:59"},
    });
}

// A kind that isn't recognised falls back to “Web address” instead of failing. “json” gets those
// words as well, and so does “Slack” with a capital, since kinds are compared by exact case.
TEST(StringsWebhook, ServiceNamesMatchExactly) {
    // The kind is copied into the lambda, which is called after this helper has returned.
    auto name = [](std::string kind) { return [kind] { return service(kind); }; };
    expectBothLanguages({
        {"slack", name("slack"), "Slack", "Slack"},
        {"discord", name("discord"), "Discord", "Discord"},
        {"telegram", name("telegram"), "Telegram", "Telegram"},
        {"ntfy", name("ntfy"), "ntfy", "ntfy"},
        {"json", name("json"), "Web address", "Adresse web"},
        {"capital S", name("Slack"), "Web address", "Adresse web"},
        {"empty", name(""), "Web address", "Adresse web"},
    });
}

// Some texts are built from others, as in notSent(noneKept()) and testSent(service("slack")). Both
// calls sit inside the lambda, so the inner text is in the same language as the outer one.
TEST(StringsWebhook, SpotChecks) {
    // The word for the place that keeps the address comes from a helper, so the lead and notSent
    // rows follow it if it changes.
    const std::string en = textcases::keychainWordIn(UILanguage::en);
    // The French sentences put this word straight after “dans le”, so it has to be one that takes
    // “le”.
    const std::string fr = textcases::keychainWordIn(UILanguage::fr);
    // Times and reasons are passed through as given, which the rows show by mixing languages:
    // lastSent gets “hier à 23:59” and keeps it in the English sentence. checkForUpdates is
    // written with its full path because it lives in Strings::Updates, while the using directive
    // above opens Strings::Webhook alone.
    expectBothLanguages({
        {"title", title, "Alerts Outside This PC", "Alertes hors de ce PC"},
        {"lead", lead,
         "Every notification Keldra shows on this PC can also go to Slack, Discord, Telegram, ntfy or any "
         "web "
         "address that takes a message. Paste the address the service gives you: it stays in this PC’s " +
             en + ".",
         "Chaque notification qu'Keldra affiche sur ce PC peut aussi partir vers Slack, Discord, Telegram, "
         "ntfy ou toute adresse web qui accepte un message. Colle l'adresse que le service te donne : elle "
         "reste dans le " +
             fr + " de ce PC."},
        {"accepted", accepted,
         "Slack or Discord: an incoming webhook’s address. Telegram: your bot’s sendMessage address, ending "
         "with ?chat_id= and your chat. ntfy: your topic’s address on ntfy.sh. Anything else: an https "
         "address that takes JSON.",
         "Slack ou Discord : l'adresse d'un webhook entrant. Telegram : l'adresse sendMessage de ton bot, "
         "finie par ?chat_id= et ta conversation. ntfy : l'adresse de ton sujet sur ntfy.sh. Le reste : une "
         "adresse https qui accepte du JSON."},
        {"not sent, none kept", [] { return notSent(noneKept()); },
         "Not sent: no address is kept in the " + en + "; paste it again.",
         "Pas envoyé : aucune adresse n'est gardée dans le " + fr + " ; colle-la de nouveau."},
        {"saving", saving, "Saving\u2026", "Enregistrement\u2026"},
        {"removeQuestion", removeQuestion, "Remove This Address?", "Retirer cette adresse ?"},
        {"removeMessage", removeMessage,
         "Alerts will show on this PC only. You can paste the address again at any time.",
         "Les alertes ne s'afficheront plus que sur ce PC. Tu pourras recoller l'adresse quand tu veux."},
        {"testBody", testBody, "This is a test: Keldra’s alerts will arrive here too.",
         "Ceci est un test : les alertes d'Keldra arriveront aussi ici."},
        {"testSent", [] { return testSent(service("slack")); }, "Sent: have a look in Slack.",
         "Envoyé : regarde dans Slack."},
        {"lastFailed", [] { return lastFailed("today at 09:00", "the PC had no internet"); },
         "The last try failed today at 09:00: the PC had no internet. The next alert tries again.",
         "Le dernier essai a échoué today at 09:00 : the PC had no internet. La prochaine alerte réessaie."},
        {"lastSent", [] { return lastSent("hier à 23:59"); }, "Last alert sent hier à 23:59.",
         "Dernière alerte envoyée hier à 23:59."},
        {"nothingYet", nothingYet, "Nothing sent yet: the next alert goes there too.",
         "Rien d'envoyé pour l'instant : la prochaine alerte y part aussi."},
        {"saveFailed", [] { return saveFailed("busy"); }, "Couldn’t save it: busy",
         "Enregistrement impossible : busy"},
        {"removeFailed", [] { return removeFailed("busy"); }, "Couldn’t remove it: busy",
         "Suppression impossible : busy"},
        {"checkForUpdates", Strings::Updates::checkForUpdates, "Check for Updates\u2026",
         "Rechercher les mises à jour\u2026"},
    });
}

}  // namespace StringsWebhookTests
}  // namespace quorvel
