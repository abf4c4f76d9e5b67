/*
 * Builds the sentences of the alert settings and of the e-mail service's failures, handing pick()
 * the English text first and the French second. Both texts are complete before pick() is called,
 * so an inserted value has to suit both languages. problem() is the central piece: it turns a
 * failure into one sentence and gets the time of the next try from when(). Limits such as 5
 * e-mails a day or 6 figures are written into the sentences themselves, some in more than one
 * place. The Sample texts at the end skip pick() and stay in English. Nothing here keeps state.
 */
#include "QuorvelCore/Strings/AlertEmail.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <stdexcept>

#include "QuorvelCore/Strings/ServiceToken.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Vocabulary/MakerAddresses.h"

namespace quorvel::Strings::AlertEmail {

// Works in two stages: under an hour the length of the wait decides the wording, and from an hour
// on the calendar day of the instant does. The result has no capital and no full stop, because
// callers put it in the middle of a sentence.
std::string when(Instant date, Instant now, const Calendar& calendar) {
    // Seconds as a double keep the fraction, so a wait of 0.4 seconds still counts as a wait
    // instead of being cut to 0.
    const double gap = std::chrono::duration<double>(date - now).count();
    // An instant already past reads the same as the present one.
    if (gap <= 0)
        return pick("now", "maintenant");
    // Seconds run up to 90 rather than 60 so that the minutes below need no singular: the shortest
    // gap left for them, 90 seconds, is 1.5 minutes and rounds up to 2.
    if (gap < 90) {
        // Rounding up keeps the text from naming a moment that is too early: 4.2 seconds left
        // reads "in 5 seconds", and 0.3 reads "in 1 second", never 0.
        const auto seconds = static_cast<int64_t>(std::ceil(gap));
        if (seconds == 1)
            return pick("in 1 second", "dans 1 seconde");
        const std::string n = std::to_string(seconds);
        return pick("in " + n + " seconds", "dans " + n + " secondes");
    }
    if (gap < 3600) {
        // Rounded up as well: 125 seconds gives 3 minutes, and 3599 seconds gives "in 60 minutes".
        // From 3600 on, the clock time takes over.
        const std::string n = std::to_string(static_cast<int64_t>(std::ceil(gap / 60)));
        return pick("in " + n + " minutes", "dans " + n + " minutes");
    }
    // Worked out before the try block because both handlers below fall back on it.
    const std::string time = clockTime(date, calendar);
    try {
        // Both instants are placed with the same calendar, so "today" means the day in that
        // calendar's zone.
        const Day today = Day::of(now, calendar);
        const Day day = Day::of(date, calendar);
        if (day == today)
            return pick("at " + time, "à " + time);
        // Compares calendar days, not spans of 24 hours: at 23:30, an instant 90 minutes away is
        // "tomorrow at 01:00", while at 08:00 one that is 10 hours away is still "at 18:00".
        if (day == today.adding(1))
            return pick("tomorrow at " + time, "demain à " + time);
        // Day and month only; the year is left out of the sentence.
        const std::string shown = format(day, "d MMMM");
        return pick("on " + shown + " at " + time, "le " + shown + " à " + time);
    } catch (const Error&) {
        // An instant beyond what a calendar can place: the time alone still says something.
        return pick("at " + time, "à " + time);
    } catch (const std::out_of_range&) {
        // The same fallback for the standard library's range error, which the handler above is not
        // written to catch.
        return pick("at " + time, "à " + time);
    }
}

// Picks one sentence by the kind of failure. The other fields matter only to some kinds: triesLeft
// to wrongCode, minimum to updateRequired, status to server, and until to the kinds that say when
// to try again.
std::string problem(const AlertEmailProblem& error, Instant now, const Calendar& calendar) {
    using Kind = AlertEmailProblem::Kind;
    // Written once for all the cases that name a moment. It is an empty string when the failure
    // carries no instant.
    const std::string w = error.until ? when(*error.until, now, calendar) : std::string();
    switch (error.kind) {
        case Kind::wrongCode: {
            const int64_t tries = error.triesLeft;
            // Zero and below are taken together, so a negative count is never shown and the user
            // is sent straight to a new code.
            if (tries <= 0)
                return pick("That code isn’t right, and no tries are left: send a new one.",
                            "Ce code n'est pas le bon, et il ne reste aucun essai : envoies-en un nouveau.");
            // One try needs its own sentence, because the noun changes in both languages: "1 try"
            // and "2 tries", "1 essai" and "2 essais".
            if (tries == 1)
                return pick("That code isn’t right: 1 try left.",
                            "Ce code n'est pas le bon : il reste 1 essai.");
            const std::string n = std::to_string(tries);
            return pick("That code isn’t right: " + n + " tries left.",
                        "Ce code n'est pas le bon : il reste " + n + " essais.");
        }
        case Kind::updateRequired:
            // The version to reach is named only when the failure carries one; otherwise the
            // sentence below asks for an update without a number.
            if (const std::optional<std::string>& minimum = error.minimum)
                return pick("This version of Keldra can’t send e-mails any more: update to " + *minimum +
                                " or later.",
                            "Cette version d'Keldra ne peut plus envoyer d'e-mails : passe à la " + *minimum +
                                " ou plus récente.");
            return pick("This version of Keldra can’t send e-mails any more: update it.",
                        "Cette version d'Keldra ne peut plus envoyer d'e-mails : mets-la à jour.");
        case Kind::warmingUp:
            return pick("Keldra’s server is starting up: try again " + w + ".",
                        "Le serveur d'Keldra démarre : réessaie " + w + ".");
        case Kind::rateLimited:
            // Without an instant the sentence can't be built around w, so the one below speaks of
            // a few minutes instead.
            if (error.until)
                return pick("Too many tries from this connection: try again " + w + ".",
                            "Trop d'essais depuis cette connexion : réessaie " + w + ".");
            return pick("Too many tries from this connection: try again in a few minutes.",
                        "Trop d'essais depuis cette connexion : réessaie dans quelques minutes.");
        case Kind::startLimit:
            // The 3 is part of the text, not a value of the failure: a change of the daily limit
            // has to be made in both sentences.
            return pick(
                "This computer asked for 3 codes today, the most a day: ask again " + w + ".",
                "Cet ordinateur a demandé 3 codes aujourd'hui, le maximum par jour : redemande " + w + ".");
        case Kind::mailboxLimit:
            return pick(
                "A code went to this address less than a day ago: use that one, or ask again " + w + ".",
                "Un code est parti vers cette adresse il y a moins d'un jour : utilise-le, ou redemande " +
                    w + ".");
        case Kind::sendLimit:
            // The same 5 a day stands in emailNote(), so the two have to change together.
            return pick(
                "5 e-mails went today, the most a day: the next ones go " + w + ".",
                "5 e-mails sont partis aujourd'hui, le maximum par jour : les suivants partent " + w + ".");
        case Kind::busy:
            return pick(
                "Keldra’s server sent all the e-mails it can today: they go again " + w + ".",
                "Le serveur d'Keldra a envoyé tous les e-mails qu'il peut aujourd'hui : ils repartent " + w +
                    ".");
        case Kind::server: {
            // The number is shown as received, which lets a user quote it when reporting the
            // failure.
            const std::string status = std::to_string(error.status);
            return pick("The server had a problem (" + status + "): try again in a moment.",
                        "Le serveur a eu un problème (" + status + ") : réessaie dans un instant.");
        }
        case Kind::badRequest:
            return pick("The server didn’t understand this request: update Keldra, then try again.",
                        "Le serveur n'a pas compris cette demande : mets Keldra à jour, puis réessaie.");
        case Kind::badEmail:
            return pick("This address can’t receive e-mail: check it, or use another one.",
                        "Cette adresse ne peut pas recevoir d'e-mail : vérifie-la, ou prends-en une autre.");
        case Kind::badAlert:
            return pick("The server refused this alert’s content: it stays in Keldra.",
                        "Le serveur a refusé le contenu de cette alerte : elle reste dans Keldra.");
        case Kind::notVerified:
            // One kind covers two situations, an address turned off from an e-mail and one never
            // confirmed, so the sentence names both and gives the remedy they share.
            return pick(
                "This address isn’t confirmed any more (turned off from an e-mail, or never confirmed): send "
                "a new "
                "code to turn e-mails on again.",
                "Cette adresse n'est plus confirmée (arrêtée depuis un e-mail, ou jamais confirmée) : envoie "
                "un "
                "nouveau code pour relancer les e-mails.");
        case Kind::addressMismatch:
            return pick(
                "The server has another address for this computer: send a code to this one to use it.",
                "Le serveur a une autre adresse pour cet ordinateur : envoie un code à celle-ci pour "
                "l'utiliser.");
        case Kind::noCode:
            return pick("No code is waiting for this computer: send a new one.",
                        "Aucun code n'attend pour cet ordinateur : envoies-en un nouveau.");
        case Kind::codeExpired:
            return pick("This code has expired: send a new one.",
                        "Ce code a expiré : envoies-en un nouveau.");
        case Kind::codeIncomplete:
            // The length of the code is also written in enterCode(); keep both at the same figure.
            return pick("The code has 6 figures: type them all.", "Le code a 6 chiffres : saisis-les tous.");
        case Kind::unavailable:
            return pick(
                "Keldra can’t send e-mails right now: alerts still show on this computer, and e-mails start "
                "again "
                "by themselves.",
                "Keldra ne peut pas envoyer d'e-mails pour l'instant : les alertes s'affichent toujours sur "
                "cet "
                "ordinateur, et les e-mails reprennent d'eux-mêmes.");
        case Kind::offline:
            return pick("This computer is offline: try again once it’s connected.",
                        "Cet ordinateur est hors ligne : réessaie une fois connecté.");
        case Kind::network:
            return pick("The server couldn’t be reached: try again in a moment.",
                        "Le serveur n'a pas pu être joint : réessaie dans un instant.");
        case Kind::unreadable:
            return pick("The server’s answer couldn’t be read: try again in a moment.",
                        "La réponse du serveur n'a pas pu être lue : réessaie dans un instant.");
    }
    // The switch has no default, so a value that matches no case ends here and is worded like
    // unreadable. The function therefore returns a sentence for every value.
    return pick("The server’s answer couldn’t be read: try again in a moment.",
                "La réponse du serveur n'a pas pu être lue : réessaie dans un instant.");
}

// The command comes from ServiceToken::command() in both languages, so this advice follows the
// command when its text changes. The sentence also says that nothing was sent, so the user knows
// the request has to be made again.
std::string noServiceToken() {
    return pick(
        "Connect this computer to Keldra’s service to send e-mails: nothing was sent. In a terminal, run " +
            ServiceToken::command() + " and paste the service’s token.",
        "Connecte cet ordinateur au service de Keldra pour envoyer des e-mails : rien n'a été envoyé. Dans "
        "un "
        "terminal, lance " +
            ServiceToken::command() + " et colle le jeton du service.");
}

std::string title() {
    return pick("Alerts", "Alertes");
}

// With 3 apps the text ends in ", for each of your 3 apps."; with 0 or 1 it stops after "names its
// app".
std::string lead(int64_t apps) {
    // No full stop at the end of either text, because one of the two endings below is still to be
    // added.
    const std::string en =
        "Keldra tells you when something needs you. Choose where it reaches you and what it sends. Every "
        "alert "
        "names its app";
    const std::string fr =
        "Keldra te prévient quand quelque chose a besoin de toi. Choisis où les alertes t'arrivent et ce "
        "qu'elles disent. Chaque alerte nomme son app";
    // Below 2 the count is dropped, which also avoids a singular form of "your apps".
    if (apps < 2)
        return pick(en + ".", fr + ".");
    const std::string n = std::to_string(apps);
    return pick(en + ", for each of your " + n + " apps.", fr + ", pour chacune de tes " + n + " apps.");
}

std::string whereTitle() {
    return pick("Where Alerts Go", "Où vont les alertes");
}

std::string notificationsTitle() {
    return pick("Notifications on this computer", "Notifications sur cet ordinateur");
}

std::string notificationsDetail() {
    return pick("Store problems at once; the rest in one summary a day.",
                "Les problèmes de store tout de suite ; le reste dans un seul résumé par jour.");
}

// The French is feminine plural to agree with "notifications", and so it doesn't suit another
// switch as it stands.
std::string notificationsOff() {
    return pick("Off: nothing shows on this computer. The e-mail and the webhook still get the alerts.",
                "Coupées : rien ne s'affiche sur cet ordinateur. L'e-mail et le webhook reçoivent toujours "
                "les alertes.");
}

// The word is the same in both languages, so there is no choice to make.
std::string emailTitle() {
    return "E-mail";
}

std::string emailNone() {
    // Copied into a std::string so that + can join it to the literals around it. Taking the
    // address from MakerAddresses keeps this text and emailNote() on the same sender.
    const std::string sender(MakerAddresses::alertSender);
    return pick(
        "Each alert by e-mail too, from " + sender + ", once your address is confirmed with a code.",
        "Chaque alerte aussi par e-mail, depuis " + sender + ", une fois ton adresse confirmée par un code.");
}

// The 5 a day repeats the figure of the sendLimit sentence in problem().
std::string emailNote() {
    const std::string sender(MakerAddresses::alertSender);
    return pick(
        "Sent by Keldra from " + sender + ", 5 a day at most. One click in any e-mail turns them off.",
        "Envoyés par Keldra depuis " + sender +
            ", 5 par jour au plus. Un clic dans n'importe quel e-mail les arrête.");
}

std::string emailPaused() {
    return pick("Paused: nothing is e-mailed until you turn it back on.",
                "En pause : rien n'est envoyé tant que tu ne le rallumes pas.");
}

// The day is formatted once and shared by both languages. "Vérifiée" is feminine because it speaks
// of the address, as in verified().
std::string verifiedOn(const Day& day) {
    const std::string shown = shortDay(day);
    return pick("Verified on " + shown, "Vérifiée le " + shown);
}

std::string verified() {
    return pick("Verified", "Vérifiée");
}

std::string addressField() {
    return pick("E-mail address", "Adresse e-mail");
}

std::string sendCode() {
    return pick("Send a Code", "Envoyer un code");
}

std::string sendingCode() {
    return pick("Sending…", "Envoi…");
}

// The address is inserted exactly as given, with no check or trimming. The 15 minutes and the 6
// figures are fixed text and have to match what the service really applies.
std::string enterCode(std::string_view address) {
    return pick(
        fmt::format("Enter the 6 figures sent to {}. The code works for 15 minutes.", address),
        fmt::format("Saisis les 6 chiffres envoyés à {}. Le code marche pendant 15 minutes.", address));
}

// Identical in both languages, like emailTitle().
std::string codeField() {
    return "Code";
}

std::string verifying() {
    return pick("Checking…", "Vérification…");
}

std::string newCode() {
    return pick("Send a New Code", "Renvoyer un code");
}

std::string otherAddress() {
    return pick("Another Address", "Autre adresse");
}

std::string add() {
    return pick("Add", "Ajouter");
}

std::string change() {
    return pick("Change", "Changer");
}

std::string remove() {
    return pick("Remove", "Retirer");
}

std::string cancel() {
    return pick("Cancel", "Annuler");
}

std::string removeQuestion() {
    return pick("Stop E-mail Alerts?", "Arrêter les alertes par e-mail ?");
}

std::string removeMessage() {
    return pick(
        "Keldra forgets this address and e-mails nothing more. You can add one again at any time.",
        "Keldra oublie cette adresse et n'envoie plus rien. Tu pourras en ajouter une quand tu veux.");
}

std::string confirmed() {
    return pick("Address confirmed: the alerts go there too from now on.",
                "Adresse confirmée : les alertes y partent aussi désormais.");
}

// For a removal done on this computer while the server still has to hear of it; removeMessage() is
// the text asked before, this one the state after.
std::string removedNotTold() {
    return pick("Removed here. The server is told as soon as this computer reaches it.",
                "Retirée ici. Le serveur est prévenu dès que cet ordinateur le joint.");
}

// The parameter hides the function when() inside this body. It has to be a phrase that fits after
// "sent", without a full stop, since the full stop is added here.
std::string lastSent(std::string_view when) {
    return pick(fmt::format("Last e-mail sent {}.", when), fmt::format("Dernier e-mail envoyé {}.", when));
}

std::string nothingSentYet() {
    return pick("Nothing e-mailed yet: the next alert goes there too.",
                "Rien d'envoyé pour l'instant : la prochaine alerte y part aussi.");
}

// The reason follows a full stop, so it has to be a whole sentence with its own capital and full
// stop. A result of problem() fits: "Not e-mailed yet. The server couldn’t be reached: try again
// in a moment."
std::string notSent(std::string_view reason) {
    return pick(fmt::format("Not e-mailed yet. {}", reason),
                fmt::format("Pas encore envoyé par e-mail. {}", reason));
}

std::string webhookTitle() {
    return pick("Slack, Discord, Telegram or ntfy", "Slack, Discord, Telegram ou ntfy");
}

std::string webhookDetail() {
    return pick("Paste the address of an incoming webhook: it gets the same alerts.",
                "Colle l'adresse d'un webhook entrant : il reçoit les mêmes alertes.");
}

std::string whatTitle() {
    return pick("What to Send", "Ce qui part");
}

// Tells the user that the topics have one set of switches for the three ways out, not one set
// each.
std::string whatNote() {
    return pick("Each switch counts for the notifications, the e-mails and the webhook alike.",
                "Chaque interrupteur vaut pour les notifications, les e-mails et le webhook.");
}

// A new topic needs a case here and in cadence(), or its switch shows the texts of betterKeywords.
std::string topic(AlertTopic topic) {
    switch (topic) {
        case AlertTopic::storeProblems:
            return pick("A store stopped answering or blocked a search",
                        "Un store ne répond plus ou bloque une recherche");
        case AlertTopic::dailyMoves:
            return pick("What moved today, only when something did",
                        "Ce qui a bougé aujourd'hui, seulement quand ça bouge");
        case AlertTopic::competitorChanges:
            return pick("A competitor changed its name or subtitle",
                        "Un concurrent a changé son nom ou son sous-titre");
        case AlertTopic::nameIntruders:
            return pick("Another app shows up on your app’s name",
                        "Une autre app apparaît sur le nom de ton app");
        case AlertTopic::betterKeywords:
            return pick("Better keywords found for your apps",
                        "De meilleurs mots-clés trouvés pour tes apps");
    }
    // Reached only by a value without a case; it repeats the betterKeywords text so that the
    // switch still has a title.
    return pick("Better keywords found for your apps", "De meilleurs mots-clés trouvés pour tes apps");
}
// Describes the rhythm and doesn't set it: changing a text here changes nothing in when alerts
// leave.
std::string cadence(AlertTopic topic) {
    switch (topic) {
        case AlertTopic::storeProblems:
            return pick("At once", "Tout de suite");
        case AlertTopic::dailyMoves:
            return pick("Once a day", "Une fois par jour");
        // These two topics share one answer because they have no sending of their own: they travel
        // in the summary.
        case AlertTopic::competitorChanges:
        case AlertTopic::nameIntruders:
            return pick("In the summary", "Dans le résumé");
        case AlertTopic::betterKeywords:
            return pick("Once a week", "Une fois par semaine");
    }
    // The same fallback as in topic(), so a value without a case gets a title and a rhythm that
    // belong together.
    return pick("Once a week", "Une fois par semaine");
}

std::string previewTitle() {
    return pick("What an E-mail Looks Like", "À quoi ressemble un e-mail");
}

std::string example() {
    return pick("Example", "Exemple");
}

std::string inEnglish() {
    return pick("The e-mails are written in English.", "Les e-mails sont écrits en anglais.");
}

}  // namespace quorvel::Strings::AlertEmail

