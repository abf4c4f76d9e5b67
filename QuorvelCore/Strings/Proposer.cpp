/*
 * Supplies the wording for each stage of the proposer page: asking the agent, showing and checking
 * its answer, then preparing it in App Store Connect or the Play Console. Most functions fill an
 * English and a French template with fmt::format and let pick return one of them. A few forward to
 * the Sidebar, Keyword, Notice and Fiche strings, so their wording is changed there and not here.
 * Texts that begin with " · " are fragments to append to another text, and nothing is remembered
 * between calls.
 */
#include "QuorvelCore/Strings/Proposer.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Fiche.h"
#include "QuorvelCore/Strings/Keyword.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Strings/Sidebar.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Proposer {

// `reason` lands inside parentheses in the middle of a sentence, so it reads best as a short
// phrase without a final period.
std::string notKept(std::string_view reason) {
    return pick(
        fmt::format(
            "This proposal couldn't be kept on this PC ({}): copy what you need before leaving this page.",
            reason),
        fmt::format("Cette proposition n'a pas pu être gardée sur ce PC ({}) : copie ce qu'il te faut avant "
                    "de quitter cette page.",
                    reason));
}

std::string eyebrow(std::string_view subject) {
    return pick(fmt::format("Propose a Listing · {}", subject),
                fmt::format("Proposer une fiche · {}", subject));
}

std::string noApp() {
    return pick("No App", "Aucune app");
}

std::string intro() {
    return pick(
        "The agent writes a listing from your measurements. The code counts every character and checks every "
        "store rule. Nothing goes to a store without you.",
        "L'agent écrit une fiche à partir de tes mesures. Le code compte chaque caractère et vérifie chaque "
        "règle du store. Rien ne part dans un store sans toi.");
}

// The period is added here, so `languages` is a joined list without one.
std::string alsoShown(std::string_view languages) {
    return pick(fmt::format("Apple also shows in this country: {}.", languages),
                fmt::format("Apple affiche aussi dans ce pays : {}.", languages));
}

// Goes with alsoShown(): it names the source of the language list and says that the effect on
// search is unknown, so the pair promises no gain in rank.
std::string alsoShownHelp() {
    return pick(
        "From Apple’s list (App Store Connect, “App Store localizations”). Apple doesn’t say whether these "
        "languages count for search in this country.",
        "D'après la liste d'Apple (App Store Connect, « App Store localizations »). Apple ne dit pas si ces "
        "langues comptent pour la recherche dans ce pays.");
}

std::string chooseApp() {
    return pick("Choose one of your apps in the sidebar.",
                "Choisis une de tes apps dans la barre de gauche.");
}

// Tracked keywords are spoken of per store, so an app can lack them on one store and have them on
// the other; that is why noKeywordPlay() exists beside this text.
std::string noKeywordAppStore() {
    return pick("No keyword tracked on the App Store for this app: add keywords in “Apps and Keywords”.",
                "Aucun mot suivi sur App Store pour cette app : ajoute des mots dans « Apps et mots-clés ».");
}

std::string noKeywordPlay() {
    return pick(
        "No keyword tracked on Google Play for this app: add keywords in “Apps and Keywords”.",
        "Aucun mot suivi sur Google Play pour cette app : ajoute des mots dans « Apps et mots-clés ».");
}

// `day` follows "of" in English and "du" in French, so it must be a day without an article,
// already written in the interface language.
std::string stale(std::string_view day) {
    return pick(fmt::format("The measurements or the listing changed since this proposal of {}.", day),
                fmt::format("Les mesures ou la fiche ont changé depuis cette proposition du {}.", day));
}

std::string proposeAgain() {
    return pick("Propose Again", "Proposer à nouveau");
}

// The name follows "in" or "en" directly, so it is given without an article and in the interface
// language.
std::string noProposalYet(std::string_view language) {
    return pick(fmt::format("No proposal in {} yet.", language),
                fmt::format("Pas encore de proposition en {}.", language));
}

std::string askIntro() {
    return pick(
        "The agent reads your measured ranks and each keyword’s top 10, then proposes a listing; the code "
        "checks it before showing it to you.",
        "L'agent lit tes positions mesurées et le top 10 de chaque mot, puis propose une fiche ; le code la "
        "vérifie avant de te la montrer.");
}

