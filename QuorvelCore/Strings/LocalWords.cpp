/*
 * Builds the texts about replacing a keyword with the word people type in a given country. A
 * function usually writes the sentence in English and in French, fills both with the same
 * arguments and lets pick return one. Texts that depend on a count test for 1 first and use the
 * plural for other values. Nothing is stored between calls, so the functions can be called in any
 * order. Names, days, reasons and lists come in ready to print and go into the sentence unchanged.
 */
#include "QuorvelCore/Strings/LocalWords.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Count.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::LocalWords {

std::string title() {
    return pick("Local Words", "Mots locaux");
}

// The keyword is an argument of the format, never part of it, so a keyword holding braces, such as
// "{x}", prints as it is. Joining it into the format string would make fmt read those braces as a
// placeholder. The same holds for the other inserted texts below.
std::string useWord(std::string_view keyword) {
    return pick(fmt::format("Use the local word for {}", keyword),
                fmt::format("Utilise le mot local pour {}", keyword));
}

// Differs from useWord in the plural alone: one keyword that needs several local words, as when
// countries differ.
std::string useWords(std::string_view keyword) {
    return pick(fmt::format("Use the local words for {}", keyword),
                fmt::format("Utilise les mots locaux pour {}", keyword));
}

std::string useTwo(std::string_view first, std::string_view second) {
    return pick(fmt::format("Use the local words for {} and {}", first, second),
                fmt::format("Utilise les mots locaux pour {} et {}", first, second));
}

// others leaves out the keyword named by first. For three keywords the caller passes 2 and gets
// "Use the local words for light meter and 2 other keywords"; passing 3 would announce four.
std::string useMany(std::string_view first, int64_t others) {
    // The singular changes the noun in both languages, "keyword" and "mot-clé", so it can't share
    // the format below. A count of 0 would read "0 other keywords"; useWord and useWords are the
    // forms for a lone keyword.
    if (others == 1)
        return pick(fmt::format("Use the local words for {} and 1 other keyword", first),
                    fmt::format("Utilise les mots locaux pour {} et 1 autre mot-clé", first));
    return pick(fmt::format("Use the local words for {} and {} other keywords", first, others),
                fmt::format("Utilise les mots locaux pour {} et {} autres mots-clés", first, others));
}

std::string stepEdit() {
    // Neighbouring literals are joined with nothing between them, so each piece that ends inside a
    // sentence keeps its trailing space. The same applies to the other long texts here.
    return pick(
        "Find the Local Words: the agent proposes the word people type in each country, the store’s own "
        "suggestions check it, and you choose. One agent proposal for all of them.",
        "Trouve les mots locaux : l'agent propose le mot qu'on tape dans chaque pays, les suggestions du "
        "store le vérifient, et tu choisis. Une seule proposition de l'agent pour tous.");
}

std::string legend() {
    return title();
}

// language lands after "your" in English and after "en" in French, so it has to be a language name
// that reads well there: "English" gives "copied from your English keywords". Both formats take
// keyword first, then language.
std::string copiedLine(std::string_view keyword, std::string_view language) {
    return pick(
        fmt::format("{} is tracked as written, copied from your {} keywords: people there search in another "
                    "language.",
                    keyword, language),
        fmt::format(
            "{} est suivi tel quel, recopié de tes mots-clés en {} : on y cherche dans une autre langue.",
            keyword, language));
}

// The form of copiedLine for when no single source language or country is named.
std::string copiedSomewhere(std::string_view keyword) {
    return pick(fmt::format("{} is tracked as written where people search in another language.", keyword),
                fmt::format("{} est suivi tel quel là où l'on cherche dans une autre langue.", keyword));
}

// About the alphabet rather than the language: the complaint is the letters of the keyword, where
// copiedLine speaks of its words.
std::string foreignLine(std::string_view keyword) {
    return pick(fmt::format("{} is written with letters people there don’t type.", keyword),
                fmt::format("{} est écrit avec des lettres qu'on n'y tape pas.", keyword));
}

std::string lead() {
    return pick(
        "These keywords are tracked as written in countries where people search in another language. The "
        "agent proposes the word people type there, the store’s own suggestions check it, and you choose. "
        "Your own word works too.",
        "Ces mots-clés sont suivis tels quels dans des pays où l'on cherche dans une autre langue. L'agent "
        "propose le mot qu'on y tape, les suggestions du store le vérifient, et tu choisis. Ton propre mot "
        "marche aussi.");
}

std::string find() {
    return pick("Find the Local Words", "Trouver les mots locaux");
}

// Singular twin of find. It takes no count, so the caller chooses between the two.
std::string findOne() {
    return pick("Find the Local Word", "Trouver le mot local");
}

std::string asking() {
    return pick("Asking the agent…", "L'agent cherche…");
}

