/*
 * Builds the interface texts of the launch plan on demand; each call returns a std::string that
 * owns its characters. The usual route is pick, given the English wording first and the French
 * second, and where names or numbers go in, both versions are formatted before pick is called.
 * Where a count changes the words, a branch comes first, and a Store argument selects Google Play
 * wording with App Store wording as the fallback. Some results are short phrases that sit inside
 * another function's sentence, so their case, article and gender must fit it. No state is kept
 * here, so calls need no order.
 */
#include "QuorvelCore/Strings/Plan.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/SideNav.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Plan {

// Forwards to the step's label, so rewording stepKeywords changes this text too.
std::string keywords() {
    return stepKeywords();
}

std::string nameNeeded() {
    return pick("Give the app a name, even a working one.", "Donne un nom à l'app, même provisoire.");
}

std::string briefNeeded() {
    return pick("Say what the app does: the agent writes the listing from it.",
                "Dis ce que fait l'app : l'agent écrit la fiche à partir de ça.");
}

// Only words the failure; the comparison is the caller's. Both numbers print as plain digits: 1200
// and 1000 give “1200 characters long: 1000 at most”, which tells the reader that exactly 1000 is
// still accepted.
std::string briefTooLong(int64_t length, int64_t limit) {
    return pick(fmt::format("What the app does is {} characters long: {} at most.", length, limit),
                fmt::format("Ce que fait l'app fait {} caractères : {} au plus.", length, limit));
}

std::string noCountry() {
    return pick("Choose at least one country.", "Choisis au moins un pays.");
}

// The argument opens the sentence unchanged in both languages, so whatever form is passed, name or
// code, is what the reader sees.
std::string unknownCountry(std::string_view country) {
    return pick(fmt::format("{} has no store to measure in.", country),
                fmt::format("{} n'a pas de store où mesurer.", country));
}

std::string keyword() {
    return pick("Keyword", "Mot-clé");
}

std::string country() {
    return pick("Country", "Pays");
}

std::string popularity() {
    return pick("Popularity", "Popularité");
}

std::string difficulty() {
    return pick("Difficulty", "Difficulté");
}

// The 100 is fixed text here, in smallApps and in smallAppsHelp, not a value taken from the code
// that counts. If the threshold moves, all three need rewording together.
std::string smallAppsColumn() {
    return pick("Apps Under 100 Ratings in Its Top 10", "Apps sous 100 notes dans son top 10");
}

std::string description() {
    return "Description";
}

std::string checkFits() {
    return pick("Every field fits its limit.", "Chaque champ tient dans sa limite.");
}

std::string descriptionTooLong(int64_t length, int64_t limit) {
    return pick(
        fmt::format("The description is {} characters long: {} at most.", grouped(length), grouped(limit)),
        fmt::format("La description fait {} caractères : {} au plus.", grouped(length), grouped(limit)));
}

// The rule is told through the fields involved: two for Google Play, three otherwise. Any Store
// value but googlePlay gets the second wording, so a value added to the enum would fall through
// here without a compile error.
std::string checkOnce(Store store) {
    if (store == Store::googlePlay)
        return pick("Each word appears once across the title and short description.",
                    "Chaque mot apparaît une seule fois entre le titre et la description courte.");
    return pick("Each word appears once across the name, subtitle and keywords.",
                "Chaque mot apparaît une seule fois entre le nom, le sous-titre et les mots-clés.");
}

std::string checkCommas() {
    return pick("Commas without spaces; no plural of a word already there.",
                "Des virgules sans espaces ; pas de pluriel d'un mot déjà là.");
}

std::string checkNoRival() {
    return pick("No competitor's name.", "Aucun nom de concurrent.");
}

std::string checkPlayRules() {
    return pick("No emoji, no capitals but the brand, no claim of rank or price.",
                "Ni emoji, ni capitales sauf la marque, ni promesse de classement ou de prix.");
}

// `place` has to be a whole phrase such as inTheName, because only “is” and a full stop surround
// it. With “habit” and inTheName the English reads: “habit”, the most searched of your keywords,
// is in the name.
std::string topIsIn(std::string_view keyword, std::string_view place) {
    return pick(fmt::format("“{}”, the most searched of your keywords, is {}.", keyword, place),
                fmt::format("« {} », le plus cherché de tes mots-clés, est {}.", keyword, place));
}