namespace quorvel::Strings::AlertEmail::Sample {

// Each view is copied into a std::string because + can't join a view to a literal. The names go in
// unchanged, in the order intruder, app, country.
std::string subject(std::string_view intruder, std::string_view app, std::string_view country) {
    return std::string(intruder) + " now ranks for " + std::string(app) + " in " + std::string(country);
}

// The longer form of subject(), with the same three arguments in the same order; here the app's
// name stands between commas as the name being searched.
std::string shownFor(std::string_view intruder, std::string_view app, std::string_view country) {
    return std::string(intruder) + " now shows up when people search for your app\u2019s name, " +
           std::string(app) + ", in " + std::string(country) + ".";
}

// The space at the end is deliberate: appRank() or appNotListed() can follow directly, as in "It’s
// #2. Your app is #5."
std::string intruderRank(int64_t rank) {
    return "It\u2019s #" + std::to_string(rank) + ". ";
}

std::string appRank(int64_t rank) {
    return "Your app is #" + std::to_string(rank) + ".";
}

// Takes the place of appRank() when there is no rank to show, so no made-up number such as 0 has
// to be passed.
std::string appNotListed() {
    return "Your app isn\u2019t in the results.";
}

std::string openKeldra() {
    return "Open Keldra on your computer for the details.";
}

std::string footer() {
    return "You get this email because you turned on email alerts in Keldra.";
}

std::string stop() {
    return "Stop these emails";
}

}  // namespace quorvel::Strings::AlertEmail::Sample