// Longer form of thinking() that also prepares the user for a wait of minutes.
std::string thinkingAWhile() {
    return pick("The agent is thinking… it can take a few minutes",
                "L'agent réfléchit… cela peut prendre quelques minutes");
}

std::string thinking() {
    return pick("The agent is thinking…", "L'agent réfléchit…");
}

std::string another() {
    return pick("Another Proposal", "Autre proposition");
}

std::string prepareAppStore() {
    return pick("Prepare in App Store Connect", "Préparer dans App Store Connect");
}

std::string preparePlay() {
    return pick("Prepare in the Play Console", "Préparer dans la Play Console");
}

std::string blocking() {
    return pick("An issue is blocking: ask for another proposal.",
                "Un point bloque : demande une autre proposition.");
}

// This is a promise to the user, repeated by prepareNothingSubmitted(): the write step must stop
// before submission. If that step ever changes, both texts have to change with it.
std::string prepareAppStoreNote() {
    return pick(
        "Writes this proposal into the version being prepared in App Store Connect, never submitting it.",
        "Écrit cette proposition dans la version en préparation sur App Store Connect, sans jamais la "
        "soumettre.");
}

std::string readingAppStore() {
    return pick("Reading App Store Connect…", "Lecture d'App Store Connect…");
}

std::string writingAppStore() {
    return pick("Writing…", "Écriture…");
}

std::string connectAppStoreFirst() {
    return pick("Connect App Store Connect first, in Settings › Store Connections.",
                "Connecte d'abord App Store Connect, dans Réglages › Connexions aux stores.");
}

// Tells the user that the write is skipped because the store's version already matches the
// proposal; it is an outcome, not an error.
std::string alreadyThere(std::string_view version) {
    return pick(
        fmt::format("Version {} in App Store Connect already has this listing: nothing to write.", version),
        fmt::format("La version {} dans App Store Connect a déjà cette fiche : rien à écrire.", version));
}

// `detail` comes after a full stop and nothing is added behind it, so it should be a whole
// sentence with its own punctuation. An empty one leaves the text ending in a space.
std::string preparedOn(std::string_view day, std::string_view detail) {
    return pick(fmt::format("Prepared on {}. {}", day, detail),
                fmt::format("Préparée le {}. {}", day, detail));
}

std::string prepareQuestion(std::string_view version) {
    return pick(fmt::format("Prepare version {} in App Store Connect?", version),
                fmt::format("Préparer la version {} dans App Store Connect ?", version));
}

// Names the value the store holds now, against proposed() for the new one; empty() is the word for
// a field without text.
std::string nowInAppStoreConnect() {
    return pick("Now in App Store Connect", "Dans App Store Connect");
}

std::string proposed() {
    return pick("Proposed", "Proposé");
}

std::string empty() {
    return pick("empty", "vide");
}

std::string prepareNothingSubmitted() {
    return pick(
        "Written into this version only: nothing is submitted for review, and it can be changed back in App "
        "Store Connect.",
        "Écrit dans cette version seulement : rien n'est soumis à l'examen, et tout se remet comme avant "
        "dans App Store Connect.");
}

std::string prepare() {
    return pick("Prepare", "Préparer");
}

// The sentence fixes the order of the steps: read the listing, show the differences, and save only
// after the user confirms. Saving before the confirmation would make it untrue.
std::string preparePlayNote() {
    return pick(
        "Reads your listing in the Play Console, shows what would change, then saves it there without "
        "sending it for review once you confirm.",
        "Lit ta fiche dans la Play Console, montre ce qui changerait, puis l'y enregistre sans l'envoyer en "
        "examen une fois que tu confirmes.");
}

std::string connectPlayFirst() {
    return pick("Connect the Play Console first, in Settings › Store Connections.",
                "Connecte d'abord la Play Console, dans Réglages › Connexions aux stores.");
}

std::string preparePlayQuestion() {
    return pick("Prepare this listing in the Play Console?", "Préparer cette fiche dans la Play Console ?");
}

std::string nowInPlayConsole() {
    return pick("Now in the Play Console", "Dans la Play Console");
}

// Saving and publishing are kept apart here: the changes wait in the Play Console until the user
// sends them for review.
std::string preparePlayNothingPublished() {
    return pick(
        "Saved in the Play Console as changes not sent for review: nothing is published until you send them "
        "yourself.",
        "Enregistré dans la Play Console comme modifications non envoyées en examen : rien n'est publié tant "
        "que tu ne les envoies pas toi-même.");
}

