/*
 * Builds the texts of the screen where a category is read: the choice of country and category, the
 * state of a reading, the map with its list of openings, and the app ideas the agent draws from
 * them. Most functions pass an English and a French text to pick(); finishedLine() and summary()
 * test french() themselves because their sentences are put together from parts. Days, times and
 * durations arrive as finished text and are inserted unchanged. Some sentences quote the label of
 * a button or a list, so a renamed label has to be changed there too. No function keeps state.
 */
#include "QuorvelCore/Strings/NicheScreen.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/AIService.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::NicheScreen {

std::string lead() {
    return pick(
        "Pick a category. Keldra reads its top free and top paid apps, measures the searches their names "
        "share, and shows where a new app has room. None of your apps changes what it finds.",
        "Choisis une catégorie. Keldra lit ses apps du top gratuit et du top payant, mesure les recherches "
        "que partagent leurs noms, et montre où une nouvelle app a de la place. Aucune de tes apps ne change "
        "ce qu'il trouve.");
}

// The same word serves both languages, so there is nothing to pick.
std::string store() {
    return "Store";
}

std::string categoryToRead() {
    return pick("Category to read", "Catégorie à lire");
}

// Gives the reason and also a way forward, so that a Google Play user isn't left at a dead end.
std::string googlePlayReason() {
    return pick(
        "Google Play publishes no category charts, so a niche is read on the App Store. On Google Play, Find "
        "Keywords starts from a word you type.",
        "Google Play ne publie pas de classement par catégorie : une niche se lit sur l'App Store. Sur "
        "Google Play, Trouver des mots part d'un mot que tu tapes.");
}

std::string googlePlayUnavailable() {
    return pick("Not available", "Indisponible");
}

std::string searchCountry() {
    return pick("Search a country", "Chercher un pays");
}

std::string noCountry() {
    return pick("No country by that name.", "Aucun pays de ce nom.");
}

std::string chooseCategory() {
    return pick("Choose a Category", "Choisir une catégorie");
}

// unfinishedOn() and emptyMap() quote this label in both languages and must follow any new
// wording.
std::string read() {
    return pick("Read the Category", "Lire la catégorie");
}

std::string readHelp() {
    return pick(
        "Reads the category’s charts, then searches each phrase once at the store’s pace: a few minutes.",
        "Lit les classements de la catégorie, puis cherche chaque expression une fois au rythme du store : "
        "quelques minutes.");
}

std::string pickFirst() {
    return pick("Pick a category first.", "Choisis d'abord une catégorie.");
}

// For a choice made while a reading is under way: it tells the user how to free the page instead
// of refusing without a word.
std::string whileRunning() {
    return pick("A category is being read: Stop it to pick another.",
                "Une catégorie est en cours de lecture : arrête-la pour en choisir une autre.");
}

// `time` is already written in the user's format. The caller also decides between today, yesterday
// and an older day; nothing here compares dates.
std::string readToday(std::string_view time) {
    return pick(fmt::format("Read today at {}", time), fmt::format("Lue aujourd'hui à {}", time));
}

std::string readYesterday(std::string_view time) {
    return pick(fmt::format("Read yesterday at {}", time), fmt::format("Lue hier à {}", time));
}

// For days older than yesterday. Day and time have the same type, so swapping them would compile
// and show a wrong sentence.
std::string readOn(std::string_view day, std::string_view time) {
    return pick(fmt::format("Read on {} at {}", day, time), fmt::format("Lue le {} à {}", day, time));
}

// The line for a completed reading: "Puzzle", 180, 42 and "in about 3 minutes" give "Puzzle: 180
// apps, 42 searches measured in about 3 minutes." `line` names what was read and is inserted as it
// is.
std::string finishedLine(std::string_view line, int64_t apps, int64_t searched,
                         const std::optional<std::string>& took) {
    // The space belongs to the duration, so when there is none the period follows "measured"
    // directly.
    const std::string duration = took ? " " + *took : std::string();
    // Testing the language once keeps the singular and plural choice inside each sentence. French
    // also puts a space before the colon, so the two formats aren't interchangeable.
    if (french())
        return fmt::format("{} : {} apps, {}{}.", line, apps,
                           searched == 1 ? std::string("1 recherche mesurée")
                                         : fmt::format("{} recherches mesurées", searched),
                           duration);
    return fmt::format(
        "{}: {} apps, {}{}.", line, apps,
        searched == 1 ? std::string("1 search measured") : fmt::format("{} searches measured", searched),
        duration);
}