std::string topIsMissing(std::string_view keyword) {
    return pick(fmt::format("“{}”, the most searched of your keywords, is not in the listing.", keyword),
                fmt::format("« {} », le plus cherché de tes mots-clés, n'est pas dans la fiche.", keyword));
}

std::string inTheName() {
    return pick("in the name", "dans le nom");
}

std::string inTheSubtitle() {
    return pick("in the subtitle", "dans le sous-titre");
}

// The phrase carries “only”, so it is true just when the keyword is in neither the name nor the
// subtitle, which have phrases of their own.
std::string inTheKeywordField() {
    return pick("in the keyword field only", "seulement dans le champ mots-clés");
}

std::string inTheTitle() {
    return pick("in the title", "dans le titre");
}

std::string inTheShortDescription() {
    return pick("in the short description", "dans la description courte");
}

std::string acrossTheFields() {
    return pick("spread across the fields", "répartie entre les champs");
}

// Borrows the navigation's label so that both places read the same. The qualified name is needed:
// a plain launchPlan() here would call this function again without end.
std::string launchPlan() {
    return Strings::SideNav::launchPlan();
}

std::string lead() {
    return pick(
        "An app not out yet: its keywords are measured every day from now, so you know where it can rank "
        "before it is out.",
        "Une app pas encore sortie : ses mots-clés sont mesurés chaque jour dès maintenant, pour savoir où "
        "elle peut se classer avant sa sortie.");
}

std::string name() {
    return pick("Name", "Nom");
}

std::string namePlaceholder() {
    return pick("A working name is fine", "Un nom provisoire suffit");
}

std::string whatItDoes() {
    return pick("What the App Does", "Ce que fait l'app");
}

std::string whatItDoesPlaceholder() {
    return pick("In a few sentences: who it is for, what it does, what makes it different.",
                "En quelques phrases : pour qui, ce qu'elle fait, ce qui la distingue.");
}

std::string whatItDoesNote() {
    return pick("Required. The agent writes the listing from it.",
                "Obligatoire. L'agent écrit la fiche à partir de ça.");
}

std::string store() {
    return "Store";
}

std::string countries() {
    return pick("Countries", "Pays");
}

std::string countriesNote() {
    return pick("Its keywords are measured every day in each.", "Ses mots-clés y sont mesurés chaque jour.");
}

std::string addCountry() {
    return pick("Add a Country", "Ajouter un pays");
}

std::string removeCountry(std::string_view country) {
    return pick(fmt::format("Remove {}", country), fmt::format("Retirer {}", country));
}

std::string keywordsPlaceholder() {
    return pick("habit tracker, daily habits", "suivi d'habitudes, routine");
}

// Quotes an action's label as fixed text in each language, as noKeywordsYet does; if that label is
// renamed, both notes need the same change.
std::string keywordsNote() {
    return pick("Optional, separated by commas. Once the app is planned, “Find Keywords” proposes more.",
                "Facultatif, séparés par des virgules. Une fois l'app planifiée, « Trouver des mots-clés » "
                "en propose d'autres.");
}

std::string create() {
    return pick("Create", "Créer");
}

std::string creating() {
    return pick("Creating", "Création");
}

std::string cancel() {
    return pick("Cancel", "Annuler");
}

// One keyword has its own branch because the noun changes in both languages; its 1 is written out,
// so those formats take the name alone. Zero goes with the plural: “0 keywords measured from
// today”.
std::string created(std::string_view name, int64_t n) {
    if (n == 1)
        return pick(fmt::format("{} planned: 1 keyword measured from today.", name),
                    fmt::format("{} planifiée : 1 mot-clé mesuré dès aujourd'hui.", name));
    return pick(fmt::format("{} planned: {} keywords measured from today.", name, n),
                fmt::format("{} planifiée : {} mots-clés mesurés dès aujourd'hui.", name, n));
}

// Splits on n as created does. `countries` is an already joined list set after the colon, so an
// empty one would leave the colon with nothing behind it. For no keyword at all, headerNoKeyword
// has the fitting words and needs no country.
std::string header(std::string_view store, int64_t n, std::string_view countries) {
    if (n == 1)
        return pick(fmt::format("{}, 1 keyword measured before launch: {}", store, countries),
                    fmt::format("{}, 1 mot-clé mesuré avant la sortie : {}", store, countries));
    return pick(fmt::format("{}, {} keywords measured before launch: {}", store, n, countries),
                fmt::format("{}, {} mots-clés mesurés avant la sortie : {}", store, n, countries));
}

