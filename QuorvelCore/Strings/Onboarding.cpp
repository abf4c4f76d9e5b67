/*
 * Supplies the wording of the introduction in English and French, from step titles and buttons to
 * progress lines and sentences about where an app ranks. The functions hold no state and can be
 * called in any order. In pick the English text comes first and the French second. Short fragments
 * such as aboutMinutes, inLanguages and reason are built into longer sentences, so their case,
 * prepositions and final stops have to fit the callers. Search depths come from searchCap and page
 * names from the Nav texts where a sentence needs them.
 */
#include "QuorvelCore/Strings/Onboarding.h"

#include <fmt/format.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <variant>

#include "QuorvelCore/Strings/Count.h"
#include "QuorvelCore/Strings/Headline.h"
#include "QuorvelCore/Strings/Nav.h"
#include "QuorvelCore/Strings/Quoted.h"
#include "QuorvelCore/Strings/StoreHistory.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Onboarding {

namespace {

// Figures of the measuring rules that the welcome texts state.
constexpr int64_t searchesADay = 3;
// Read by both the title and the detail of the verdict feature, so the two name the same day. The
// French text adds a fixed “e” after it, which suits 28 but would not suit 1.
constexpr int64_t verdictDay = 28;

}  // namespace

std::string everyDay() {
    return pick("Every Day", "Chaque jour");
}

// The full title of a step. scaleTitle falls back on it for the steps that have no shorter name.
std::string title(OnboardingStep step) {
    switch (step) {
        case OnboardingStep::welcome:
            return pick("What Keldra Does", "Ce que fait Keldra");
        case OnboardingStep::app:
            return pick("Your App", "Ton app");
        case OnboardingStep::countries:
            return pick("Your Countries", "Tes pays");
        case OnboardingStep::keywords:
            return pick("Your Keywords", "Tes mots-clés");
        case OnboardingStep::competitors:
            return pick("Who’s Ahead of You", "Qui passe devant toi");
        case OnboardingStep::measure:
            // measure shares the return below with any value that matches no case. A step added to
            // the enum without a case here would therefore read “First Measurement”.
            break;
    }
    return pick("First Measurement", "Première mesure");
}

std::string welcome() {
    return pick("Welcome", "Bienvenue");
}

// Names a language in the language of locale(): “de” gives “German” in English and “allemand” in
// French. The region in a code such as “pt-BR” does not show.
std::string languageName(std::string_view code) {
    // A string_view need not end in a null character, which icu::Locale expects of the string it
    // is given; the copy does.
    const std::string raw(code);
    icu::UnicodeString name;
    icu::Locale(raw.c_str()).getDisplayLanguage(icu::Locale(locale().c_str()), name);
    std::string text;
    name.toUTF8String(text);
    // ICU gives back the code when it knows no name for it. That case and an empty name both end
    // in the code as it was passed, so a language without a name still shows as something.
    if (text.empty() || text == raw)
        return raw;
    return text;
}

// In French each name carries its own “en”, as in “en français”; in English the names come bare
// and the caller writes “in” once before the list. Callers must keep to that split, or the
// preposition goes missing or doubles.
std::string inLanguages(const std::vector<std::string>& codes) {
    const bool fr = french();
    std::vector<std::string> names;
    for (const std::string& code : codes)
        names.push_back(fr ? "en " + languageName(code) : languageName(code));
    return Strings::list(names);
}

std::string aboutMinutes(int64_t minutes) {
    // 0 and below also read as a minute, so a very short run does not show as “about 0 minutes”.
    // The result is a fragment without capital or stop, made for the middle of a sentence: 12
    // gives “about 12 minutes”.
    if (minutes <= 1)
        return pick("about a minute", "environ une minute");
    return pick(fmt::format("about {} minutes", minutes), fmt::format("environ {} minutes", minutes));
}

// place is printed as it comes, so it must already read as a rank in the language shown, ending
// included.
std::string placeToday(std::string_view place) {
    return pick(fmt::format("Today, your app is {} in this search.", place),
                fmt::format("Aujourd'hui, ton app est {} sur cette recherche.", place));
}

std::string beyondToday(int64_t depth) {
    return pick(
        fmt::format("Today, your app isn’t in the first {} results of this search.", depth),
        fmt::format("Aujourd'hui, ton app n'est pas dans les {} premiers résultats de cette recherche.",
                    depth));
}

// The value is not clamped: the caller must already hold it on the scale of 100 that the text
// names.
std::string difficultyOf(int64_t difficulty) {
    return pick(fmt::format("Difficulty {}/100.", difficulty), fmt::format("Difficulté {}/100.", difficulty));
}

// Shorter step names, for example “Ahead of You” in place of “Who’s Ahead of You”. app and measure
// keep the wording of title(), so those two are edited there.
std::string scaleTitle(OnboardingStep step) {
    switch (step) {
        case OnboardingStep::welcome:
            return welcome();
        case OnboardingStep::countries:
            return pick("Countries", "Pays");
        case OnboardingStep::keywords:
            return pick("Keywords", "Mots-clés");
        case OnboardingStep::competitors:
            return pick("Ahead of You", "Devant toi");
        case OnboardingStep::app:
        case OnboardingStep::measure:
            break;
    }
    return title(step);
}

// Both numbers are printed as given. The caller has to count from 1: an index from 0 would open
// with “Step 0 of 6”.
std::string stepOf(int64_t step, int64_t total) {
    return pick(fmt::format("Step {} of {}", step, total), fmt::format("Étape {} sur {}", step, total));
}

std::string setUpLater() {
    return pick("Set Up Later", "Configurer plus tard");
}

// The path in this text repeats settingsTitle() by hand; renaming that entry means changing it
// here too.
std::string setUpLaterHelp() {
    return pick("Go straight to the app. Settings › Introduction shows these steps again.",
                "Aller directement à l'app. Réglages › Introduction remontre ces étapes.");
}

std::string back() {
    return pick("Back", "Retour");
}

std::string next() {
    return pick("Continue", "Continuer");
}

std::string startMeasuring() {
    return pick("Start Measuring", "Lancer la mesure");
}

