/*
 * Supplies the wording of the reviews page in English and French, from fixed labels to sentences
 * built around a store, a count or an error. Both versions of a text are written out and handed to
 * pick(), so a change of meaning has to be made twice. The stored result of a read goes through
 * state(), which passes failures on to failed(); an attempt to reply goes through failure(), which
 * reuses some of the same texts. Nothing is kept between calls, so no order of calls is needed.
 */
#include "QuorvelCore/Strings/Reviews.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Records/DeveloperAccounts/ReviewsFailure.h"
#include "QuorvelCore/Records/DeveloperAccounts/ReviewsStatus.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Reviews {

namespace {

// Tests for Google Play alone, so any other Store value counts as App Store; this is how iPad and
// mac share its texts. A store added to the enum would get the Apple wording here without a
// compiler warning.
bool isAppStore(Store store) {
    return store != Store::googlePlay;
}

// Who answers for the app's reviews.
std::string service(Store store) {
    // Gives App Store Connect, not the App Store: failed() and failure() use it as the subject of
    // sentences about who refused a key or didn't answer. Texts about where a review is seen name
    // the App Store themselves.
    return isAppStore(store) ? "App Store Connect" : "Google Play";
}

}  // namespace

std::string title() {
    return pick("Reviews", "Avis");
}

std::string lead() {
    return pick(
        "What people write about your app on the store, newest first. Answer them here: your reply is public "
        "on the store, under your app's name.",
        "Ce que les gens écrivent sur ton app dans le store, les plus récents d'abord. Réponds-leur ici : ta "
        "réponse est publique sur le store, au nom de ton app.");
}

// The one-week window is stated again by noReviews() for Google Play, so both texts must name the
// same period.
std::string playWeek() {
    return pick(
        "Google Play gives only the reviews written or changed in the last week. Each one read stays here.",
        "Google Play ne donne que les avis écrits ou modifiés la dernière semaine. Chacun lu reste ici.");
}

std::string yourAppsOnly() {
    return pick(
        "Reviews are read for your own apps: the stores give them only to the app's developer, with your "
        "keys.",
        "Les avis se lisent pour tes propres apps : les stores ne les donnent qu'au développeur de l'app, "
        "avec tes clés.");
}

std::string openSettings() {
    return pick("Open Settings", "Ouvrir les réglages");
}

// notReadYet() and the "offline" text of failed() tell the user to press this button by its label.
// A new label has to be carried over to them, in both languages.
std::string refresh() {
    return pick("Refresh", "Actualiser");
}

std::string refreshHelp() {
    return pick("Reads the store's reviews now.", "Lit les avis du store maintenant.");
}

std::string reading() {
    return pick("Reading…", "Lecture…");
}

std::string noneInFilter() {
    return pick("No review matches these filters.", "Aucun avis ne correspond à ces filtres.");
}

std::string allCountries() {
    return pick("All Countries", "Tous les pays");
}

std::string allLanguages() {
    return pick("All Languages", "Toutes les langues");
}

std::string allStars() {
    return pick("All Stars", "Toutes les notes");
}

std::string dateColumn() {
    return pick("Date", "Date");
}

std::string starsColumn() {
    return pick("Stars", "Étoiles");
}

std::string titleColumn() {
    return pick("Title", "Titre");
}

std::string reviewColumn() {
    return pick("Review", "Avis");
}

std::string languageColumn() {
    return pick("Language", "Langue");
}

std::string authorColumn() {
    return pick("Author", "Auteur");
}

// The French equals that of yourReply(), but the English differs in its capitals: "Your Reply"
// heads a column, "Your reply" doesn't. Merging the two functions would change one of the English
// texts.
std::string yourReplyColumn() {
    return pick("Your Reply", "Ta réponse");
}

std::string anonymous() {
    return pick("Someone", "Quelqu'un");
}

std::string reply() {
    return pick("Reply", "Répondre");
}

std::string editReply() {
    return pick("Edit Reply", "Modifier la réponse");
}

std::string deleteReply() {
    return pick("Delete Reply", "Supprimer la réponse");
}