std::string headerNoKeyword(std::string_view store) {
    return pick(fmt::format("{}, no keyword measured yet", store),
                fmt::format("{}, aucun mot-clé mesuré pour l'instant", store));
}

std::string done(int64_t done, int64_t total) {
    return pick(fmt::format("{} of {} done", done, total), fmt::format("{} sur {} faites", done, total));
}

std::string stepWhatItDoes() {
    return pick("What It Does", "Ce qu'elle fait");
}

std::string stepKeywords() {
    return pick("Keywords", "Mots-clés");
}

std::string stepListing() {
    return pick("Listing", "Fiche");
}

std::string stepLaunch() {
    return pick("Launch", "Lancement");
}

// The French is feminine, like that of stepPartly and done, so these words can only describe a
// feminine noun.
std::string stepDone() {
    return pick("done", "faite");
}

std::string stepPartly() {
    return pick("partly done", "en partie faite");
}

std::string stepToDo() {
    return pick("to do", "à faire");
}

std::string briefMissing() {
    return pick("Say in a few sentences what the app does: the agent writes the listing from it.",
                "Dis en quelques phrases ce que fait l'app : l'agent écrit la fiche à partir de ça.");
}

// Joins a keyword half and a country half, which spares a full sentence for each combination: 3
// and 1 give “3 measured every day, in 1 country.” Testing french() directly builds only the
// language in use, where pick would be handed both.
std::string keywordsMeasured(int64_t keywords, int64_t countries) {
    if (french())
        return (keywords == 1 ? std::string("1 mesuré chaque jour, dans ")
                              : fmt::format("{} mesurés chaque jour, dans ", keywords)) +
               (countries == 1 ? std::string("1 pays.") : fmt::format("{} pays.", countries));
    // English needs “country” or “countries”, while the French “pays” does not change. Zero takes
    // the plural: 0 and 2 give “0 measured every day, in 2 countries.”
    return (keywords == 1 ? std::string("1 measured every day, in ")
                          : fmt::format("{} measured every day, in ", keywords)) +
           (countries == 1 ? std::string("1 country.") : fmt::format("{} countries.", countries));
}

std::string noKeyword() {
    return pick("No keyword measured yet: find some to see where the app can rank.",
                "Aucun mot-clé mesuré pour l'instant : trouves-en pour voir où l'app peut se classer.");
}

std::string writtenIn(std::string_view languages) {
    return pick(fmt::format("Written in {}.", languages), fmt::format("Écrite en {}.", languages));
}

// For a mix of written and missing languages; writtenIn and notWrittenYet cover all and none. Both
// lists must hold something, or a sentence is left with a gap. `missing` opens a sentence in
// English but follows “en” in French, so its capital letter matters differently in each.
std::string writtenInNotYet(std::string_view written, std::string_view missing) {
    return pick(fmt::format("Written in {}. {} not yet.", written, missing),
                fmt::format("Écrite en {}. Pas encore en {}.", written, missing));
}

std::string notWrittenYet(std::string_view languages) {
    return pick(fmt::format("Not written yet, in {}.", languages),
                fmt::format("Pas encore écrite, en {}.", languages));
}

std::string listingNeedsKeywords() {
    return pick("Written once the app has keywords to aim at.",
                "S'écrit une fois que l'app a des mots-clés à viser.");
}

std::string launchToDo() {
    return pick("When it is out, paste its link: keywords and history stay.",
                "Une fois sortie, colle son lien : mots-clés et historique restent.");
}

std::string launchLinked() {
    return pick("Linked to its store: its own ranks start the day the store shows it.",
                "Liée à son store : ses propres positions commencent le jour où le store la montre.");
}

std::string edit() {
    return pick("Edit", "Modifier");
}

std::string findMore() {
    return pick("Find More", "En trouver d'autres");
}

std::string linkIt() {
    return pick("It's Out: Link It", "Elle est sortie : la lier");
}

std::string save() {
    return pick("Save", "Enregistrer");
}

std::string saved() {
    return pick("Saved.", "Enregistré.");
}

std::string keywordsBeforeLaunch() {
    return pick("Your Keywords Before Launch", "Tes mots-clés avant la sortie");
}

std::string keywordsBeforeLaunchNote() {
    return pick("Measured today. Popularity and difficulty from 0 to 100.",
                "Mesurés aujourd'hui. Popularité et difficulté de 0 à 100.");
}