// The count is of words, while the cost stays at one proposal: 4 gives "One agent proposal for 4
// words." Zero takes the plural form, "0 words".
std::string oneProposalFor(int64_t words) {
    if (words == 1)
        return pick("One agent proposal for 1 word.", "Une proposition de l'agent pour 1 mot.");
    return pick(fmt::format("One agent proposal for {} words.", words),
                fmt::format("Une proposition de l'agent pour {} mots.", words));
}

std::string allAsked() {
    return pick("The agent answered for every word.", "L'agent a répondu pour chaque mot.");
}

std::string useAllSuggested() {
    return pick("Use All Suggested", "Utiliser tous les suggérés");
}

// States the rule behind useAllSuggested: one word for each country, the first that the store
// suggests. The order of the proposals therefore decides the result, and this text has to change
// if that rule does.
std::string useAllHelp() {
    return pick("Uses, in each country, the first word the store suggests.",
                "Utilise, dans chaque pays, le premier mot que le store suggère.");
}

std::string use() {
    return pick("Use", "Utiliser");
}

// word is the new keyword and tracked the one it replaces; swapping them would still compile and
// reverse the meaning.
std::string useHelp(std::string_view word, std::string_view tracked) {
    return pick(
        fmt::format("Tracks {} from today in place of {}, for the same apps. The days of {} are kept.", word,
                    tracked, tracked),
        fmt::format(
            "Suit {} dès aujourd'hui à la place de {}, pour les mêmes apps. Les jours de {} sont gardés.",
            word, tracked, tracked));
}

std::string switching() {
    return pick("Switching…", "Remplacement…");
}

std::string keepThis() {
    return pick("Keep This Word", "Garder ce mot");
}

// Tells the user two effects of keeping a word: tracking goes on and the To Do stops asking. Both
// must stay true of the action behind keepThis.
std::string keepHelp() {
    return pick("People there type it as it is: it stays tracked, and the To Do no longer asks.",
                "On l'y tape tel quel : il reste suivi, et À faire ne le demande plus.");
}

std::string done() {
    return pick("Done", "Terminé");
}

std::string yourWord() {
    return pick("Your own word", "Ton propre mot");
}

std::string check() {
    return pick("Check", "Vérifier");
}

std::string checkHelp() {
    return pick("Asks the store whether it suggests your word as people type it.",
                "Demande au store s'il suggère ton mot quand on le tape.");
}

// done comes before total in both languages: 3 and 12 give "3 of 12" and "3 sur 12". The numbers
// are printed as given, without a check that done stays within total.
std::string checking(int64_t done, int64_t total) {
    return pick(fmt::format("Checking with the stores: {} of {}", done, total),
                fmt::format("Vérification auprès des stores : {} sur {}", done, total));
}

std::string tracked() {
    return pick("Tracked", "Suivi");
}

std::string proposed() {
    return pick("Proposed", "Proposés");
}

// A label without the keyword, for a place where the keyword already stands; copiedLine is the
// full sentence.
std::string copiedFrom(std::string_view language) {
    return pick(fmt::format("Copied from your {} keywords", language),
                fmt::format("Recopié de tes mots-clés en {}", language));
}

std::string copiedAsWritten() {
    return pick("Copied as written", "Recopié tel quel");
}

std::string foreignLetters() {
    return pick("Letters people there don’t type", "Des lettres qu'on n'y tape pas");
}

// languages is one ready text, so a list must already be joined, with its last "and" or "et" in
// the interface language.
std::string searchIn(std::string_view languages) {
    return pick(fmt::format("People search in {}", languages), fmt::format("On y cherche en {}", languages));
}

// Passes the number on unchanged, leaving singular, plural and translation to Count.
std::string countryCount(int64_t n) {
    return Count::countries(n);
}

// English puts the country after "in", French in parentheses, so no French preposition has to
// agree with it: "Suggéré par Google Play (Canada)". notSuggestedBy follows the same pattern.
std::string suggestedBy(std::string_view store, std::string_view country) {
    return pick(fmt::format("Suggested by {} in {}", store, country),
                fmt::format("Suggéré par {} ({})", store, country));
}

std::string notSuggestedBy(std::string_view store, std::string_view country) {
    return pick(fmt::format("Not suggested by {} in {}", store, country),
                fmt::format("Pas suggéré par {} ({})", store, country));
}

// A verdict from the store. notChecked stands for a word not yet looked up and storeSilent for a
// lookup without an answer; neither may be shown as a refusal.
std::string notSuggested() {
    return pick("Not suggested", "Pas suggéré");
}

std::string suggested() {
    return pick("Suggested", "Suggéré");
}

std::string notChecked() {
    return pick("Not checked yet", "Pas encore vérifié");
}

std::string storeSilent() {
    return pick("The store didn’t answer: checked again next time.",
                "Le store n'a pas répondu : vérifié la prochaine fois.");
}

// Lower case in both languages, unlike the labels around it, so it reads as a remark beside a
// word.
std::string byYou() {
    return pick("yours", "le tien");
}

// No proposal has been requested yet, whereas nothingUsable means the agent answered without a
// word that can be used.
std::string notAsked() {
    return pick("Not asked yet: find the local words, or type your own.",
                "Pas encore demandé : trouve les mots locaux, ou tape le tien.");
}