std::string yourReply() {
    return pick("Your reply", "Ta réponse");
}

// Takes no store because it names Apple outright, so it suits App Store replies only; sent()
// likewise speaks of a check for the App Store alone.
std::string waitingForApple() {
    return pick("Waiting for Apple's check", "En attente de la vérification d'Apple");
}

std::string placeholder() {
    return pick("Write your reply…", "Écris ta réponse…");
}

std::string send() {
    return pick("Send Reply", "Envoyer la réponse");
}

std::string sending() {
    return pick("Sending…", "Envoi…");
}

std::string cancel() {
    return pick("Cancel", "Annuler");
}

std::string sendQuestion() {
    return pick("Send this reply?", "Envoyer cette réponse ?");
}

std::string deleteQuestion() {
    return pick("Delete your reply?", "Supprimer ta réponse ?");
}

// Written for the App Store without asking for the store: playKeepsReplies() is the answer for
// Google Play, where a reply can be changed but not deleted.
std::string deleteMessage() {
    return pick("It disappears from the App Store. You can write another one.",
                "Elle disparaît de l'App Store. Tu pourras en écrire une autre.");
}

std::string deleting() {
    return pick("Deleting…", "Suppression…");
}

std::string deleted() {
    return pick("Reply deleted.", "Réponse supprimée.");
}

std::string notReadYet() {
    return pick(
        "Not read yet: your reviews come after the next measurement, or now with Refresh.",
        "Pas encore lus : tes avis arrivent après la prochaine mesure, ou maintenant avec « Actualiser ».");
}

// Concerns reading reviews; failure() has its own text for a key that can't answer them. Both list
// the same three roles, so a change to the list belongs in both places.
std::string roleMissing() {
    return pick(
        "This App Store Connect key can't read this app's reviews. It needs the Admin, App Manager or "
        "Customer Support role, in the team the app belongs to: change its role in App Store Connect › Users "
        "and Access › Integrations, or add that team's key in Settings › Store Connections.",
        "Cette clé App Store Connect ne peut pas lire les avis de cette app. Il lui faut le rôle « Admin », "
        "« App Manager » ou « Customer Support », dans l'équipe à qui appartient l'app : change son rôle "
        "dans App Store Connect › Utilisateurs et accès › Intégrations, ou ajoute la clé de cette équipe "
        "dans Réglages › Connexions aux stores.");
}

// The permission “Reply to reviews” is named here for reading and again in failure() for
// answering. It is quoted so that the user can find it in the Play Console, so both texts need the
// same name.
std::string permissionMissing() {
    return pick(
        "Your Google Play service account can't read reviews yet. In the Play Console's Users and "
        "permissions, give it “Reply to reviews” for this app. Once given, Google can take a few hours to "
        "pass it on.",
        "Ton compte de service Google Play ne peut pas encore lire les avis. Dans Utilisateurs et "
        "autorisations de la Play Console, donne-lui « Répondre aux avis » pour cette app. Une fois le droit "
        "donné, Google peut mettre quelques heures à le transmettre.");
}

// Besides being a text of its own, this is what failure() returns for cannotDelete, whatever store
// it was given.
std::string playKeepsReplies() {
    return pick("Google Play doesn't let apps delete a reply: change it instead.",
                "Google Play ne laisse pas une app supprimer une réponse : modifie-la plutôt.");
}

// The time goes in as it comes, already formatted by the caller; only the words around it depend
// on the language.
std::string readToday(const std::string& time) {
    return pick("Read today at " + time, "Lus aujourd'hui à " + time);
}

std::string readOn(const std::string& day) {
    return pick("Read on " + day, "Lus le " + day);
}

std::string noReviews(Store store) {
    // The two stores get different claims: on the App Store there is no review at all, while on
    // Google Play nothing is known beyond the last week, so older reviews may exist.
    if (isAppStore(store))
        return pick("No review yet on the App Store.", "Aucun avis pour l'instant sur l'App Store.");
    return pick("No review written or changed on Google Play in the last week.",
                "Aucun avis écrit ou modifié sur Google Play la dernière semaine.");
}