std::string readingPlay() {
    return pick("Reading the Play Console…", "Lecture de la Play Console…");
}

std::string writingPlay() {
    return pick("Writing to the Play Console…", "Écriture dans la Play Console…");
}

std::string neverRead() {
    return pick("never read", "jamais lu");
}

// Names the state, while freeze() names the action that leads to it; frozenHelp() and freezeHelp()
// explain the two in the same way.
std::string frozen() {
    return pick("Frozen", "Figé");
}

std::string freeze() {
    return pick("Freeze", "Figer");
}

std::string frozenHelp() {
    return pick("Frozen: the agent keeps this field as it is live and works the others around it.",
                "Figé : l'agent garde ce champ tel qu'il est en ligne et travaille les autres autour.");
}

std::string freezeHelp() {
    return pick(
        "Freeze this field: the agent will keep it as it is live (useful when it has just changed).",
        "Figer ce champ : l'agent le gardera tel qu'il est en ligne (utile quand il vient de changer).");
}

// Only prints the two numbers and doesn't compare them, so a count above the limit reads the same
// way: 27 and 30 give "27 of the 30 characters allowed."
std::string characters(int64_t count, int64_t limit) {
    return pick(fmt::format("{} of the {} characters allowed.", count, limit),
                fmt::format("{} caractères sur les {} permis.", count, limit));
}

// Ends in a space because the removed words are appended by the caller; the movesTo functions
// below take their words as a parameter instead.
std::string removed() {
    return pick("removed: ", "retiré : ");
}

// Each destination field has its own movesTo function because the French article changes with the
// field: "dans le nom", "dans la description courte", "dans les mots-clés". A field name passed as
// a parameter could not carry that.
std::string movesToName(std::string_view words) {
    return pick(fmt::format("moves to the name: {}", words), fmt::format("passe dans le nom : {}", words));
}

std::string movesToSubtitle(std::string_view words) {
    return pick(fmt::format("moves to the subtitle: {}", words),
                fmt::format("passe dans le sous-titre : {}", words));
}

std::string movesToKeywords(std::string_view words) {
    return pick(fmt::format("moves to the keywords: {}", words),
                fmt::format("passe dans les mots-clés : {}", words));
}

// Google Play calls the field a title where the App Store calls it a name, hence a separate text
// from movesToName().
std::string movesToTitle(std::string_view words) {
    return pick(fmt::format("moves to the title: {}", words), fmt::format("passe dans le titre : {}", words));
}

std::string movesToShortDescription(std::string_view words) {
    return pick(fmt::format("moves to the short description: {}", words),
                fmt::format("passe dans la description courte : {}", words));
}

std::string corrected() {
    return pick("corrected", "corrigé");
}

// Start of a keyword's help text, which the " · " fragments can extend: "budget" and "new", then
// applePopularity(42) and competition("low"), give "budget: new · Apple popularity 42 ·
// competition low". French puts a space before the colon.
std::string chipHelp(std::string_view word, std::string_view status) {
    return pick(fmt::format("{}: {}", word, status), fmt::format("{} : {}", word, status));
}

std::string applePopularity(int64_t popularity) {
    return pick(fmt::format(" · Apple popularity {}", popularity),
                fmt::format(" · popularité Apple {}", popularity));
}

// Takes the place of applePopularity() when there is no figure, so that an unknown popularity is
// never shown as 0.
std::string unknownPopularity() {
    return pick(" · popularity unknown", " · popularité inconnue");
}

// `level` is inserted as it is, so it must already be in the interface language.
std::string competition(std::string_view level) {
    return pick(fmt::format(" · competition {}", level), fmt::format(" · concurrence {}", level));
}

std::string notMeasured() {
    return pick("A keyword Keldra doesn’t measure yet.", "Mot qu'Keldra ne mesure pas encore.");
}

std::string liveToday() {
    return pick("Live Today", "Aujourd'hui en ligne");
}

std::string privateField() {
    return pick("Private: only App Store Connect shows it.", "Privé : seul App Store Connect le montre.");
}

// The French form is feminine because it speaks of the listing ("la fiche"); neverRead() uses the
// masculine.
std::string neverReadHere() {
    return pick("Never read in this country.", "Jamais lue dans ce pays.");
}

// Shows the keywords of a version still in preparation, which can differ from the live ones;
// draftHelp() explains that difference.
std::string draft(std::string_view keywords) {
    return pick(fmt::format("Version being prepared in App Store Connect: {}", keywords),
                fmt::format("Version en préparation dans App Store Connect : {}", keywords));
}