std::string itsTopTen() {
    return pick("Its Top 10", "Son top 10");
}

// Only zero changes the words, to “none”; other counts keep their number before the same text, so
// 4 gives “4 under 100 ratings”.
std::string smallApps(int64_t n) {
    if (n == 1)
        return pick("1 under 100 ratings", "1 sous 100 notes");
    if (n == 0)
        return pick("none under 100 ratings", "aucune sous 100 notes");
    return pick(fmt::format("{} under 100 ratings", n), fmt::format("{} sous 100 notes", n));
}

// `known` counts the apps whose ratings could be read, which may be fewer than ten, so the reader
// sees what the figure rests on: 3 and 8 give “3 of the 8 whose ratings are known”.
std::string smallAppsHelp(int64_t small, int64_t known) {
    return pick(fmt::format("Apps of its top 10 with fewer than 100 ratings: {} of the {} whose ratings are "
                            "known. Where small apps rank, a new one can too.",
                            small, known),
                fmt::format("Apps de son top 10 avec moins de 100 notes : {} sur les {} dont les notes sont "
                            "connues. Là où de petites apps se classent, une nouvelle le peut aussi.",
                            small, known));
}

std::string notMeasuredYet() {
    return pick("not measured yet", "pas encore mesuré");
}

// Not the same as “none” in smallApps: here the ratings are unknown, there they were read and no
// app was small.
std::string noRatingsYet() {
    return pick("ratings not read yet", "notes pas encore lues");
}

std::string noKeywordsYet() {
    return pick("No keyword measured yet. “Find Keywords” proposes some from a word the app is about.",
                "Aucun mot-clé mesuré pour l'instant. « Trouver des mots-clés » en propose à partir d'un mot "
                "du sujet de l'app.");
}

// The flag changes the source that is credited: the store's suggestions when true, Apple when
// false. A wrong flag would present an estimate as Apple's own figure. The value goes unchecked
// before a fixed “/100”, so 42 reads “42/100”.
std::string popularityHelp(int64_t value, bool estimated) {
    if (estimated)
        return pick(
            fmt::format("Estimated demand {}/100, from the store's suggestions as people type.", value),
            fmt::format("Demande estimée {}/100, d'après les suggestions du store pendant la frappe.",
                        value));
    return pick(fmt::format("Apple's popularity {}/100.", value),
                fmt::format("Popularité d'Apple {}/100.", value));
}

std::string chip(std::string_view name) {
    return pick(fmt::format("{}, not out yet", name), fmt::format("{}, pas encore sortie", name));
}

// Lists what the agent writes for the store: a keywords field is named for any value but
// googlePlay. The promise that nothing goes to a store ends both branches, so a change to it has
// to be made in each.
std::string intro(Store store) {
    if (store == Store::googlePlay)
        return pick(
            "The agent writes a title, short description and description from what the app does and the "
            "keywords measured. The code checks every store rule. Nothing goes to a store.",
            "L'agent écrit un titre, une description courte et une description à partir de ce que fait l'app "
            "et des mots-clés mesurés. Le code vérifie chaque règle du store. Rien ne part vers un store.");
    return pick(
        "The agent writes a name, subtitle, keywords and description from what the app does and the keywords "
        "measured. The code checks every store rule. Nothing goes to a store.",
        "L'agent écrit un nom, un sous-titre, des mots-clés et une description à partir de ce que fait l'app "
        "et des mots-clés mesurés. Le code vérifie chaque règle du store. Rien ne part vers un store.");
}

std::string notWritten() {
    return pick("not written", "pas écrite");
}

std::string written() {
    return pick("Written", "Écrite");
}

std::string aimsAt() {
    return pick("Keywords It Aims At", "Mots-clés visés");
}

std::string aimsAtNote() {
    return pick(
        "Blue: popularity. Grey: difficulty. Both from 0 to 100, measured today.",
        "En bleu : la popularité. En gris : la difficulté. Les deux de 0 à 100, mesurées aujourd'hui.");
}

std::string agentsProposal() {
    return pick("The Agent's Proposal", "La proposition de l'agent");
}

std::string checkedByCode() {
    return pick("checked by the code", "vérifiée par le code");
}

std::string wholeDescription() {
    return pick("Whole Description", "Description entière");
}

std::string writeIt() {
    return pick("Write It", "L'écrire");
}

std::string writeAgain() {
    return pick("Write Again", "Réécrire");
}

