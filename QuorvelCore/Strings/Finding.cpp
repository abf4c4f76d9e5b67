/*
 * Words the findings about a store listing and its proposed replacement, in English or French. The
 * functions only write: whether a rule is broken, and by how much, is decided by the caller, and
 * the numbers and words passed in are printed unchecked. Field labels, reasons and lists go into
 * both languages' texts as they are, so they must already be in the interface language. pick()
 * then returns one of the two finished sentences.
 */
#include "QuorvelCore/Strings/Finding.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Finding {

// `over` is printed and not recomputed from the other two. All three numbers share one type, so
// swapped arguments still compile and give a wrong sentence.
std::string tooLong(const std::string& field, int64_t count, int64_t limit, int64_t over) {
    return pick(field + ": " + std::to_string(count) + "/" + std::to_string(limit) + " characters, " +
                    std::to_string(over) + " too many",
                field + " : " + std::to_string(count) + "/" + std::to_string(limit) + " caractères, " +
                    std::to_string(over) + " de trop");
}

// The counterpart of tooLong() for a field with room left: "Subtitle", 24, 30, 6 gives "Subtitle:
// 24/30 characters, 6 unused".
std::string underFilled(const std::string& field, int64_t count, int64_t limit, int64_t unused) {
    return pick(field + ": " + std::to_string(count) + "/" + std::to_string(limit) + " characters, " +
                    std::to_string(unused) + " unused",
                field + " : " + std::to_string(count) + "/" + std::to_string(limit) + " caractères, " +
                    std::to_string(unused) + " inutilisés");
}

// For a field with no text at all; emptyKeyword() is about one empty entry within a list.
std::string empty(const std::string& field) {
    return pick(field + " empty", field + " vide");
}

std::string spaceAroundComma(const std::string& field) {
    return pick(field + ": a space around a comma (Apple: commas, no spaces)",
                field + " : espace autour d'une virgule (Apple : des virgules, sans espace)");
}

// Describes a list such as "music,,radio", where the extra comma leaves an entry with nothing in
// it.
std::string emptyKeyword(const std::string& field) {
    return pick(field + ": an extra comma, a keyword is empty",
                field + " : virgule en trop, un mot-clé est vide");
}

// The plural comes first, and swapping the two words would reverse the claim. "Keywords", "games",
// "game" reads: Keywords: “games” is the plural of “game”, already there.
std::string plural(const std::string& field, const std::string& pluralForm, const std::string& singularForm) {
    return pick(field + ": “" + pluralForm + "” is the plural of “" + singularForm +
                    "”, already there (Apple advises keeping one form)",
                field + " : « " + pluralForm + " » est le pluriel de « " + singularForm +
                    " », déjà présent (Apple conseille de ne garder qu'une forme)");
}

// Says "twice" whatever the real number of occurrences, since no count is passed. For the same
// word in two different fields, alsoInName() and alsoInSubtitle() have their own sentences.
std::string duplicate(const std::string& field, const std::string& word) {
    return pick(field + ": “" + word + "” appears twice (Apple advises avoiding repeats)",
                field + " : « " + word + " » apparaît deux fois (Apple conseille d'éviter les doublons)");
}

std::string wordApp(const std::string& field) {
    return pick(field + ": the word “app” (Apple advises not using it)",
                field + " : le mot « app » (Apple conseille de ne pas l'utiliser)");
}

// Worded as information rather than as a broken rule: the text says Apple leaves the question
// open. Keep that nuance in both languages.
std::string alsoInName(const std::string& field, const std::string& word) {
    return pick(field + ": “" + word + "” is already in the name (Apple doesn’t say whether it counts twice)",
                field + " : « " + word + " » est déjà dans le nom (Apple ne dit pas s'il compte deux fois)");
}

std::string alsoInSubtitle(const std::string& field, const std::string& word) {
    return pick(
        field + ": “" + word + "” is already in the subtitle (Apple doesn’t say whether it counts twice)",
        field + " : « " + word + " » est déjà dans le sous-titre (Apple ne dit pas s'il compte deux fois)");
}

// The strict form, for a word that is simply a competitor's app name; competitorWord() covers one
// that people may also search for in its own right.
std::string competitorName(const std::string& field, const std::string& word) {
    return pick(
        field + ": “" + word + "” is a competitor’s app name (Apple forbids it in the keyword field)",
        field + " : « " + word + " » est le nom d'une app concurrente (Apple l'interdit dans les mots-clés)");
}