std::string openOverview() {
    return pick("Open Overview", "Ouvrir la vue d'ensemble");
}

std::string welcomeLead() {
    return pick(
        "Keldra searches the App Store and Google Play as your customers do, for each of your keywords, in "
        "each country you choose, and keeps the rank they really see.",
        "Keldra cherche sur l'App Store et Google Play comme tes clients, pour chacun de tes mots-clés, dans "
        "chaque pays que tu choisis, et garde le rang qu'ils voient vraiment.");
}

// onYourMac leaves the switch for the last return, as does a value with no case, so a feature
// added without one would show the text about data staying on the PC.
std::string featureTitle(OnboardingFeature feature) {
    switch (feature) {
        case OnboardingFeature::realRank:
            return pick("Your real rank.", "Ton vrai rang.");
        case OnboardingFeature::gapsExplained:
            return pick("Every missing rank explained.", "Chaque rang manquant expliqué.");
        case OnboardingFeature::verdict:
            return pick(fmt::format("A verdict on day {}.", verdictDay),
                        fmt::format("Un verdict au {}e jour.", verdictDay));
        case OnboardingFeature::proposals:
            return pick("Listing proposals from the agent.", "Des propositions de fiche par l'agent.");
        case OnboardingFeature::onYourMac:
            break;
    }
    return pick("Your data stays on your PC.", "Tes données restent sur ton PC.");
}

// Follows the same cases as featureTitle, so that the title and the detail of a feature match. A
// feature added to one needs its case in the other.
std::string featureDetail(OnboardingFeature feature) {
    switch (feature) {
        // The braces give times a scope of its own; without them the later case labels would jump
        // past its initialisation, which C++ rejects.
        case OnboardingFeature::realRank: {
            const std::string times = Headline::number(searchesADay);
            // The depths come from searchCap, which placeText and lead use too, so the welcome
            // text and the places shown later speak of the same top.
            return pick(
                fmt::format("Each keyword is searched {} times a day, in the stores’ own order: App Store "
                            "top {}, Google Play top {}.",
                            times, searchCap(Store::appStore), searchCap(Store::googlePlay)),
                fmt::format("Chaque mot-clé est cherché {} fois par jour, dans l'ordre des stores : top {} "
                            "sur l'App Store, top {} sur Google Play.",
                            times, searchCap(Store::appStore), searchCap(Store::googlePlay)));
        }
        case OnboardingFeature::gapsExplained:
            return pick("A day without a rank says why: never a blank cell.",
                        "Un jour sans rang dit pourquoi : jamais de case vide.");
        case OnboardingFeature::verdict:
            return pick(
                fmt::format("Each change to your listing is spotted; on day {}, Keldra says whether it "
                            "helped.",
                            verdictDay),
                fmt::format("Chaque changement de ta fiche est repéré ; au {}e jour, Keldra dit s'il a aidé.",
                            verdictDay));
        case OnboardingFeature::proposals:
            return pick(
                "Written from your measured ranks, then checked by code against each store’s rules.",
                "Écrites à partir de tes rangs mesurés, puis vérifiées par le code selon les règles de "
                "chaque store.");
        case OnboardingFeature::onYourMac:
            break;
    }
    return pick(
        "Every measurement is kept in a database on this PC, and exports to any spreadsheet.",
        "Chaque mesure est gardée dans une base sur ce PC, et s'exporte vers n'importe quel tableur.");
}

// country is printed as given, so it must be a name ready to read and not a code. exampleSpoken
// expects the same.
std::string exampleLegend(std::string_view country) {
    return pick(fmt::format("Example · App Store · {}", country),
                fmt::format("Exemple · App Store · {}", country));
}

std::string exampleMiddle() {
    // Of three ranks such as 4, 9 and 6, the middle is 6: one odd search does not pull the figure
    // as it would an average. The 3 is part of the text and does not follow searchesADay.
    return pick("the middle of today’s 3 searches", "le milieu des 3 recherches du jour");
}

std::string exampleSearch(int64_t n) {
    return pick(fmt::format("Search {}", n), fmt::format("Recherche {}", n));
}

std::string exampleWeek() {
    return pick("Last 7 Days", "7 derniers jours");
}

std::string exampleMacOff() {
    return pick("PC off: no rank, and it says why", "PC éteint : pas de rang, et il dit pourquoi");
}

// Says the example in words, the day without a rank included. French sets the country off with a
// comma, so the name needs no preposition that would change from one country to the next.
std::string exampleSpoken(std::string_view keyword, std::string_view country, std::string_view rank) {
    return pick(
        fmt::format("Example: “{}” on the App Store in {}: {} today, the middle of the day’s searches. One "
                    "day of the week has no rank: the PC was off, and the grid says so.",
                    keyword, country, rank),
        fmt::format("Exemple : « {} » sur l'App Store, {} : {} aujourd'hui, le milieu des recherches du "
                    "jour. Un jour de la semaine n'a pas de rang : le PC était éteint, et la grille le dit.",
                    keyword, country, rank));
}

std::string appLead() {
    return pick(
        "Search the App Store and Google Play by its name, or paste its store link. Then pick yours.",
        "Cherche-la par son nom sur l'App Store et Google Play, ou colle son lien. Puis choisis la tienne.");
}

std::string appPlaceholder() {
    return pick("Your app’s name, or its App Store or Google Play link",
                "Le nom de ton app, ou son lien App Store ou Google Play");
}

std::string storesAnswering() {
    return pick("The stores are answering…", "Les stores répondent…");
}

std::string noAnswer(Store store) {
    return pick(fmt::format("No answer from {}", Strings::storeName(store)),
                fmt::format("Pas de réponse de {}", Strings::storeName(store)));
}

std::string tryAgain() {
    return pick("Try again in a moment.", "Réessaie dans un moment.");
}

std::string noConnection() {
    return pick("No connection", "Pas de connexion");
}

std::string tryOnline() {
    return pick("Try again once the PC is back online.", "Réessaie une fois le PC reconnecté.");
}