std::string stars(int64_t n) {
    if (n == 1)
        return pick("1 Star", "1 étoile");
    return pick(std::to_string(n) + " Stars", std::to_string(n) + " étoiles");
}

// The number is written in plain digits, as in unanswered() and stars(): 1234 gives "All 1234",
// whereas counter() groups its digits.
std::string all(int64_t n) {
    return pick("All " + std::to_string(n), "Tous " + std::to_string(n));
}

std::string unanswered(int64_t n) {
    return pick("Unanswered · " + std::to_string(n), "Sans réponse · " + std::to_string(n));
}

std::string language(std::string_view code) {
    // An owned copy serves both as ICU's input and as the answer whenever no name can be found, so
    // the caller gets its own spelling back, not ICU's normalised one.
    const std::string given(code);
    // ICU calls do nothing when handed a status that already holds a failure, so it has to start
    // as U_ZERO_ERROR.
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale spoken = icu::Locale::forLanguageTag(given, status);
    // A tag can fail in three ways: an error status, a bogus locale, or a valid tag that carries
    // no language, such as "und". Without the last test, an empty language would go on to the name
    // lookup.
    if (U_FAILURE(status) || spoken.isBogus() || *spoken.getLanguage() == '\0')
        return given;
    icu::UnicodeString name;
    // The display locale is passed explicitly because ICU would otherwise use its process-wide
    // default, which needn't be the interface language. Only the language is named: "pt-BR" gives
    // "Portuguese" in English, without the country.
    spoken.getDisplayLanguage(icu::Locale(Strings::locale().c_str()), name);
    std::string text;
    name.toUTF8String(text);
    // ICU answers the code itself when it has no name for it.
    if (text.empty() || lowercased(text) == lowercased(spoken.getLanguage()))
        return given;
    // ICU writes some language names in lower case, as French does: "fr" gives "français", which
    // becomes "Français" here. The comparison above ignores case, so it doesn't depend on this
    // step.
    return upperFirst(text);
}

std::string date(Instant date, Instant now, const Calendar& calendar) {
    // Compares calendar years, not elapsed time: a review of 31 December 2023 seen on 1 January
    // 2024 shows its year, though it is a day old. Both instants are read with the same calendar,
    // so they are split into years in the same way.
    const bool sameYear = calendar.civil(date).year == calendar.civil(now).year;
    return localizedDate(date, calendar, sameYear ? "dMMM" : "dMMMyyyy");
}

// Spells out the scale that stars() leaves out: 4 gives "4 stars out of 5" here and "4 Stars"
// there. The value isn't checked against the 1 to 5 range.
std::string outOfFive(int64_t n) {
    if (n == 1)
        return pick("1 star out of 5", "1 étoile sur 5");
    return pick(std::to_string(n) + " stars out of 5", std::to_string(n) + " étoiles sur 5");
}

// Neither number is clamped, so a reply over the limit shows as such: 6000 used of 5970 gives
// "6,000 / 5,970" in English.
std::string counter(int64_t used, int64_t limit) {
    // No language branch: the grouping separator is the only difference.
    return grouped(used) + " / " + grouped(limit);
}

// "Publique" is feminine because it agrees with "réponse", which the sentence leaves unsaid.
// sendMessage() does the same with "la verront".
std::string publicOn(Store store) {
    if (isAppStore(store))
        return pick("Public on the App Store, under your app's name.",
                    "Publique sur l'App Store, au nom de ton app.");
    return pick("Public on Google Play, under your app's name.",
                "Publique sur Google Play, au nom de ton app.");
}

std::string sendMessage(Store store) {
    if (isAppStore(store))
        return pick("Everyone who reads this review on the App Store will see it, under your app's name.",
                    "Tous ceux qui lisent cet avis sur l'App Store la verront, au nom de ton app.");
    return pick("Everyone who reads this review on Google Play will see it, under your app's name.",
                "Tous ceux qui lisent cet avis sur Google Play la verront, au nom de ton app.");
}

