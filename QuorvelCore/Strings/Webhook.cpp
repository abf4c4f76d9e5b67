/*
 * Supplies the texts for sending alerts to a web address: the form, its checks, the test message
 * and the delivery status. Reasons and times are made as lower-case fragments by failure(),
 * noneKept() and when(), and they fit into the sentences of notSent(), broken(), lastSent() and
 * lastFailed(), which add the capital and the full stop. Changing the shape of a fragment
 * therefore affects each sentence that holds it. Nothing is sent or stored by these functions.
 */
#include "QuorvelCore/Strings/Webhook.h"

#include <fmt/format.h>

#include "QuorvelCore/Records/Alerts/WebhookHosts.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Webhook {

std::string problem(WebhookProblem problem) {
    switch (problem) {
        case WebhookProblem::notAnAddress:
            return pick(
                "This doesn’t read as a web address: paste it whole, from https:// on.",
                "Ceci ne se lit pas comme une adresse web : colle-la en entier, à partir de https://.");
        case WebhookProblem::notHTTPS:
            return pick("The address must start with https://: an alert says what you measure.",
                        "L'adresse doit commencer par https:// : une alerte dit ce que tu mesures.");
        // The missing-chat case leaves the switch for the return below, which also gives the
        // function a result on every path.
        case WebhookProblem::noChat:
            break;
    }
    return pick("This Telegram address names no chat: add ?chat_id= and your chat at its end.",
                "Cette adresse Telegram ne nomme aucune conversation : ajoute ?chat_id= et ta conversation à "
                "sa fin.");
}

namespace {

// Sorts an HTTP status into advice the user can act on, as a fragment without capital or full
// stop. A 429 inside notSent() reads "Not sent: the service asked to slow down."
std::string refused(int64_t code) {
    if (code == 401 || code == 403)
        return pick(fmt::format("the service no longer takes messages at this address ({})", code),
                    fmt::format("le service ne prend plus de messages à cette adresse ({})", code));
    if (code == 404 || code == 410)
        return pick(fmt::format("the service doesn’t know this address any more ({})", code),
                    fmt::format("le service ne connaît plus cette adresse ({})", code));
    if (code == 429)
        return pick("the service asked to slow down", "le service a demandé de ralentir");
    // There is no upper bound, so any code from 500 up is put down to the service.
    if (code >= 500)
        return pick(fmt::format("the service had a problem on its side ({})", code),
                    fmt::format("le service a eu un problème de son côté ({})", code));
    // What remains, such as 400 or a redirect code, is most usefully answered by checking the
    // address, so the code is shown with that hint.
    return pick(
        fmt::format("the service refused the message ({}); check the address, and its chat_id for Telegram",
                    code),
        fmt::format("le service a refusé le message ({}) ; vérifie l'adresse, et son chat_id pour Telegram",
                    code));
}

}  // namespace

// Only the refused case reads status(); the others are worded from the case alone. The result has
// no full stop because the sentences around it add one.
std::string failure(const WebhookFailure& failure) {
    switch (failure.which()) {
        case WebhookFailure::Case::refused:
            return refused(failure.status());
        case WebhookFailure::Case::noAnswer:
            // The 15 seconds are fixed text, not read from a setting, so they must be kept equal
            // to the time the sender really waits.
            return pick("no answer within 15 seconds", "pas de réponse en 15 secondes");
        case WebhookFailure::Case::offline:
            return pick("the PC had no internet", "le PC n'avait pas internet");
        case WebhookFailure::Case::unreachable:
            return pick("the address couldn’t be reached", "l'adresse n'a pas pu être jointe");
        // Leaves the switch for the return below, whose text names the place the address is kept
        // and asks the user to save it again.
        case WebhookFailure::Case::unreadable:
            break;
    }
    return pick("Keldra’s daily measurement couldn’t read the address in the " + keychainWord() +
                    "; save it again here",
                "la mesure quotidienne d'Keldra n'a pas pu lire l'adresse dans le " + keychainWord() +
                    " ; enregistre-la de nouveau ici");
}

std::string title() {
    return pick("Alerts Outside This PC", "Alertes hors de ce PC");
}

// The last sentence tells the user where the address is kept. The word comes from keychainWord(),
// as in failure() and noneKept(), so the three texts name the same place.
std::string lead() {
    return pick(
        "Every notification Keldra shows on this PC can also go to Slack, Discord, Telegram, ntfy or any web "
        "address that takes a message. Paste the address the service gives you: it stays in this PC’s " +
            keychainWord() + ".",
        "Chaque notification qu'Keldra affiche sur ce PC peut aussi partir vers Slack, Discord, Telegram, "
        "ntfy ou toute adresse web qui accepte un message. Colle l'adresse que le service te donne : elle "
        "reste dans le " +
            keychainWord() + " de ce PC.");
}

std::string field() {
    return pick("Address", "Adresse");
}