std::string nothingFound(Store store, std::string_view country) {
    // country goes through countryName here, unlike in exampleLegend, so the caller passes what
    // that lookup takes and not a finished name.
    return pick(fmt::format("No app under this name on {} ({}).", Strings::storeName(store),
                            Strings::countryName(country)),
                fmt::format("Aucune app sous ce nom sur {} ({}).", Strings::storeName(store),
                            Strings::countryName(country)));
}

// The store is the subject of this sentence, so it comes from storeSubject; after a word such as
// “on” or “by”, storeName is used. term is what the store searched, not what the user typed.
std::string corrected(Store store, std::string_view term) {
    return pick(
        fmt::format("{} searched “{}” instead: paste your app’s link if it isn’t listed.",
                    Strings::storeSubject(store), term),
        fmt::format(
            "{} a cherché « {} » à la place : colle le lien de ton app si elle n'est pas dans la liste.",
            Strings::storeSubject(store), term));
}

std::string inStoreOrder() {
    return pick("in the store’s own order", "dans l'ordre du store");
}

std::string notListed() {
    return pick("Not in the list? Paste its App Store or Google Play link in the field.",
                "Absente de la liste ? Colle son lien App Store ou Google Play dans le champ.");
}

std::string myApp() {
    return pick("My App", "Mon app");
}

std::string myAppHelp() {
    return pick("Yours: its ranks are measured on your keywords.",
                "La tienne : ses rangs sont mesurés sur tes mots-clés.");
}

std::string yourApp(std::string_view name, std::string_view stores) {
    return pick(fmt::format("Your app: {} · {}", name, stores),
                fmt::format("Ton app : {} · {}", name, stores));
}

// names arrives already joined. competitorsNotAdded differs: it takes the separate names, because
// it needs their count.
std::string competitors(std::string_view names) {
    return pick(fmt::format("Competitors: {}", names), fmt::format("Concurrents : {}", names));
}

std::string noPickYet() {
    return pick("Pick your app in the results, or set it up later.",
                "Choisis ton app dans les résultats, ou configure plus tard.");
}

std::string adding() {
    return pick("Adding your app…", "Ajout de ton app…");
}

// The message names both the United States and the country in use, so it fits only once the lookup
// has failed in both.
std::string notFound(std::string_view query) {
    return pick(fmt::format("No app “{}” on the store, in the United States or in this country.", query),
                fmt::format("Aucune app « {} » sur le store, ni aux États-Unis ni dans ce pays.", query));
}

std::string countriesLead() {
    return pick(
        "The App Store and Google Play rank your app country by country. Pick where your customers search: "
        "each of your keywords is measured in each country.",
        "L'App Store et Google Play classent ton app pays par pays. Choisis où cherchent tes clients : "
        "chacun de tes mots-clés est mesuré dans chaque pays.");
}

std::string countries() {
    return pick("Countries", "Pays");
}

std::string measuredIn() {
    return pick("Measured In", "Mesuré dans");
}

std::string addCountry() {
    return pick("Add a Country", "Ajouter un pays");
}

std::string findCountry() {
    return pick("Find a country", "Trouver un pays");
}

std::string noCountry(std::string_view query) {
    return pick(fmt::format("No country matches “{}”", query),
                fmt::format("Aucun pays ne correspond à « {} »", query));
}

std::string addAll(int64_t n) {
    return pick(fmt::format("Add All {} Countries", n), fmt::format("Ajouter les {} pays", n));
}

std::string remove(std::string_view name) {
    return pick(fmt::format("Remove {}", name), fmt::format("Retirer {}", name));
}

// Lets the country stay, since the App Store still covers it. noPlayMarket is for the case where
// that store is of no help, and so asks for another country.
std::string noPlayInChina() {
    return pick("Google Play has no store in mainland China: the App Store only.",
                "Google Play n'a pas de store en Chine continentale : l'App Store seulement.");
}

std::string noPlayMarket() {
    return pick("Google Play has no store in mainland China: add another country.",
                "Google Play n'a pas de store en Chine continentale : ajoute un autre pays.");
}

std::string suggested() {
    return pick("Suggested for Your App", "Proposés pour ton app");
}

// A lower-case fragment to set beside other text. An empty list of codes gives no value at all,
// which lets the caller leave the remark out.
std::optional<std::string> appLanguages(const std::vector<std::string>& codes) {
    if (codes.empty())
        return std::nullopt;
    // Up to three languages are named, beyond that they are counted: four codes give “your app is
    // in 4 languages”. The English text adds “in” here because inLanguages leaves it out.
    if (codes.size() <= 3)
        return pick("your app is in " + inLanguages(codes), "ton app est " + inLanguages(codes));
    return pick(fmt::format("your app is in {} languages", codes.size()),
                fmt::format("ton app est traduite en {} langues", codes.size()));
}

std::string addSuggested(int64_t n) {
    // For a single proposal the button drops the number, as “Add All 1” would read badly.
    if (n == 1)
        return pick("Add It", "L'ajouter");
    return pick(fmt::format("Add All {}", n), fmt::format("Ajouter les {}", n));
}

std::string add() {
    return pick("Add", "Ajouter");
}

std::string added() {
    return pick("Added", "Ajouté");
}

// Puts the reasons on one line in the order given. The language “fr” followed by the region gives
// “Your app is in French · your PC’s region”. An empty list gives an empty text.
std::string reasons(const std::vector<CountryProposal::Reason>& reasons) {
    std::string text;
    for (size_t i = 0; i < reasons.size(); ++i) {
        if (i > 0)
            text += " · ";
        // The first reason opens the line, so it gets a capital and, for languages, a subject; the
        // next ones are short continuations.
        text += reason(reasons[i], i == 0);
    }
    return text;
}