// For a reading that didn't reach its end: the total is shown beside what was measured, where
// finishedLine() gives one number and a duration.
std::string partialLine(std::string_view line, int64_t apps, int64_t searched, int64_t total) {
    return pick(fmt::format("{}: {} apps, {} of {} searches measured.", line, apps, searched, total),
                fmt::format("{} : {} apps, {} recherches mesurées sur {}.", line, apps, searched, total));
}

// No counts here, since without the charts there are neither apps nor searches to report.
std::string noChartsLine(std::string_view line) {
    return pick(fmt::format("{}: the charts weren’t read.", line),
                fmt::format("{} : les classements n'ont pas été lus.", line));
}

// Separate from inAbout(), which would otherwise have to say "in about 0 minutes". Both start with
// a lower-case preposition so that they can follow "measured" in finishedLine().
std::string inUnderAMinute() {
    return pick("in under a minute", "en moins d'une minute");
}

std::string inAbout(int64_t minutes) {
    if (minutes == 1)
        return pick("in about 1 minute", "en 1 minute environ");
    return pick(fmt::format("in about {} minutes", minutes), fmt::format("en {} minutes environ", minutes));
}

// Tells why the category can't be read again before tomorrow; the rule is the one
// Niche::oncePerDay() states.
std::string doneToday() {
    return pick("Read today: one reading a day for each country and category.",
                "Lue aujourd'hui : une lecture par jour pour chaque pays et chaque catégorie.");
}

// Valid on the day of the reading, when it can go on from where it stopped. For an earlier day
// unfinishedOn() applies, and the reading starts over. The quoted label is that of Niche::goOn().
std::string interrupted() {
    return pick("This reading was interrupted: “Continue” goes on from there today.",
                "Cette lecture a été interrompue : « Continuer » reprend de là aujourd'hui.");
}

// `day` is finished text that must fit after "of" and, in French, after "du".
std::string unfinishedOn(std::string_view day) {
    return pick(
        fmt::format("This reading of {} stopped before its end: “Read the Category” reads it again today.",
                    day),
        fmt::format(
            "Cette lecture du {} s'est arrêtée avant la fin : « Lire la catégorie » la refait aujourd'hui.",
            day));
}

std::string count(int64_t done, int64_t of) {
    return pick(fmt::format("{} of {}", done, of), fmt::format("{} sur {}", done, of));
}

std::string map() {
    return pick("The Map", "La carte");
}

// The size of a dot carries a third value besides the two axes: how many top apps use the word.
std::string mapNote() {
    return pick("Each dot is a search. Bigger: more top apps use the word.",
                "Chaque point est une recherche. Plus gros : plus d'apps du top utilisent le mot.");
}

std::string difficultyAxis() {
    return pick("Difficulty: how strong its top 10 is", "Difficulté : la force de son top 10");
}

std::string popularityAxis() {
    return pick("Popularity: how often people search it", "Popularité : à quel point on la cherche");
}

std::string openGround() {
    return pick("Open Ground", "Terrain libre");
}

// Open ground and crowded are both searched a lot; what separates them is the strength of the top
// 10, which is why the two notes share their first half.
std::string openGroundNote() {
    return pick("searched a lot, easy top 10", "très cherchée, top 10 facile");
}

std::string crowded() {
    return pick("Crowded", "Encombré");
}

std::string crowdedNote() {
    return pick("searched a lot, strong top 10", "très cherchée, top 10 solide");
}

// Shown before a reading starts; dotsComing() is for the time when searches exist but have no
// popularity yet, and so no place on that axis.
std::string emptyMap() {
    return pick(
        "Pick a country and a category, then “Read the Category”: each search measured lands on this map.",
        "Choisis un pays et une catégorie, puis « Lire la catégorie » : chaque recherche mesurée arrive sur "
        "cette carte.");
}