std::string accepted() {
    // The host is taken from the WebhookHosts constant rather than typed into the help, so the
    // text follows if that constant changes.
    const std::string ntfy(WebhookHosts::ntfy);
    return pick(
        "Slack or Discord: an incoming webhook’s address. Telegram: your bot’s sendMessage address, ending "
        "with ?chat_id= and your chat. ntfy: your topic’s address on " +
            ntfy + ". Anything else: an https address that takes JSON.",
        "Slack ou Discord : l'adresse d'un webhook entrant. Telegram : l'adresse sendMessage de ton bot, "
        "finie par ?chat_id= et ta conversation. ntfy : l'adresse de ton sujet sur " +
            ntfy + ". Le reste : une adresse https qui accepte du JSON.");
}

std::string save() {
    return pick("Save", "Enregistrer");
}

std::string saving() {
    return pick("Saving…", "Enregistrement…");
}

std::string test() {
    return pick("Send a Test", "Envoyer un test");
}

std::string testing() {
    return pick("Sending…", "Envoi…");
}

std::string remove() {
    return pick("Remove", "Retirer");
}

std::string removeQuestion() {
    return pick("Remove This Address?", "Retirer cette adresse ?");
}

std::string removeMessage() {
    return pick(
        "Alerts will show on this PC only. You can paste the address again at any time.",
        "Les alertes ne s'afficheront plus que sur ce PC. Tu pourras recoller l'adresse quand tu veux.");
}

std::string cancel() {
    return pick("Cancel", "Annuler");
}

std::string saved() {
    return pick("Saved: every alert goes there too from now on.",
                "Enregistrée : chaque alerte y part aussi désormais.");
}

std::string testBody() {
    return pick("This is a test: Keldra’s alerts will arrive here too.",
                "Ceci est un test : les alertes d'Keldra arriveront aussi ici.");
}

// Expects a name for display, as service() returns it: "Slack" gives "Sent: have a look in Slack."
std::string testSent(const std::string& service) {
    return pick("Sent: have a look in " + service + ".", "Envoyé : regarde dans " + service + ".");
}

// The reason must come without a final full stop, as failure() and noneKept() give it, or the
// sentence would end with two.
std::string notSent(const std::string& reason) {
    return pick("Not sent: " + reason + ".", "Pas envoyé : " + reason + ".");
}

std::string noneKept() {
    return pick("no address is kept in the " + keychainWord() + "; paste it again",
                "aucune adresse n'est gardée dans le " + keychainWord() + " ; colle-la de nouveau");
}

std::string broken(const std::string& reason) {
    return pick(
        "Alerts don’t reach this address: " + reason + ". Remove it, then paste it again.",
        "Les alertes n'arrivent pas à cette adresse : " + reason + ". Retire-la, puis colle-la de nouveau.");
}

std::string nothingYet() {
    return pick("Nothing sent yet: the next alert goes there too.",
                "Rien d'envoyé pour l'instant : la prochaine alerte y part aussi.");
}

// Takes the phrase made by when(), preposition included, so "on 3 May at" and a time follow "sent"
// directly.
std::string lastSent(const std::string& when) {
    return pick("Last alert sent " + when + ".", "Dernière alerte envoyée " + when + ".");
}

std::string lastFailed(const std::string& when, const std::string& reason) {
    return pick("The last try failed " + when + ": " + reason + ". The next alert tries again.",
                "Le dernier essai a échoué " + when + " : " + reason + ". La prochaine alerte réessaie.");
}

// The detail ends the text and no full stop is added, unlike in notSent(), so it brings its own
// punctuation. removeFailed() works the same way.
std::string saveFailed(const std::string& detail) {
    return pick("Couldn’t save it: " + detail, "Enregistrement impossible : " + detail);
}

std::string removeFailed(const std::string& detail) {
    return pick("Couldn’t remove it: " + detail, "Suppression impossible : " + detail);
}

// The four service names are the same in both languages and skip pick(); only the fallback is
// translated. An empty kind also gets the fallback.
std::string service(const std::string& kind) {
    // Exact names only: the stored kinds are lower case, anything else is a plain web address.
    if (kind == "slack")
        return "Slack";
    if (kind == "discord")
        return "Discord";
    if (kind == "telegram")
        return "Telegram";
    if (kind == "ntfy")
        return "ntfy";
    return pick("Web address", "Adresse web");
}

// Gives a lower-case phrase for the middle of a sentence. Both instants become days through the
// same calendar, because mixing calendars could shift one of them across midnight. The day counts,
// not the hours passed: an alert sent at 23:50 and read at 00:10 was sent yesterday.
std::string when(Instant date, Instant now, const Calendar& calendar) {
    const std::string time = clockTime(date, calendar);
    const Day day = Day::of(date, calendar);
    const Day today = Day::of(now, calendar);
    if (day == today)
        return pick("today at " + time, "aujourd'hui à " + time);
    if (day == today.adding(-1, calendar))
        return pick("yesterday at " + time, "hier à " + time);
    // Older days carry no year, so dates a year apart look alike.
    const std::string written = format(day, "d MMMM");
    return pick("on " + written + " at " + time, "le " + written + " à " + time);
}

}  // namespace quorvel::Strings::Webhook