std::string reason(const CountryProposal::Reason& reason, bool first) {
    using Reason = CountryProposal::Reason;
    // Ratings read the same in first or later position, so first is not looked at.
    if (const auto* ratings = std::get_if<Reason::Ratings>(&reason.value)) {
        const std::string reviews = Count::reviews(ratings->count);
        return pick(reviews + " of your app", reviews + " sur ton app");
    }
    if (const auto* languages = std::get_if<Reason::Languages>(&reason.value)) {
        const std::string names = inLanguages(languages->codes);
        if (first)
            return pick("Your app is in " + names, "Ton app est " + names);
        // The subject is dropped after another reason. English still has to add “in”, while the
        // French names already hold their “en”.
        return pick("in " + names, names);
    }
    // Reached by whatever is neither ratings nor languages. A new kind of reason must be tested
    // above this line, or it would be shown as the PC’s region.
    if (first)
        return pick("Your PC’s region", "La région de ton PC");
    return pick("your PC’s region", "la région de ton PC");
}

std::string readingReviews(int64_t done, int64_t total) {
    return pick(fmt::format("Reading your app’s reviews country by country: {} of {}", done, total),
                fmt::format("Lecture des avis de ton app pays par pays : {} sur {}", done, total));
}

std::string reviewsStopped() {
    return pick("The App Store asked to slow down: the other countries aren’t read for now.",
                "L'App Store a demandé de ralentir : les autres pays ne sont pas lus pour l'instant.");
}

std::string playOnly() {
    return pick(
        "Google Play doesn’t say where an app has reviews: pick the countries where your customers are.",
        "Google Play ne dit pas où une app a des avis : choisis les pays où sont tes clients.");
}

std::string nothingToPropose() {
    return pick("Every country proposed is added.", "Chaque pays proposé est ajouté.");
}

std::string keepSuggested() {
    return pick("Keep the Suggested Only", "Ne garder que les proposés");
}

std::string searchesPerKeyword() {
    return pick("searches a day for each keyword", "recherches par jour pour chaque mot-clé");
}

// searches is the total for the day over all keywords, not the figure for one. minutes goes
// through aboutMinutes, so 0 or 1 reads “about a minute of searching”.
std::string withKeywords(int64_t keywords, int64_t searches, int64_t minutes) {
    return pick(fmt::format("With {} keywords: {} searches a day, {} of searching, in the background.",
                            keywords, grouped(searches), aboutMinutes(minutes)),
                fmt::format("Avec {} mots-clés : {} recherches par jour, {} de recherche, en tâche de fond.",
                            keywords, grouped(searches), aboutMinutes(minutes)));
}

std::string measuredInCount(int64_t n) {
    // Strings::Count::countries brings both the number and its noun, so singular and plural are
    // settled there.
    return pick(fmt::format("Measured in {}", Strings::Count::countries(n)),
                fmt::format("Mesuré dans {}", Strings::Count::countries(n)));
}

std::string keywordsLead() {
    return pick(
        "The words people type to find an app like yours. Keldra proposes them from your listing and from "
        "what the store shows as people type: keep the ones that describe your app.",
        "Les mots que les gens tapent pour trouver une app comme la tienne. Keldra les propose à partir de "
        "ta fiche et de ce que le store montre pendant qu'on tape : garde ceux qui décrivent ton app.");
}

std::string keywords() {
    return pick("Keywords", "Mots-clés");
}

std::string keywordHelp() {
    return pick(
        "A keyword is a word, or a few, that people type in the store’s search. Your rank on each one "
        "decides who finds your app.",
        "Un mot-clé, c'est un ou quelques mots que les gens tapent dans la recherche du store. Ton rang sur "
        "chacun décide qui trouve ton app.");
}

std::string ticked(int64_t n, int64_t cap) {
    // This case exists for the French, where “coché” takes an s in the plural; the English is the
    // same either way. 0 takes the general text.
    if (n == 1)
        return pick(fmt::format("1 of {} ticked", cap), fmt::format("1 coché sur {}", cap));
    return pick(fmt::format("{} of {} ticked", n, cap), fmt::format("{} cochés sur {}", n, cap));
}

std::string chooseForMe() {
    return pick("Choose for Me", "Choisir pour moi");
}

std::string checksLegend() {
    return pick("beside each: your place today · difficulty out of 100",
                "à côté de chacun : ta place aujourd'hui · difficulté sur 100");
}

// The text promises an order of choice and leaves out the app’s name, so whatever does the ticking
// has to keep to it. cap is the upper limit and not the number that will be ticked.
std::string chooseForMeHelp(int64_t cap) {
    return pick(
        fmt::format("Ticks up to {}: your listing’s own phrases first, then what people type that stays "
                    "close to them. Your app’s name is left out: it’s searched every day already.",
                    cap),
        fmt::format(
            "Coche jusqu'à {} mots : d'abord les expressions de ta fiche, puis ce que les gens tapent qui en "
            "reste proche. Le nom de ton app est laissé de côté : il est déjà cherché chaque jour.",
            cap));
}

std::string chosenForYou() {
    return pick("Chosen for you: untick any of them, or tick others.",
                "Choisis pour toi : décoche ceux que tu veux, ou coches-en d'autres.");
}

std::string fromListing() {
    return pick("From Your Listing", "Dans ta fiche");
}

std::string inName() {
    return pick("in your app’s name", "dans le nom de ton app");
}

std::string inSubtitle() {
    return pick("in your subtitle", "dans ton sous-titre");
}

std::string asPeopleType() {
    return pick("What People See as They Type", "Ce que les gens voient en tapant");
}

std::string suggestedBy(Store store, std::string_view country) {
    return pick(
        fmt::format("suggested by {} ({})", Strings::storeName(store), Strings::countryName(country)),
        fmt::format("proposés par {} ({})", Strings::storeName(store), Strings::countryName(country)));
}

std::string shownFor(std::string_view typed) {
    return pick(fmt::format("Shown as people type “{}”", typed),
                fmt::format("Proposé quand on tape « {} »", typed));
}

std::string noSuggestion() {
    return pick("The store suggests nothing more for these words.",
                "Le store ne propose rien de plus pour ces mots.");
}

// noSuggestion is for a store that answered with nothing more; this one is for a store that did
// not answer. Mixing them up would tell the user something about the words that no search has
// shown.
std::string storeSilent() {
    return pick(
        "The store didn’t answer, and Keldra doesn’t make up suggestions. Your listing’s words are enough to "
        "start.",
        "Le store n'a pas répondu, et Keldra n'invente pas de suggestions. Les mots de ta fiche suffisent "
        "pour commencer.");
}