std::string writing() {
    return pick("The agent is writing: about a minute.", "L'agent écrit : environ une minute.");
}

std::string nothingYet(std::string_view language) {
    return pick(fmt::format("Nothing written yet in {}.", language),
                fmt::format("Rien d'écrit pour l'instant en {}.", language));
}

std::string needsBrief() {
    return pick("Say what the app does first: the agent writes from it.",
                "Dis d'abord ce que fait l'app : l'agent écrit à partir de ça.");
}

std::string howItShows() {
    return pick("How It Shows in Search", "Comment elle sort dans la recherche");
}

// The underscore is needed because new is a reserved word in C++; export_ has one for the same
// reason.
std::string new_() {
    return pick("New", "Nouveau");
}

std::string get() {
    return pick("Get", "Obtenir");
}

std::string install() {
    return pick("Install", "Installer");
}

std::string fitsWhole(Store store) {
    if (store == Store::googlePlay)
        return pick("Title and short description fit on one line each at a phone's width: nothing is cut.",
                    "Le titre et la description courte tiennent chacun sur une ligne à la largeur d'un "
                    "téléphone : rien n'est coupé.");
    return pick("Name and subtitle fit on one line each at a phone's width: nothing is cut.",
                "Le nom et le sous-titre tiennent chacun sur une ligne à la largeur d'un téléphone : rien "
                "n'est coupé.");
}

// English has “the” in the sentence, while French expects the article inside `field`. With cutName
// this gives “the store cuts the name” and “le store coupe le nom”. The label from name() would
// not fit: it is capitalised and its French has no article.
std::string cut(std::string_view field) {
    return pick(
        fmt::format("At a phone's width the store cuts the {}: what follows the dots is not seen in search.",
                    field),
        fmt::format("À la largeur d'un téléphone, le store coupe {} : ce qui suit les points ne se voit pas "
                    "dans la recherche.",
                    field));
}

// The French half brings its article and the English half does not, as cut requires; cutSubtitle,
// cutTitle and cutShortDescription follow the same pattern.
std::string cutName() {
    return pick("name", "le nom");
}

std::string cutSubtitle() {
    return pick("subtitle", "le sous-titre");
}

std::string cutTitle() {
    return pick("title", "le titre");
}

std::string cutShortDescription() {
    return pick("short description", "la description courte");
}

std::string copyAll() {
    return pick("Copy All", "Tout copier");
}

std::string copied() {
    return pick("The listing is on the clipboard.", "La fiche est dans le presse-papiers.");
}

// Names what supplies a clipboard command on Linux: wl-clipboard under Wayland, xclip or xsel
// under X11. The list has to match the programs the copying code can use.
std::string notCopied() {
    return pick("Couldn’t copy the listing: install wl-clipboard, xclip or xsel.",
                "Impossible de copier la fiche : installe wl-clipboard, xclip ou xsel.");
}

std::string export_() {
    return pick("Export", "Exporter");
}

std::string prepare() {
    return pick("Prepare", "Préparer");
}

// Gives the reason Prepare cannot run yet, while prepareLater tells what it will do. Both spell
// out the label returned by prepare, “Prepare” and “Préparer”, so a new label must be carried into
// them by hand.
std::string prepareNeedsTheApp(Store store) {
    if (store == Store::googlePlay)
        return pick("Prepare needs the app in the Play Console: once it exists there, link it here.",
                    "Préparer demande l'app dans la Play Console : une fois qu'elle y existe, lie-la ici.");
    return pick("Prepare needs the app in App Store Connect: once it exists there, link it here.",
                "Préparer demande l'app dans App Store Connect : une fois qu'elle y existe, lie-la ici.");
}

// The promise differs by store: listing changes left unpublished on Google Play, a next version
// left unsubmitted otherwise. Users rely on it, so it must stay true of the code that prepares.
std::string prepareLater(Store store) {
    if (store == Store::googlePlay)
        return pick(
            "Once the app exists in the Play Console, Prepare puts this into its listing without publishing "
            "it.",
            "Une fois l'app dans la Play Console, Préparer met ceci dans sa fiche sans la publier.");
    return pick(
        "Once the app exists in App Store Connect, Prepare puts this into its next version without "
        "submitting it.",
        "Une fois l'app dans App Store Connect, Préparer met ceci dans sa prochaine version sans la "
        "soumettre.");
}

}  // namespace quorvel::Strings::Plan