// The promise differs by store: an App Store reply is announced as checked first, a Google Play
// reply as showing without that step.
std::string sent(Store store) {
    if (isAppStore(store))
        return pick("Reply sent: Apple checks it before it shows.",
                    "Réponse envoyée : Apple la vérifie avant de l'afficher.");
    return pick("Reply sent: it shows on Google Play.", "Réponse envoyée : elle s'affiche sur Google Play.");
}

// Serves reads and replies alike, through state() and failure(), which is why the text speaks of
// both reading and answering.
std::string notConnected(Store store) {
    if (isAppStore(store))
        return pick(
            "Add an App Store Connect key in Settings › Store Connections to read and answer your reviews "
            "here.",
            "Ajoute une clé App Store Connect dans Réglages › Connexions aux stores pour lire tes avis et y "
            "répondre ici.");
    return pick(
        "Add your Google Play service account in Settings › Store Connections to read and answer your "
        "reviews here.",
        "Ajoute ton compte de service Google Play dans Réglages › Connexions aux stores pour lire tes avis "
        "et y répondre ici.");
}

// Codes are compared exactly, apart from "server(", which is a prefix. The order of the tests
// doesn't matter, as no code can match two of them.
std::string failed(std::string_view code, Store store) {
    const std::string who = service(store);
    if (code == "offline")
        return pick("This PC had no connection at the last try. Press Refresh once it's back online.",
                    "Ce PC n'avait pas de connexion au dernier essai. Appuie sur « Actualiser » une fois "
                    "reconnecté.");
    if (code == "badCredentials")
        return pick(
            who + " refused the key: it may have been revoked. Replace it in Settings › Store Connections.",
            who +
                " a refusé la clé : elle a peut-être été révoquée. Remplace-la dans Réglages › Connexions "
                "aux stores.");
    // The same word goes into both languages and follows "Le" in French, so it has to be one that
    // takes that article. The store isn't named, since the key was never handed over.
    if (code == "keychain")
        return pick("The PC's " + keychainWord() +
                        " didn't give the key. Open Keldra once; if it keeps happening, add the key again in "
                        "Settings › Store Connections.",
                    "Le " + keychainWord() +
                        " du PC n'a pas donné la clé. Ouvre Keldra une fois ; si ça continue, remets la clé "
                        "dans Réglages › Connexions aux stores.");
    if (code == "database")
        return pick(
            "Keldra's database couldn't be read or written at the last try: tried again after the next "
            "measurement.",
            "La base de données de Keldra n'a pas pu être lue ou écrite au dernier essai : nouvel essai "
            "après la prochaine mesure.");
    // Only the start is tested, so whatever stands between the parentheses is ignored:
    // "server(503)" and "server(0)" give the same text. A bare "server" doesn't match and gets the
    // last text below.
    if (code.starts_with("server("))
        return pick(who + " didn't answer at the last try: tried again after the next measurement.",
                    who + " n'a pas répondu au dernier essai : nouvel essai après la prochaine mesure.");
    // Also the fallback for a code not listed above, so a new stored code needs its own branch or
    // it will be reported as an unreadable answer.
    return pick(
        who + " answered in a form Keldra couldn't read: tried again after the next measurement.",
        who +
            " a répondu sous une forme qu'Keldra n'a pas pu lire : nouvel essai après la prochaine mesure.");
}

// An absent value means opposite things on each side: an empty status going in means no read yet
// and gives a text, while an empty result coming out means there is nothing to tell the user.
std::optional<std::string> state(const std::optional<ReviewsStatus>& status, Store store) {
    if (!status)
        return notReadYet();
    switch (status->which()) {
        case ReviewsStatus::Case::read:
            return std::nullopt;
        case ReviewsStatus::Case::failed:
            return failed(status->code(), store);
        case ReviewsStatus::Case::notConnected:
            return notConnected(store);
        // This case and the next one ignore the store: each text is tied to one service, so the
        // status has to come from the matching store.
        case ReviewsStatus::Case::roleMissing:
            return roleMissing();
        case ReviewsStatus::Case::permissionMissing:
            return permissionMissing();
    }
    return std::nullopt;
}