std::string noListingWords() {
    return pick(
        "Your app’s name and subtitle gave no keyword: tick what the store suggests.",
        "Le nom et le sous-titre de ton app n'ont donné aucun mot-clé : coche ce que le store propose.");
}

// The page is named through Nav, so this text follows when its label changes. The French puts that
// label in quotes, the English does not.
std::string capReached(int64_t cap) {
    return pick(fmt::format("{} to start: add more any time in {}.", cap, Strings::Nav::keywords()),
                fmt::format("{} pour commencer : ajoute-en d'autres quand tu veux dans « {} ».", cap,
                            Strings::Nav::keywords()));
}

std::string noKeywordYet() {
    return pick("Tick at least one keyword.", "Coche au moins un mot-clé.");
}

std::string perDay() {
    return pick("searches a day", "recherches par jour");
}

std::string searchingTime(int64_t minutes) {
    return pick(fmt::format("{} of searching, in the background", aboutMinutes(minutes)),
                fmt::format("{} de recherche, en tâche de fond", aboutMinutes(minutes)));
}

// Ends in a colon, so the list of places searched has to come right after it. The 3 is written
// into the text, as in minutesADay and placeNote, and has to be changed by hand along with
// searchesADay.
std::string eachSearched(int64_t n) {
    // Count::keywords already agrees with n; the separate case is for the words after it, as
    // “each” makes no sense for one keyword.
    if (n == 1)
        return pick(fmt::format("{}, searched 3 times a day on:", Strings::Count::keywords(n)),
                    fmt::format("{}, cherché 3 fois par jour sur :", Strings::Count::keywords(n)));
    return pick(fmt::format("{}, each searched 3 times a day on:", Strings::Count::keywords(n)),
                fmt::format("{}, chacun cherché 3 fois par jour sur :", Strings::Count::keywords(n)));
}

std::string checks(int64_t n) {
    // A single check concerns a single store, so the singular also says “the store” rather than
    // “the stores”.
    if (n == 1)
        return pick("Plus 1 check a day that the store answers right.",
                    "Plus 1 contrôle par jour des réponses du store.");
    return pick(fmt::format("Plus {} checks a day that the stores answer right.", n),
                fmt::format("Plus {} contrôles par jour des réponses des stores.", n));
}

// appStore adds the comparison with Apple’s website, which concerns that store alone, and the
// words “on each store”. The top 3 named in both versions is also the limit that nameCheck uses.
std::string checksHelp(bool appStore) {
    if (appStore)
        return pick(
            "In each country, on each store, your app is searched on its own name: it must come up in the "
            "top 3. On the App Store, the app’s order is also compared with Apple’s website.",
            "Dans chaque pays, sur chaque store, ton app est cherchée sur son propre nom : elle doit sortir "
            "dans les 3 premières. Sur l'App Store, l'ordre de l'app est aussi comparé au site d'Apple.");
    return pick(
        "In each country, your app is searched on its own name: it must come up in the top 3.",
        "Dans chaque pays, ton app est cherchée sur son propre nom : elle doit sortir dans les 3 premières.");
}

std::string moreMarkets(int64_t n) {
    return pick(fmt::format("+ {} more", n), fmt::format("+ {} autres", n));
}

// The same promise stands in competitorsLead and followHelp: following an app costs no search. If
// the way of measuring changed, the three would have to change together.
std::string competitorsShare() {
    return pick("Competitors share these searches: none more.",
                "Les concurrents partagent ces recherches : aucune de plus.");
}

std::string competitorsLead() {
    return pick(
        "Your keywords, searched just now as your customers search them: where your app stands, and the apps "
        "that show before it. Tick the ones to follow: they’re measured in your own searches, at no extra "
        "cost.",
        "Tes mots-clés, cherchés à l'instant comme tes clients les cherchent : la place de ton app, et les "
        "apps qui passent devant. Coche celles à suivre : elles sont mesurées dans tes propres recherches, "
        "sans recherche de plus.");
}

std::string yourPlace() {
    return pick("Your Place Today", "Ta place aujourd'hui");
}

std::string oneSearchEach() {
    return pick("one search each, just now", "une recherche chacune, à l'instant");
}

// The 10 is written out here and again in aheadOn, noOneElse, moreFound and addedByYouNotFound, so
// these texts must all agree with the depth that is really looked at.
std::string inTopTen() {
    return pick("in the top 10", "dans le top 10");
}

std::string furtherDown() {
    return pick("further down", "plus bas");
}

std::string notFoundShort() {
    return pick("not found", "introuvable");
}

std::string keywordsSearched(int64_t n) {
    if (n == 1)
        return pick("1 keyword searched", "1 mot-clé cherché");
    return pick(fmt::format("{} keywords searched", n), fmt::format("{} mots-clés cherchés", n));
}

// These places come from one search, while the day’s rank is the middle of three, so the two can
// differ without either being wrong.
std::string placeNote() {
    return pick(
        "The daily measure searches 3 times and keeps the middle one: these places can still move a little.",
        "La mesure du jour cherche 3 fois et garde celle du milieu : ces places peuvent encore bouger un "
        "peu.");
}

// Puts a place in a few words. No value means that the search has not answered yet, which is not
// the same as Absent, where the store did answer and the app was not in its results.
std::string placeText(const std::optional<YourPlace>& place, Store store) {
    if (!place)
        return pick("no answer yet", "pas encore de réponse");
    // The figure and its ending make the whole text, so there is no sentence to pick by language.
    if (const auto* ranked = std::get_if<YourPlace::Ranked>(&place->value))
        return fmt::format("{}{}", ranked->place, ordinalSuffix(ranked->place));
    if (const auto* absent = std::get_if<YourPlace::Absent>(&place->value)) {
        const int64_t depth = searchCap(store);
        // shown is how many results the store gave. With a cap of 200, 200 shown gives “not in the
        // top 200”, but 34 shown gives “not in its 34 results”: the list ended early, so a claim
        // about 200 places would be too wide.
        if (absent->shown >= depth)
            return pick(fmt::format("not in the top {}", depth), fmt::format("hors du top {}", depth));
        return pick(fmt::format("not in its {} results", absent->shown),
                    fmt::format("absente de ses {} résultats", absent->shown));
    }
    // Corrected is what remains after the two tests above. std::get throws if the variant holds
    // something else, so a further kind of place needs its own test before this line.
    const std::string term = Strings::quoted(std::get<YourPlace::Corrected>(place->value).term);
    return pick("searched as " + term, "cherché comme " + term);
}