// Softer than competitorName(): it recalls the same ban but lets the user keep the word if it is
// what people search for.
std::string competitorWord(const std::string& field, const std::string& word) {
    return pick(field + ": “" + word +
                    "” is also a competitor’s app name (Apple forbids competitors’ app names; keep it only "
                    "if it’s the word people search)",
                field + " : « " + word +
                    " » est aussi le nom d'une app concurrente (Apple interdit les noms d'apps concurrentes "
                    "; à garder seulement si c'est le mot que les gens cherchent)");
}

std::string brandMissing(const std::string& field, const std::string& brand) {
    return pick(field + ": the brand “" + brand + "” is no longer there",
                field + " : la marque « " + brand + " » n'y est plus");
}

std::string emoji(const std::string& field) {
    return pick(field + ": an emoji (Google Play forbids them in the title)",
                field + " : un emoji (Google Play les interdit dans le titre)");
}

// Says the claim is forbidden, where claim() only says it is advised against. The caller picks by
// field, as neither function looks at the label.
std::string claimInTitle(const std::string& field, const std::string& word) {
    return pick(field + ": “" + word + "” (Google Play forbids ranking, price or promotion claims there)",
                field + " : « " + word +
                    " » (Google Play interdit d'y parler de classement, de prix ou de promotion)");
}

std::string claim(const std::string& field, const std::string& word) {
    return pick(field + ": “" + word + "” (Google Play advises against this kind of claim)",
                field + " : « " + word + " » (Google Play déconseille ce genre de promesse)");
}

std::string allCaps(const std::string& field, const std::string& word) {
    return pick(field + ": “" + word + "” in capitals (Google Play keeps them for brand names)",
                field + " : « " + word + " » en capitales (Google Play les réserve au nom de marque)");
}

// The reason lies outside the listing text: a custom product page relies on the word, so dropping
// it would affect that page too.
std::string mustKeep(const std::string& field, const std::string& word) {
    return pick(field + ": “" + word + "” must stay: a custom product page uses it",
                field + " : « " + word + " » doit rester, une page produit personnalisée s'en sert");
}

// Names only the field, neither its old nor its new text, because any change to a frozen field is
// refused.
std::string frozenChanged(const std::string& field) {
    return pick(field + ": frozen, the proposal must not change it",
                field + " : figé, la proposition ne doit pas le changer");
}

// Keeps "not measured" apart from "useless": the absence of a figure is no ground for dropping a
// word.
std::string removedWithoutReason(const std::string& field, const std::string& word) {
    return pick(field + ": “" + word +
                    "” is removed with no measurement to justify it (a word Keldra doesn’t measure is "
                    "unknown, not useless)",
                field + " : « " + word +
                    " » est retiré sans mesure qui le justifie (un mot qu'Keldra ne mesure pas est inconnu, "
                    "pas inutile)");
}

// The word itself opens the sentence, as the finding is about the whole proposed text and not one
// field.
std::string targetMissing(const std::string& word) {
    return pick("“" + word + "” is targeted but doesn’t appear in the proposed text",
                "« " + word + " » est visé mais n'apparaît pas dans le texte proposé");
}

// Identifies the citation by its number alone, since there is no measurement to describe: 12 ends
// the sentence with "(no. 12)".
std::string unknownFact(int64_t number) {
    return pick("A targeted word cites a measurement that doesn’t exist (no. " + std::to_string(number) + ")",
                "Un mot visé renvoie à une mesure qui n'existe pas (n° " + std::to_string(number) + ")");
}

// `reason` closes the sentence, so its own punctuation decides how the finding ends. The text also
// promises that the first proposal is kept, which holds only if the caller does keep it.
std::string repairFailed(const std::string& reason) {
    return pick("Repair not possible, the first proposal is kept: " + reason,
                "Réparation impossible, la première proposition est gardée : " + reason);
}

// The number left out comes first, then the total: 40 and 340 give "40 of your 340 words were left
// out". The sentence also states which words go first (not ranked, not in the listing), so it must
// change if that selection does.
std::string wordsLeftOut(int64_t left, int64_t total) {
    return pick(std::to_string(left) + " of your " + std::to_string(total) +
                    " words were left out to fit what the agent reads at once: the ones that say least (not "
                    "ranked, not in your listing).",
                std::to_string(left) + " de tes " + std::to_string(total) +
                    " mots ont été laissés de côté pour tenir dans ce que l'agent lit d'un coup : ceux qui "
                    "en disent le moins (non classés, absents de ta fiche).");
}

// Ends with the accepted names, so the reader can correct the unknown one. `fields` arrives as one
// text, already joined by the caller.
std::string notAField(const std::string& name, const std::string& store, const std::string& fields) {
    return pick("“" + name + "” isn’t a field of " + store + ": " + fields,
                "« " + name + " » n'est pas un champ de " + store + " : " + fields);
}

}  // namespace quorvel::Strings::Finding