std::string dotsComing() {
    return pick("Each search lands here once its popularity is measured.",
                "Chaque recherche arrive ici une fois sa popularité mesurée.");
}

// Puts the map into one sentence for someone who doesn't see the dots: 12 searches with 1 open
// give "12 searches by popularity and difficulty; 1 sits in the open ground, popular with an easy
// top 10."
std::string summary(int64_t searches, int64_t open) {
    if (french()) {
        // Tested first, so with no search measured the number of open ones is ignored and the
        // sentence doesn't speak of an open ground.
        if (searches == 0)
            return "La carte des recherches par popularité et difficulté : aucune mesurée pour l'instant.";
        // Ends with a semicolon and a space, so the endings below start in lower case and add no
        // space of their own.
        const std::string first =
            searches == 1 ? std::string("1 recherche par popularité et difficulté ; ")
                          : fmt::format("{} recherches par popularité et difficulté ; ", searches);
        if (open == 0)
            return first + "aucune dans le terrain libre.";
        if (open == 1)
            return first + "1 dans le terrain libre, très cherchée avec un top 10 facile.";
        return first + fmt::format("{} dans le terrain libre, très cherchées avec un top 10 facile.", open);
    }
    if (searches == 0)
        return "The map of searches by popularity and difficulty: none measured yet.";
    const std::string first = searches == 1
                                  ? std::string("1 search by popularity and difficulty; ")
                                  : fmt::format("{} searches by popularity and difficulty; ", searches);
    if (open == 0)
        return first + "none sits in the open ground.";
    // One has its own ending because the verb changes: "1 sits", but "3 sit". In French the
    // adjective changes instead.
    if (open == 1)
        return first + "1 sits in the open ground, popular with an easy top 10.";
    return first + fmt::format("{} sit in the open ground, popular with an easy top 10.", open);
}

// Names the list by the title that bestOpenings() gives, in both languages, and must follow it.
std::string summaryHint() {
    return pick("Best Openings lists them with their figures.",
                "Meilleures ouvertures les liste avec leurs chiffres.");
}

// The source is part of the text because an estimate and Apple's figure aren't equally firm, and
// the number alone wouldn't show which it is.
std::string popularity(int64_t popularity, bool estimated) {
    if (estimated)
        return pick(fmt::format("Popularity {}, estimated", popularity),
                    fmt::format("Popularité {}, estimée", popularity));
    return pick(fmt::format("Popularity {}, Apple’s figure", popularity),
                fmt::format("Popularité {}, chiffre d'Apple", popularity));
}

std::string difficulty(int64_t difficulty) {
    return pick(fmt::format("Difficulty {}", difficulty), fmt::format("Difficulté {}", difficulty));
}

// The ten is fixed in the text and `places` isn't checked against it, so the caller must pass a
// count from 0 to 10.
std::string withinReach(int64_t places) {
    return pick(fmt::format("{} of 10 places within reach: small apps or none", places),
                fmt::format("{} places sur 10 à portée : petites apps ou aucune", places));
}

// Zero isn't an error: such a search came from the store's suggestions and not from the names, so
// the text gives that origin instead of a bare 0.
std::string sharedBy(int64_t apps) {
    if (apps == 1)
        return pick("In the name of 1 top app", "Dans le nom de 1 app du top");
    if (apps == 0)
        return pick("In no top app’s name: the store suggests it",
                    "Dans aucun nom d'app du top : le store la suggère");
    return pick(fmt::format("In the names of {} top apps", apps),
                fmt::format("Dans le nom de {} apps du top", apps));
}

std::string bestOpenings() {
    return pick("Best Openings", "Meilleures ouvertures");
}

std::string bestOpeningsNote() {
    return pick("Popularity, difficulty, small apps in its top 10",
                "Popularité, difficulté, petites apps dans son top 10");
}

std::string ofTen(int64_t places) {
    return pick(fmt::format("{} of 10", places), fmt::format("{} sur 10", places));
}

std::string choose(std::string_view term) {
    return pick(fmt::format("Choose “{}”", term), fmt::format("Choisir « {} »", term));
}