// typed is what people enter and shown is the search the store answers instead. Swapping the two
// still compiles, as both are views, and would turn the meaning round.
std::string correctedNote(std::string_view typed, std::string_view shown) {
    return pick(
        fmt::format("People typing {} see the results for {}: your app may not show for it.",
                    Strings::quoted(typed), Strings::quoted(shown)),
        fmt::format("Quand on tape {}, le store montre les résultats de {} : ton app peut ne pas y sortir.",
                    Strings::quoted(typed), Strings::quoted(shown)));
}

// Judges the search for the app’s own name, in full sentences where placeText has a few words.
// place is not optional here: the search must have been answered before the call.
std::string nameCheck(std::string_view name, const YourPlace& place) {
    const std::string q = Strings::quoted(name);
    if (const auto* ranked = std::get_if<YourPlace::Ranked>(&place.value)) {
        // Places 1 to 3 count as found, as checksHelp tells the user; from 4 on the text warns
        // that people can miss the app. Place 3 gives “in position 3”, place 4 “only in position
        // 4”.
        if (ranked->place <= 3)
            return pick(fmt::format("People typing {} find your app in position {}.", q, ranked->place),
                        fmt::format("Quand on tape {}, ton app sort en position {}.", q, ranked->place));
        return pick(
            fmt::format("People typing {} find your app only in position {}: someone looking for it can "
                        "miss it.",
                        q, ranked->place),
            fmt::format("Quand on tape {}, ton app ne sort qu'en position {} : qui la cherche peut la "
                        "manquer.",
                        q, ranked->place));
    }
    if (std::holds_alternative<YourPlace::Absent>(place.value))
        return pick(fmt::format("People typing {} don’t find your app in the store’s results.", q),
                    fmt::format("Quand on tape {}, ton app n'est pas dans les résultats du store.", q));
    const std::string term = Strings::quoted(std::get<YourPlace::Corrected>(place.value).term);
    return pick(
        fmt::format("People typing {} see the results for {}: your app may not show for its own name.", q,
                    term),
        fmt::format("Quand on tape {}, le store montre les résultats de {} : ton app peut ne pas sortir "
                    "sur son propre nom.",
                    q, term));
}

// For a first look at part of the countries: 3 searched out of 8 gives “your first 3 countries”
// and “covers all 8”. It makes sense only while searched is below all.
std::string firstCountries(int64_t searched, int64_t all) {
    return pick(
        fmt::format("Searched in your first {} countries; the first measurement covers all {}.", searched,
                    all),
        fmt::format("Cherché dans tes {} premiers pays ; la première mesure couvre les {}.", searched, all));
}

std::string aheadInYourSearches() {
    return pick("ahead of you in your searches", "devant toi dans tes recherches");
}

std::string searchingProgress(int64_t done, int64_t total) {
    return pick(fmt::format("searching · {} of {}", done, total),
                fmt::format("recherche · {} sur {}", done, total));
}

std::string searchingKeywords() {
    return pick("Searching your keywords as your customers do…",
                "Recherche de tes mots-clés, comme tes clients…");
}

std::string stillSearching() {
    return pick("Still searching: the list moves as the stores answer.",
                "Recherche en cours : la liste bouge à mesure que les stores répondent.");
}

// Sums up how often an app passes yours: n keywords where it is ahead, “of” keywords in all, and
// searched for those looked at so far. While searches run it counts against searched, afterwards
// against the full number. The later tests rely on n not being 0.
std::string aheadOn(int64_t n, int64_t of, int64_t searched) {
    // Comes before any look at searched, so an app that never passes yours gets this text both
    // during the search and after it.
    if (n == 0)
        return pick("In your keywords’ top 10s, never ahead of you",
                    "Dans le top 10 de tes mots-clés, jamais devant toi");
    // With 5 keywords and n at 2, 5 searched gives “2 of your 5 keywords”; 3 searched gives “2 of
    // the 3 keywords searched so far”. The >= lets a count above the total still read as finished.
    if (searched >= of) {
        // n is not 0 here, so with one keyword it must be that one and no figure is needed. This
        // has to precede the next test, which would give “all 1 of your keywords”.
        if (of == 1)
            return pick("Ahead of you on your keyword", "Devant toi sur ton mot-clé");
        if (n == of)
            return pick(fmt::format("Ahead of you on all {} of your keywords", n),
                        fmt::format("Devant toi sur tes {} mots-clés", n));
        return pick(fmt::format("Ahead of you on {} of your {} keywords", n, of),
                    fmt::format("Devant toi sur {} de tes {} mots-clés", n, of));
    }
    // With one search done, n can only be 1, so the figures are left out.
    if (searched == 1)
        return pick("Ahead of you on the keyword searched so far",
                    "Devant toi sur le mot-clé cherché pour l'instant");
    return pick(fmt::format("Ahead of you on {} of the {} keywords searched so far", n, searched),
                fmt::format("Devant toi sur {} des {} mots-clés cherchés pour l'instant", n, searched));
}

