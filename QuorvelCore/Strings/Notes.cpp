/*
 * Builds the English and French texts for a keyword's note and tags. Nearly every function hands
 * both wordings to pick, English first and French second, and returns the result as a new string.
 * Where a label, tag, note or reason is inserted, fmt::format copies it into the text, so the
 * caller's view need not outlive the call. The functions keep no state; only hiddenCharacter
 * builds on another one, unshownCharacter.
 */
#include "QuorvelCore/Strings/Notes.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Notes {

std::string title() {
    return pick("Note & Tags", "Note et tags");
}

std::string help() {
    return pick(
        "Your note and tags on this keyword, the same in every country you track it in. They stay on this PC "
        "with your measurements; the Keywords list filters by tag.",
        "Ta note et tes tags sur ce mot-clé, les mêmes dans tous les pays où tu le suis. Ils restent sur ce "
        "PC avec tes mesures ; la liste des mots-clés filtre par tag.");
}

std::string everyCountry(std::string_view label) {
    return pick(fmt::format("Shared by “{}” in every country", label),
                fmt::format("Commune à « {} » dans tous ses pays", label));
}

// The French is feminine because it speaks of the note; Commune in everyCountry and Enregistrée in
// saved agree in the same way.
std::string sharedEverywhere() {
    return pick("The same in every country", "La même dans tous les pays");
}

std::string placeholder() {
    return pick("Write a note: why you track it, what you changed, what to try next…",
                "Écris une note : pourquoi tu le suis, ce que tu as changé, ce que tu veux essayer…");
}

std::string save() {
    return pick("Save Note", "Enregistrer la note");
}

std::string saving() {
    return pick("Saving…", "Enregistrement…");
}

std::string cancel() {
    return pick("Cancel", "Annuler");
}

std::string saved() {
    return pick("Saved", "Enregistrée");
}

// Doesn't go through pick, as both languages use the same word.
std::string tags() {
    return "Tags";
}

std::string noTag() {
    return pick("No tag yet.", "Pas encore de tag.");
}

std::string addTag() {
    return pick("Add a tag", "Ajouter un tag");
}

std::string add() {
    return pick("Add", "Ajouter");
}

std::string remove(std::string_view tag) {
    return pick(fmt::format("Remove the tag “{}”", tag), fmt::format("Retirer le tag « {} »", tag));
}

std::string yourTags() {
    return pick("Your tags:", "Tes tags :");
}

std::string addThis(std::string_view tag) {
    return pick(fmt::format("Add the tag “{}”", tag), fmt::format("Ajouter le tag « {} »", tag));
}

// The reason lands after a colon and nothing follows it, so it should be a lower-case clause in
// the language of the sentence, as hiddenCharacter returns.
std::string failed(std::string_view reason) {
    return pick(fmt::format("The note couldn’t be saved: {}", reason),
                fmt::format("La note n'a pas pu être enregistrée : {}", reason));
}

// Joins two picks into one clause, "it holds a character that isn’t shown (…)". It has no capital
// and no final period so that it can follow the colon in failed. The trailing space in both
// openings separates the two parts.
std::string hiddenCharacter() {
    return pick("it holds ", "elle contient ") + unshownCharacter();
}

// Stays a bare noun phrase because hiddenCharacter puts a verb in front of it; a capital or a
// final period here would show up in the middle of that sentence.
std::string unshownCharacter() {
    return pick("a character that isn’t shown (a control, direction or zero-width character)",
                "un caractère qui ne s'affiche pas (de contrôle, de direction ou de largeur nulle)");
}

std::string allTags() {
    return pick("All", "Tous");
}

std::string filterHelp() {
    return pick("Only the keywords with this tag; tags are added on a keyword's page.",
                "Seulement les mots-clés qui ont ce tag ; les tags s'ajoutent sur la page d'un mot-clé.");
}

std::string allHelp() {
    return pick("Every keyword, whatever its tags", "Tous les mots-clés, quels que soient leurs tags");
}

std::string hasNote(std::string_view note) {
    return pick(fmt::format("Note: {}", note), fmt::format("Note : {}", note));
}

}  // namespace quorvel::Strings::Notes