std::string nothingUsable() {
    return pick("The agent proposed nothing usable here: type your own word.",
                "L'agent n'a rien proposé d'utilisable ici : tape ton propre mot.");
}

// The reason closes the line and no full stop is added, so it brings its own. An empty reason
// would leave a bare colon; kept is the form without one.
std::string keptBecause(std::string_view reason) {
    return pick(fmt::format("Kept as written: {}", reason), fmt::format("Gardé tel quel : {}", reason));
}

std::string kept() {
    return pick("Kept as written.", "Gardé tel quel.");
}

// day is already formatted and follows "since" or "depuis le", so the French form needs a date
// that can take the article, such as "3 mai".
std::string usedSince(std::string_view word, std::string_view day) {
    return pick(fmt::format("Tracked as {} since {}.", word, day),
                fmt::format("Suivi comme {} depuis le {}.", word, day));
}

std::string nothingNeeded() {
    return pick("Every keyword is in a language people search in, where it is tracked.",
                "Chaque mot-clé est dans une langue où l'on cherche, là où il est suivi.");
}

// Like askFailed and notKept, names the step that failed and ends with the reason as received. The
// three stay apart so the user knows whether tracking, asking or saving went wrong.
std::string useFailed(std::string_view reason) {
    return pick(fmt::format("The local word couldn’t be tracked: {}", reason),
                fmt::format("Le mot local n'a pas pu être suivi : {}", reason));
}

// Refuses a typed word equal to the one it should replace, since the switch would change nothing.
std::string alreadyTracked() {
    return pick("That’s the word already tracked there: type the one people use instead.",
                "C'est le mot déjà suivi : tape celui qu'on y utilise.");
}

std::string askFailed(std::string_view reason) {
    return pick(fmt::format("The agent couldn’t be asked: {}", reason),
                fmt::format("L'agent n'a pas pu être sollicité : {}", reason));
}

std::string notKept(std::string_view reason) {
    return pick(fmt::format("Your choice couldn’t be saved: {}", reason),
                fmt::format("Ton choix n'a pas pu être enregistré : {}", reason));
}

// 1 gives "1 local word tracked from today.", 5 gives "5 local words tracked from today."; 0 takes
// the plural.
std::string used(int64_t n) {
    if (n == 1)
        return pick("1 local word tracked from today.", "1 mot local suivi dès aujourd'hui.");
    return pick(fmt::format("{} local words tracked from today.", n),
                fmt::format("{} mots locaux suivis dès aujourd'hui.", n));
}

std::string offerTitle() {
    return pick("Some Countries Search in Another Language", "Certains pays cherchent dans une autre langue");
}

// countries sits in mid-sentence between a colon and a full stop, so the list must come joined and
// without its own final stop.
std::string offerNote(std::string_view countries) {
    return pick(fmt::format("Your keywords are tracked as written in countries where people search in "
                            "another language: {}. Before the first measurement, the agent can propose the "
                            "word people type there; the store’s own suggestions check it, and you choose.",
                            countries),
                fmt::format("Tes mots-clés sont suivis tels quels dans des pays où l'on cherche dans une "
                            "autre langue : {}. Avant la première mesure, l'agent peut proposer le mot qu'on "
                            "y tape ; les suggestions du store le vérifient, et tu choisis.",
                            countries));
}

std::string usesOne() {
    return pick("Uses one agent proposal.", "Utilise une proposition de l'agent.");
}

// Ends a shortened list: with five countries and two named, the caller passes 3 and gets "3 more".
std::string moreCountries(int64_t n) {
    if (n == 1)
        return pick("1 more", "1 autre");
    return pick(fmt::format("{} more", n), fmt::format("{} autres", n));
}

// Says "here" where copiedLine says "there", so it fits a view that is already about one country.
// pageForeign does the same for foreignLine.
std::string pageCopied(std::string_view languages) {
    return pick(fmt::format("Copied as written: people here search in {}.", languages),
                fmt::format("Recopié tel quel : ici, on cherche en {}.", languages));
}

std::string pageForeign(std::string_view languages) {
    return pick(fmt::format("Written with letters people here don’t type: they search in {}.", languages),
                fmt::format("Écrit avec des lettres qu'on ne tape pas ici : on y cherche en {}.", languages));
}

// word is the former keyword and day the end of its use, the counterpart of usedSince, which names
// the word in use now.
std::string wasUntil(std::string_view word, std::string_view day) {
    return pick(fmt::format("Was {} until {}", word, day), fmt::format("Était {} jusqu'au {}", word, day));
}

// The first-run measure step's offer of local words.
std::string offerCost() {
    // Gives no number, so it holds when the amount left is unknown; usesOne is the text that
    // states a cost of exactly one.
    return pick("Asking the agent uses this month’s proposals.",
                "Demander à l'agent utilise les propositions du mois.");
}

}  // namespace quorvel::Strings::LocalWords