// Tells where another app ranks on a keyword and where yours stands in the same search. Rank 2
// against your 7 gives 2 with its ending, the keyword and the flag, then “, where you’re ” and 7
// with its ending.
std::string lead(const Lead& lead, Store store) {
    const bool fr = french();
    const std::string rank = fmt::format("{}{}", lead.rank, ordinalSuffix(lead.rank));
    std::string text =
        fr ? fmt::format("{} sur {} {}", rank, Strings::quoted(lead.keyword), flag(lead.country))
           : fmt::format("{} on {} {}", rank, Strings::quoted(lead.keyword), flag(lead.country));
    // A corrected search matches neither this test nor the next, so the line stops after the flag
    // and says nothing of your place.
    if (const auto* ranked = std::get_if<YourPlace::Ranked>(&lead.yours.value)) {
        text += pick(", where you’re ", ", où ton app est ") +
                fmt::format("{}{}", ranked->place, ordinalSuffix(ranked->place));
    } else if (const auto* absent = std::get_if<YourPlace::Absent>(&lead.yours.value)) {
        const int64_t depth = searchCap(store);
        // The same rule as in placeText: the cap is named if the store gave that many results,
        // otherwise the shorter count is.
        if (absent->shown >= depth)
            text += pick(fmt::format(", where you’re not in the top {}", depth),
                         fmt::format(", où ton app est hors du top {}", depth));
        else
            text += pick(fmt::format(", where you’re not in its {} results", absent->shown),
                         fmt::format(", où ton app n'est dans aucun de ses {} résultats", absent->shown));
    }
    return text;
}

std::string follow() {
    return pick("Follow", "Suivre");
}

std::string following() {
    return pick("Following", "Suivi");
}

std::string followHelp() {
    return pick("Measured in the same searches as your app: no extra search.",
                "Mesuré dans les mêmes recherches que ton app : aucune recherche de plus.");
}

std::string noOneElse(Store store) {
    return pick(
        fmt::format("No other app in your keywords’ top 10s on {}.", Strings::storeName(store)),
        fmt::format("Aucune autre app dans le top 10 de tes mots-clés sur {}.", Strings::storeName(store)));
}

std::string addThemBelow() {
    return pick("Add your competitors below, or later.", "Ajoute tes concurrents ci-dessous, ou plus tard.");
}

// The plus sign says that these come on top of the apps listed, so n must leave out the ones
// already shown.
std::string moreFound(int64_t n) {
    if (n == 1)
        return pick("+ 1 more in your keywords’ top 10s", "+ 1 autre dans le top 10 de tes mots-clés");
    return pick(fmt::format("+ {} more in your keywords’ top 10s", n),
                fmt::format("+ {} autres dans le top 10 de tes mots-clés", n));
}

std::string addedByYou() {
    return pick("Added by you", "Ajouté par toi");
}

// The limit to keywords searched is part of the text: the app may still rank on one that was not
// searched.
std::string addedByYouNotFound() {
    return pick("Added by you: in none of your keywords’ top 10s searched",
                "Ajouté par toi : dans aucun top 10 de tes mots-clés cherchés");
}

std::string notListedTitle() {
    return pick("Not in the List?", "Absent de la liste ?");
}

std::string rivalPlaceholder() {
    return pick("A competitor’s name, or its App Store or Google Play link",
                "Le nom d'un concurrent, ou son lien App Store ou Google Play");
}

// Followed apps are read from the searches made for yours, and a store without your app has none
// to share. This is the exception to competitorsShare.
std::string notOnYourStore(Store store) {
    return pick(
        fmt::format("Your app isn’t on {}: a competitor there would need searches of its own.",
                    Strings::storeName(store)),
        fmt::format("Ton app n'est pas sur {} : un concurrent là-bas demanderait ses propres recherches.",
                    Strings::storeName(store)));
}

// cap holds for each store apart, so with two stores that many apps can be followed on each.
std::string capPerStore(int64_t cap) {
    return pick(fmt::format("{} apps followed a store: untick one to follow another.", cap),
                fmt::format("{} apps suivies par store : décoches-en une pour en suivre une autre.", cap));
}

std::string noCompetitorYet() {
    return pick("Tick the ones to follow, or continue without.", "Coche celles à suivre, ou continue sans.");
}

std::string addingCompetitors() {
    return pick("Adding the apps you follow…", "Ajout des apps suivies…");
}

std::string addingKeywords() {
    return pick("Adding your keywords…", "Ajout de tes mots-clés…");
}

// reason goes in the middle of the sentence, before a stop that this text adds: it should start in
// lower case and end without a stop, as notOnTheStoreNow does.
std::string competitorsNotAdded(const std::vector<std::string>& names, std::string_view reason) {
    const std::string listed = Strings::list(names);
    // The message is the same but for its last word, “it” or “them”, which follows the number of
    // names.
    if (names.size() == 1)
        return pick(
            fmt::format("Couldn’t add {}: {}. Continue again, or untick it.", listed, reason),
            fmt::format("Impossible d'ajouter {} : {}. Continue à nouveau, ou décoche-la.", listed, reason));
    return pick(
        fmt::format("Couldn’t add {}: {}. Continue again, or untick them.", listed, reason),
        fmt::format("Impossible d'ajouter {} : {}. Continue à nouveau, ou décoche-les.", listed, reason));
}

std::string notOnTheStoreNow() {
    return pick("the store doesn’t show it any more", "le store ne la montre plus");
}

std::string measureLead() {
    return pick("Keldra searches each keyword as your customers do, then writes down what the store shows.",
                "Keldra cherche chaque mot-clé comme tes clients, puis note ce que le store montre.");
}

std::string whatWillBeMeasured() {
    return pick("What Will Be Measured", "Ce qui sera mesuré");
}

std::string rowApp() {
    return "App";
}

std::string rowSearches() {
    return pick("Searches a Day", "Recherches par jour");
}

std::string rowEveryDay() {
    return everyDay();
}

std::string rowTime() {
    return pick("Searching Time", "Temps de recherche");
}

// minutes is the total for the day and not for one round: 30 gives “about 30 minutes a day, in 3
// rounds”.
std::string minutesADay(int64_t minutes) {
    return pick(fmt::format("{} a day, in 3 rounds", aboutMinutes(minutes)),
                fmt::format("{} par jour, en 3 passages", aboutMinutes(minutes)));
}

// Reads on from the label of rowEveryDay, hence the lower case. time is printed as given, so the
// caller formats it. everyDayFromApplications takes its place while there is no daily time to
// print.
std::string everyDayAt(std::string_view time) {
    return pick(fmt::format("at {}, in the background, even with the window closed", time),
                fmt::format("à {}, même quand la fenêtre est fermée", time));
}

