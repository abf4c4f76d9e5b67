/*
 * Answers the wording for adding a developer's apps in bulk, from the button that opens the sheet
 * to the outcome, each as an English and French pair resolved by pick. Texts with a count have a
 * sentence of their own for exactly 1 and use the plural for everything else, zero included. Texts
 * that depend on the store test for Google Play and give the App Store wording otherwise. Nothing
 * is stored or checked here: the caller knows which source was read and chooses between
 * fromAccount, fromPage, nothing and offline.
 */
#include "QuorvelCore/Strings/Catalogue.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Catalogue {

std::string title() {
    return pick("All Your Apps", "Toutes tes apps");
}

std::string open() {
    return pick("Add All Your Apps…", "Ajouter toutes tes apps…");
}

std::string openHelp() {
    return pick(
        "Every app of your developer account at once, from your store accounts or the stores' developer "
        "pages.",
        "Toutes les apps de ton compte développeur d'un coup, depuis tes comptes de store ou les pages "
        "développeur des stores.");
}

std::string reading() {
    return pick("Reading your developer catalogue…", "Lecture de ton catalogue de développeur…");
}

std::string nothing() {
    return pick(
        "No catalogue found: add one of your apps first, or connect App Store Connect or the Play Console in "
        "Settings.",
        "Aucun catalogue trouvé : ajoute d'abord une de tes apps, ou connecte App Store Connect ou la Play "
        "Console dans Réglages.");
}

std::string offline() {
    return pick("No connection: your catalogue couldn’t be read. Try again once the PC is back online.",
                "Pas de connexion : ton catalogue n'a pas pu être lu. Réessaie une fois le PC reconnecté.");
}

// Example: Google Play with 12 gives "From your Play Console account: all 12 apps.", and with 1
// "its one app", since "all 1 apps" would not read. The App Store sentences add "out or not",
// which the Play Console ones leave out.
std::string fromAccount(Store store, int64_t count) {
    const std::string n = std::to_string(count);
    // Any store other than googlePlay falls through to the App Store wording, so a value added to
    // Store would be described as App Store Connect until it gets a branch here.
    if (store == Store::googlePlay) {
        if (count == 1)
            return pick("From your Play Console account: its one app.",
                        "Depuis ton compte Play Console : sa seule app.");
        return pick("From your Play Console account: all " + n + " apps.",
                    "Depuis ton compte Play Console : les " + n + " apps.");
    }
    if (count == 1)
        return pick("From your App Store Connect account: its one app, out or not.",
                    "Depuis ton compte App Store Connect : sa seule app, sortie ou non.");
    return pick("From your App Store Connect account: all " + n + " apps, out or not.",
                "Depuis ton compte App Store Connect : les " + n + " apps, sorties ou non.");
}

// Builds the sentence in two steps, the origin and then the count, so that the named and unnamed
// origins share the same endings. Example: the App Store, "Acme" and 3 give "From Acme's page on
// the App Store: 3 apps."; with an empty name the start becomes "From the developer page on the
// App Store". The pieces come from separate pick calls, so the language must stay the same
// throughout.
std::string fromPage(Store store, std::string_view developer, int64_t count) {
    // "Google Play" is the same in both languages and needs no pick. `where` is already in the
    // chosen language when it is put into both candidates below; only the matching one is kept.
    const std::string where =
        store == Store::googlePlay ? std::string("Google Play") : pick("the App Store", "l'App Store");
    const std::string who(developer);
    std::string text =
        who.empty() ? pick("From the developer page on " + where, "Depuis la page développeur sur " + where)
                    : pick("From " + who + "'s page on " + where,
                           "Depuis la page développeur « " + who + " » sur " + where);
    // The French ending starts with a space because French puts one before a colon.
    if (count == 1)
        return text + pick(": 1 app.", " : 1 app.");
    const std::string n = std::to_string(count);
    return text + pick(": " + n + " apps.", " : " + n + " apps.");
}

// The limits of 20 and 200 apps are written into the sentences, not taken from a constant, so a
// change of either limit has to be made by hand in both languages.
std::string partial(Store store) {
    if (store == Store::googlePlay)
        return pick(
            "Google Play's page shows 20 apps at most, sometimes only a selection: connect the Play Console "
            "in "
            "Settings, with the Play Developer Reporting API turned on, to see them all.",
            "La page de Google Play montre 20 apps au plus, parfois une sélection seulement : connecte la "
            "Play "
            "Console dans Réglages, avec l'API Play Developer Reporting activée, pour toutes les voir.");
    return pick(
        "Apple's page lists 200 apps at most and no Mac app: connect App Store Connect in Settings to see "
        "them all.",
        "La page d'Apple liste 200 apps au plus et aucune app Mac : connecte App Store Connect dans Réglages "
        "pour "
        "toutes les voir.");
}

std::string filter() {
    return pick("Filter your apps", "Filtrer tes apps");
}

std::string selectAll() {
    return pick("Select All", "Tout cocher");
}

std::string selectNone() {
    return pick("Select None", "Tout décocher");
}

std::string tracked() {
    return pick("Already here", "Déjà là");
}

// Only the plural needs the number as text: 1 gives "Add 1 App", 5 gives "Add 5 Apps". Zero would
// read "Add 0 Apps".
std::string add(int64_t count) {
    if (count == 1)
        return pick("Add 1 App", "Ajouter 1 app");
    const std::string n = std::to_string(count);
    return pick("Add " + n + " Apps", "Ajouter " + n + " apps");
}

std::string keep(int64_t count) {
    if (count == 1)
        return pick("Keep 1 App", "Garder 1 app");
    const std::string n = std::to_string(count);
    return pick("Keep " + n + " Apps", "Garder " + n + " apps");
}

// The singular changes more than the noun: "its keywords" becomes "each one's keywords", so whole
// sentences are kept for each case instead of a shared ending.
std::string added(int64_t count) {
    if (count == 1)
        return pick("1 app added: its keywords are set up from its own page.",
                    "1 app ajoutée : ses mots-clés se règlent depuis sa page.");
    const std::string n = std::to_string(count);
    return pick(n + " apps added: each one's keywords are set up from its own page.",
                n + " apps ajoutées : les mots-clés de chacune se règlent depuis sa page.");
}

std::string noneChosen() {
    return pick("Tick the apps to add.", "Coche les apps à ajouter.");
}

std::string cancel() {
    return pick("Cancel", "Annuler");
}

std::string othersNote() {
    return pick("Set up one app now; add your others here, each set up later from its own page.",
                "Règle une app maintenant ; ajoute tes autres ici, chacune se règle ensuite depuis sa page.");
}

std::string searchPlaceholder() {
    return pick("An app's name, or its store link or ID", "Le nom d'une app, ou son lien ou identifiant");
}

std::string search() {
    return pick("Search", "Chercher");
}

std::string searchedIn() {
    return pick("Store country", "Pays du store");
}

}  // namespace quorvel::Strings::Catalogue