// One sentence with the figures of a row: "word game", 45, 38 and 4 give "word game: popularity
// 45, difficulty 38, 4 of 10 places within reach". The three numbers have the same type, so their
// order in the call matters.
std::string rowLabel(std::string_view term, int64_t popularity, int64_t difficulty, int64_t withinReach) {
    return pick(fmt::format("{}: popularity {}, difficulty {}, {} of 10 places within reach", term,
                            popularity, difficulty, withinReach),
                fmt::format("{} : popularité {}, difficulté {}, {} places sur 10 à portée", term, popularity,
                            difficulty, withinReach));
}

// `of` is the number of names read. As in sharedBy(), zero is explained by the store's suggestion.
std::string usedInNames(int64_t names, int64_t of) {
    if (names == 0)
        return pick(fmt::format("In none of the {} names: the store suggests it.", of),
                    fmt::format("Dans aucun des {} noms : le store la suggère.", of));
    return pick(fmt::format("Used in {} of the {} names.", names, of),
                fmt::format("Dans {} des {} noms.", names, of));
}

// Takes the number as text, so the caller can group its digits the way the language does.
std::string medianTop10(std::string_view ratings) {
    return pick(fmt::format("Median top 10: {} ratings.", ratings),
                fmt::format("Top 10 médian : {} notes.", ratings));
}

std::string popularityFromApple() {
    return pick("Popularity: Apple’s figure.", "Popularité : chiffre d'Apple.");
}

std::string popularityEstimated() {
    return pick("Popularity estimated from the store’s suggestions.",
                "Popularité estimée d'après les suggestions du store.");
}

std::string emptyPlace() {
    return pick("A place no app holds", "Une place qu'aucune app ne tient");
}

// With emptyPlace() this covers the two ways a place is within reach. The limit of 100 ratings is
// the one that Niche::withinReachHelp() and Niche::formula() explain.
std::string smallApp(std::string_view name) {
    return pick(fmt::format("{}: fewer than 100 ratings, within reach", name),
                fmt::format("{} : moins de 100 notes, à portée", name));
}

// For a list that is still filling up. noOpening() is for measured searches without an opening
// among them, so showing it too early would announce a result that isn't known yet.
std::string listWaiting() {
    return pick("The best openings show here as their searches are measured.",
                "Les meilleures ouvertures arrivent ici à mesure que leurs recherches sont mesurées.");
}

std::string noOpening() {
    return pick("No search measured here has a top 10 within reach: none is an opening.",
                "Aucune recherche mesurée ici n'a de top 10 à portée : aucune n'est une ouverture.");
}

// Weaker than noOpening(): no search is in the open ground, but one is still worth naming. The
// caller must have that best search at hand, since its term and figures are part of the sentence.
std::string nothingInOpenGround(std::string_view term, int64_t popularity, int64_t difficulty) {
    return pick(
        fmt::format("Nothing sits in the open ground here: no search is both searched a lot and easy to "
                    "enter. The best of the rest: “{}” (popularity {}, difficulty {}).",
                    term, popularity, difficulty),
        fmt::format("Rien dans le terrain libre ici : aucune recherche n'est à la fois très cherchée et "
                    "facile à atteindre. La meilleure du reste : « {} » (popularité {}, difficulté {}).",
                    term, popularity, difficulty));
}

// Zero is written as a word, not a number. The French forms are feminine because they count
// "recherches".
std::string chosen(int64_t n) {
    if (n == 1)
        return pick("1 chosen", "1 choisie");
    if (n == 0)
        return pick("None chosen", "Aucune choisie");
    return pick(fmt::format("{} chosen", n), fmt::format("{} choisies", n));
}

std::string planWithThese() {
    return pick("Plan an App With These", "Planifier une app avec celles-ci");
}

std::string planWithTheseHelp() {
    return pick("Opens Plan an App with the searches ticked, in this country.",
                "Ouvre Planifier une app avec les recherches cochées, dans ce pays.");
}

std::string chooseSome() {
    return pick("Tick the searches to plan an app with.",
                "Coche les recherches avec lesquelles planifier une app.");
}

std::string ideas() {
    return pick("App Ideas From This Map", "Idées d'apps tirées de cette carte");
}