std::string draftHelp() {
    return pick("The keyword field of the version not yet submitted, different from the live one.",
                "Le champ mots-clés de la version pas encore soumise, différent de celui en ligne.");
}

std::string yourRanks() {
    return pick("Your Ranks Here", "Tes positions ici");
}

std::string aiProposal() {
    return pick("The agent’s Proposal", "Proposition de l'agent");
}

std::string targetsAndRank() {
    return pick("Targeted Keywords · Your Rank", "Mots visés · ta place");
}

std::string removedFromLive(std::string_view words) {
    return pick(fmt::format("Removed from the live text: {}", words),
                fmt::format("Retiré du texte en ligne : {}", words));
}

// Full explanation of a missing popularity, where unknownPopularity() is only a fragment for the
// end of a line.
std::string popularityUnknown() {
    return pick(
        "Apple popularity unknown: it comes only with an Apple Ads account connected in Settings, and Keldra "
        "doesn’t guess it.",
        "Popularité Apple inconnue : elle ne vient qu'avec un compte Apple Ads relié dans Réglages, et "
        "Keldra ne la devine pas.");
}

// Doesn't go through pick, since the abbreviation serves both languages.
std::string popularityShort(int64_t popularity) {
    return fmt::format("pop. {}", popularity);
}

std::string suggested() {
    return pick("suggested by the store", "suggéré par le store");
}

// Short form for tight places: 0 gives a phrase, 4 gives "description ×4". Both languages share
// that last template because the word is spelled alike.
std::string inDescription(int64_t count) {
    if (count == 0)
        return pick("not in the description", "absent de la description");
    return pick(fmt::format("description ×{}", count), fmt::format("description ×{}", count));
}

// Longer counterpart of inDescription(), with a leading " · " so that it can be appended: 4 gives
// " · 4 times in the live long description". Both treat 0 as a separate case and should keep doing
// so together.
std::string inDescriptionHelp(int64_t count) {
    if (count == 0)
        return pick(" · absent from the live long description",
                    " · absent de la description longue en ligne");
    return pick(fmt::format(" · {} times in the live long description", count),
                fmt::format(" · {} fois dans la description longue en ligne", count));
}

// One of three outcomes of the code's check, with repairedOnce() and checked(). The French forms
// are feminine because they describe "la proposition".
std::string repairImpossible() {
    return pick("checked, repair not possible", "vérifiée, réparation impossible");
}

std::string repairedOnce() {
    return pick("checked, corrected once", "vérifiée, corrigée une fois");
}

std::string checked() {
    return pick("checked by the code", "vérifiée par le code");
}

std::string why() {
    return pick("Why", "Pourquoi");
}

std::string aiOpinion() {
    return pick("the agent’s opinion", "avis de l'agent");
}

std::string nothingToObject() {
    return pick("The code found nothing to object to.", "Le code n'a rien trouvé à redire.");
}

// Keeps measured ranks apart from the agent's opinion, the same distinction that aiOpinion() makes
// in a few words.
std::string everyRankMeasured() {
    return pick(
        "Every rank comes from a dated Keldra measurement; the text in this column is the agent’s opinion.",
        "Chaque position vient d'une mesure datée d'Keldra ; le texte de cette colonne est l'avis de "
        "l'agent.");
}

std::string failed(std::string_view reason) {
    return pick(fmt::format("Couldn’t propose: {}", reason),
                fmt::format("Proposition impossible : {}", reason));
}

// Forwards to the sidebar's text so that the page and its entry there carry the same words.
std::string propose() {
    return Strings::Sidebar::proposeListing();
}

// The trailing underscore is needed because `new` is a reserved word in C++.
std::string new_() {
    return Strings::Keyword::new_();
}

// The sentence around `reason` is set in the Notice strings, so an edit there also changes this
// page.
std::string readFailed(std::string_view reason) {
    return Strings::Notice::readFailed(reason);
}

std::string readOn(std::string_view day) {
    return Strings::Fiche::readOn(day);
}

std::string cancel() {
    return pick("Cancel", "Annuler");
}

std::string notWritten(std::string_view fields) {
    return pick(fmt::format("Not written: {}.", fields), fmt::format("Non écrit : {}.", fields));
}

}  // namespace quorvel::Strings::Proposer