// Unlike failed(), which explains a stored read and mentions a later automatic try, this answers
// an action the user just took, so its own texts ask the user to act.
std::string failure(const ReviewsFailure& failure, Store store) {
    const std::string who = service(store);
    switch (failure.kind()) {
        case ReviewsFailure::Kind::server: {
            // Status 0 stands for no answer at all, so no number is shown. Any other value is
            // quoted: 503 gives "answered with error 503".
            if (failure.status() == 0)
                return pick(who + " didn't answer: try again in a moment.",
                            who + " n'a pas répondu : réessaie dans un instant.");
            const std::string status = std::to_string(failure.status());
            return pick(who + " answered with error " + status + ": try again in a moment.",
                        who + " a répondu une erreur " + status + " : réessaie dans un instant.");
        }
        case ReviewsFailure::Kind::refused:
            // The store's own words end the sentence unchanged, in the language the store used,
            // with no full stop added.
            return pick(who + " refused it: " + failure.storeMessage(),
                        who + " l'a refusée : " + failure.storeMessage());
        // The limit comes with the failure and isn't fixed here: 5970 shows as "5,970 characters"
        // in English.
        case ReviewsFailure::Kind::tooLong:
            return pick("Too long: " + who + " takes " + grouped(failure.limit()) + " characters at most.",
                        "Trop long : " + who + " prend " + grouped(failure.limit()) + " caractères au plus.");
        case ReviewsFailure::Kind::oldReplyDeleted: {
            // The new reply's own failure, written for the same store, between the two sentences.
            const std::string inner =
                failure.inner() ? Reviews::failure(*failure.inner(), store) : Errors::unexpected();
            // Only a space follows the inner text, which brings its own full stop. With an offline
            // inner failure the middle reads "wasn't sent: No connection: nothing was sent. Your
            // text is still here".
            return pick("Your old reply was deleted, but the new one wasn't sent: " + inner +
                            " Your text is still here: send it again.",
                        "Ton ancienne réponse a été supprimée, mais la nouvelle n'est pas partie : " + inner +
                            " Ton texte est toujours là : renvoie-le.");
        }
        case ReviewsFailure::Kind::notConnected:
            return notConnected(store);
        case ReviewsFailure::Kind::badCredentials:
            // Reuses the read text by its code. The literal must match the one tested in failed(),
            // or the user would be told of an unreadable answer instead of a refused key.
            return failed("badCredentials", store);
        case ReviewsFailure::Kind::notAllowed:
            if (isAppStore(store))
                return pick(
                    "This App Store Connect key can't answer reviews: it needs the Admin, App Manager or "
                    "Customer Support role.",
                    "Cette clé App Store Connect ne peut pas répondre aux avis : il lui faut le rôle « Admin "
                    "», « App Manager » ou « Customer Support ».");
            return pick(
                "Your service account can't answer reviews: give it “Reply to reviews” for this app in the "
                "Play Console's Users and permissions.",
                "Ton compte de service ne peut pas répondre aux avis : donne-lui « Répondre aux avis » pour "
                "cette app dans Utilisateurs et autorisations de la Play Console.");
        case ReviewsFailure::Kind::offline:
            return pick("No connection: nothing was sent.", "Pas de connexion : rien n'est parti.");
        case ReviewsFailure::Kind::unreadable:
            return pick(
                who + " answered in a form Keldra couldn't read: try again in a moment.",
                who + " a répondu sous une forme qu'Keldra n'a pas pu lire : réessaie dans un instant.");
        case ReviewsFailure::Kind::empty:
            return pick("Write your reply first.", "Écris d'abord ta réponse.");
        // Leaves the switch for the return below it, which also catches a value outside the listed
        // kinds. A kind added to the enum without a case here would be explained as a reply that
        // can't be deleted.
        case ReviewsFailure::Kind::cannotDelete:
            break;
    }
    return playKeepsReplies();
}

}  // namespace quorvel::Strings::Reviews