// Promises three apps and the measured openings as their sole source; needsOpenings() and
// noIdeaKept() rest on the same promise.
std::string ideasLead() {
    return pick(
        "The agent reads the openings measured above, and only those, and proposes three apps that could "
        "take them.",
        "L'agent lit les ouvertures mesurées ci-dessus, et seulement elles, et propose trois apps qui "
        "pourraient les prendre.");
}

std::string suggest() {
    return pick("Suggest App Ideas", "Suggérer des idées d'apps");
}

std::string suggestOthers() {
    return pick("Suggest Other Ideas", "Suggérer d'autres idées");
}

// Tells the cost before the user asks. With 5 left it says "Uses 1 of your 5 proposals left this
// month"; with 1 left it warns that this is the last.
std::string usesOne(const AIQuota& quota) {
    // Comes first and also takes in a negative number, so the sentences below never offer to use
    // one of none. The wording for a spent quota comes from AIService.
    if (quota.remaining <= 0)
        return AIService::left(quota);
    if (quota.remaining == 1)
        return pick("Uses your last proposal this month", "Utilise ta dernière proposition du mois");
    return pick(fmt::format("Uses 1 of your {} proposals left this month", quota.remaining),
                fmt::format("Utilise 1 des {} propositions qu'il te reste ce mois-ci", quota.remaining));
}

std::string usesOneCall() {
    return pick("Uses 1 call to the agent", "Utilise 1 appel à l'agent");
}

// For when the number left isn't known beforehand: it promises the figure with the answer, where
// usesOne() can already state it.
std::string usesOneProposal() {
    return pick("Uses 1 agent proposal: what is left this month shows with the answer.",
                "Utilise 1 proposition de l'agent : ce qu'il te reste ce mois-ci s'affiche avec la réponse.");
}

std::string writtenNow() {
    return pick("Written by the agent from the measurements above.",
                "Écrites par l'agent d'après les mesures ci-dessus.");
}

// For ideas written on an earlier day; writtenNow() leaves the day out. The French participle is
// feminine plural in both, for "idées".
std::string writtenOn(std::string_view day) {
    return pick(fmt::format("Written by the agent on {} from the measurements above.", day),
                fmt::format("Écrites par l'agent le {} d'après les mesures ci-dessus.", day));
}

std::string planThisApp() {
    return pick("Plan This App", "Planifier cette app");
}

std::string planThisAppHelp(std::string_view title) {
    return pick(fmt::format("Opens Plan an App with “{}” and its searches.", title),
                fmt::format("Ouvre Planifier une app avec « {} » et ses recherches.", title));
}

// The agent has nothing to work from until a category is read. afterTheRun() covers the other
// wait, when a reading has begun but isn't over.
std::string needsOpenings() {
    return pick("The agent works from measured openings only: read a category first.",
                "L'agent part des ouvertures mesurées seulement : lis d'abord une catégorie.");
}

std::string afterTheRun() {
    return pick("The agent reads the openings once the reading is over.",
                "L'agent lit les ouvertures une fois la lecture finie.");
}

// Says that ideas did come back but were dropped for using no opening of the map, so that an empty
// list isn't taken for a lack of answer.
std::string noIdeaKept() {
    return pick("The agent’s ideas used no opening of this map: none is kept. Ask again.",
                "Les idées de l'agent n'utilisaient aucune ouverture de cette carte : aucune n'est gardée. "
                "Redemande.");
}

std::string noAgent() {
    return pick("The agent isn’t available here.", "L'agent n'est pas disponible ici.");
}

// `searches` is one text in which the caller has already joined the terms; the title comes first
// so that ideas can be told apart from their first word.
std::string ideaLabel(std::string_view title, std::string_view searches) {
    return pick(fmt::format("{}, for {}", title, searches), fmt::format("{}, pour {}", title, searches));
}

// Shorter than rowLabel(): it leaves out the places within reach and separates the term with a
// comma.
std::string chipLabel(std::string_view term, int64_t popularity, int64_t difficulty) {
    return pick(fmt::format("{}, popularity {}, difficulty {}", term, popularity, difficulty),
                fmt::format("{}, popularité {}, difficulté {}", term, popularity, difficulty));
}

}  // namespace quorvel::Strings::NicheScreen