std::string everyDayFromApplications() {
    return pick("once Keldra sets up its daily measurement",
                "dès qu'Keldra a mis en place sa mesure quotidienne");
}

std::string whatHappens() {
    return pick("What Happens", "Ce qui se passe");
}

// Opens the account of what happens. The lines after it say “it” for Keldra, “twice more” and
// “then”, so they read right only in this order: listing, checks, first search, the two others,
// daily.
std::string happensListing() {
    return pick(
        "Keldra reads your listing in each country, so its checks know your app’s name there.",
        "Keldra lit ta fiche dans chaque pays, pour que ses contrôles connaissent le nom de ton app.");
}

std::string happensChecks() {
    return pick("It checks that each store answers for the right country, with your app’s own name.",
                "Il vérifie que chaque store répond pour le bon pays, avec le nom de ton app.");
}

// At about one search a second, 120 searches take some two minutes. The pace is stated as plain
// text, so it has to be kept in step with the real one.
std::string happensFirst() {
    return pick(
        fmt::format("It searches each keyword once, about one search a second: the first ranks show in {}.",
                    Strings::Nav::overview()),
        fmt::format("Il cherche chaque mot-clé une fois, environ une recherche par seconde : les premiers "
                    "rangs s'affichent dans « {} ».",
                    Strings::Nav::overview()));
}

// The 20 minutes and the number of searches are repeated in firstPassDone, so the two texts change
// together.
std::string happensThree() {
    return pick("Twice more, at least 20 minutes apart: the day’s rank is the middle of the three.",
                "Deux fois encore, à 20 minutes d'écart au moins : le rang du jour est celui du milieu.");
}

std::string happensDaily(std::string_view time) {
    return pick(fmt::format("Then every day at {}, with nothing for you to do.", time),
                fmt::format("Puis chaque jour à {}, sans rien faire de ton côté.", time));
}

// The line of happensDaily without a time, for when the daily measurement is not set up yet.
std::string happensDailyFromApplications() {
    return pick("Then every day, once Keldra sets up its daily measurement.",
                "Puis chaque jour, dès qu'Keldra a mis en place sa mesure quotidienne.");
}

// Qualifies happensDaily for a PC that is not on at the time. “When possible” matters: a missed
// day may stay without a rank, and the text must not promise otherwise.
std::string happensOff() {
    return pick(
        "PC asleep or off at that time? It measures once your PC is back on, and a day it misses is filled "
        "from the Keldra network when possible.",
        "Ton PC est en veille ou éteint à cette heure-là ? La mesure se fait dès qu'il se rallume, et un "
        "jour manqué est rempli par le réseau Keldra quand c'est possible.");
}

std::string measuring() {
    return pick("Measuring", "Mesure en cours");
}

std::string reading(int64_t done, int64_t total) {
    return pick(fmt::format("Reading your listing: {} of {}", done, total),
                fmt::format("Lecture de ta fiche : {} sur {}", done, total));
}

std::string checking(int64_t done, int64_t total) {
    return pick(fmt::format("Checking each store with your app’s name: {} of {}", done, total),
                fmt::format("Contrôle de chaque store sur le nom de ton app : {} sur {}", done, total));
}

std::string searching(int64_t done, int64_t total) {
    return pick(fmt::format("Searching your keywords: {} of {}", done, total),
                fmt::format("Recherche de tes mots-clés : {} sur {}", done, total));
}

// Marks the end of the first round and not of the day’s measure: first ranks exist, but the middle
// of three is not known until the other two rounds are in.
std::string firstPassDone() {
    return pick(
        "Each keyword searched once. The second and third searches follow, at least 20 minutes apart.",
        "Chaque mot-clé cherché une fois. La deuxième et la troisième recherche suivent, à 20 minutes "
        "d'écart au moins.");
}

std::string firstSearches() {
    return pick("First Searches", "Premières recherches");
}

// Says that the work goes on, so it fits a wait without answers and not a measurement that has
// ended.
std::string stalled() {
    return pick(
        fmt::format("No answer from the stores yet: Keldra keeps trying, and {} shows what comes in.",
                    Strings::Nav::overview()),
        fmt::format(
            "Pas encore de réponse des stores : Keldra continue d'essayer, et « {} » montre ce qui arrive.",
            Strings::Nav::overview()));
}

std::string connectTitle() {
    return pick("Connect Your Stores (Optional)", "Relier tes stores (facultatif)");
}

// The page that shows the figures is named by StoreHistory::title(), so both languages follow its
// label. The two stores are described apart because each adds a different figure: people who found
// the app by searching on one, visitors of the listing on the other.
std::string connectNote() {
    return pick(
        fmt::format("With an App Store Connect key, {} adds how many people found your app by searching; "
                    "with a Google Play service account, your listing’s visitors. Any time, in Settings.",
                    Strings::StoreHistory::title()),
        fmt::format(
            "Avec une clé App Store Connect, « {} » ajoute combien de gens ont trouvé ton app en cherchant ; "
            "avec un compte de service Google Play, les visiteurs de ta fiche. Quand tu veux, dans Réglages.",
            Strings::StoreHistory::title()));
}

std::string openConnections() {
    return pick("Open Store Connections", "Ouvrir les connexions aux stores");
}

std::string settingsTitle() {
    return "Introduction";
}

// The six matches the steps that title() names, and the list follows their order. Adding or
// removing a step means changing the number and the list in both languages.
std::string settingsNote() {
    return pick(
        "The six steps of the first launch: what Keldra does, your app, its countries, its keywords, the "
        "apps ahead of it, and the first measurement. What is already tracked stays as it is.",
        "Les six étapes du premier lancement : ce que fait Keldra, ton app, ses pays, ses mots-clés, les "
        "apps qui passent devant, et la première mesure. Ce qui est déjà suivi reste tel quel.");
}

std::string showAgain() {
    return pick("Show the Introduction Again", "Revoir l'introduction");
}

}  // namespace quorvel::Strings::Onboarding
