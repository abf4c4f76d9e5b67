/*
 * Builds the bilingual texts of exported tables, from column headings and cell values to the
 * reasons a save is refused. Each function hands an English and a French text to pick(), except
 * place(), which gets its ending from ordinalSuffix(). Both texts are built in full before pick()
 * chooses, so an argument has to read well in either sentence. Nothing is kept between calls, and
 * the returned string owns its text, so a view passed in only has to live through the call.
 */
#include "QuorvelCore/Strings/Export.h"

#include "QuorvelCore/Strings/Strings.h"

#include <fmt/format.h>

namespace quorvel::Strings::Export {

std::string day() {
    return pick("Day", "Jour");
}

std::string keyword() {
    return pick("Keyword", "Mot-clé");
}

std::string country() {
    return pick("Country", "Pays");
}

std::string rank() {
    return pick("Rank", "Rang");
}

std::string over7Days() {
    return pick("Over 7 Days", "Sur 7 jours");
}

std::string best() {
    return pick("Best", "Meilleure");
}

std::string popularity() {
    return pick("Popularity (Apple)", "Popularité (Apple)");
}

std::string difficulty() {
    return pick("Difficulty (0–100)", "Difficulté (0–100)");
}

// Shares the word "Difficulty" with difficulty() but names a level, where that heading announces a
// number from 0 to 100.
std::string competition() {
    return pick("Difficulty Level", "Niveau de difficulté");
}

std::string reviews() {
    return pick("Reviews (Top 10 Median)", "Avis (médiane du top 10)");
}

// Same English as keyword(), but the French is "Mot" rather than "Mot-clé", so the two can't be
// merged without changing a French heading.
std::string word() {
    return pick("Keyword", "Mot");
}

std::string meaning() {
    return pick("Meaning", "Sens");
}

// English matches rank() while French differs ("Position" against "Rang"), so this one stays
// separate too.
std::string position() {
    return pick("Rank", "Position");
}

// The bounds are written in the order given, as plain digits without grouping: 3 and 12 give "3 to
// 12" or "3 à 12".
std::string spreadValue(int64_t low, int64_t high) {
    return pick(fmt::format("{} to {}", low, high), fmt::format("{} à {}", low, high));
}

// Both ends are inserted as they come, so the caller formats them in the interface language first.
std::string history(std::string_view from, std::string_view to) {
    return pick(fmt::format("history · {} to {}", from, to), fmt::format("historique · {} au {}", from, to));
}

std::string spread() {
    return pick("Day’s Spread", "Écart du jour");
}

std::string yes() {
    return pick("yes", "oui");
}

std::string no() {
    return pick("no", "non");
}

std::string ideas(std::string_view scope) {
    return pick(fmt::format("Ideas · {}", scope), fmt::format("Idées · {}", scope));
}

std::string idea() {
    return pick("Idea", "Idée");
}

std::string alreadyTracked() {
    return pick("Already Tracked", "Déjà suivie");
}

std::string keywords() {
    return pick("Keywords", "Mots-clés");
}

std::string field() {
    return pick("Field", "Champ");
}

std::string live() {
    return pick("Live", "En ligne");
}

std::string characters() {
    return pick("Characters", "Caractères");
}

std::string proposal() {
    return pick("Proposal", "Proposition");
}

std::string unknown() {
    return pick("unknown", "inconnu");
}

std::string proposalOf(std::string_view day) {
    return pick(fmt::format("proposal of {}", day), fmt::format("proposition du {}", day));
}

// The number is the same in both languages and only the suffix changes: 1 gives "1st" or "1er", 12
// "12th" or "12e", 22 "22nd" or "22e". Inside this namespace the name hides the place(store,
// country) of the enclosing one.
std::string place(int64_t rank) {
    return fmt::format("{}{}", rank, ordinalSuffix(rank));
}

// The path is an argument and not part of the format string, so braces in a file name are printed
// as they are.
std::string pathNotAbsolute(std::string_view path) {
    return pick(fmt::format("{} is not a full path from the root folder", path),
                fmt::format("{} n'est pas un chemin complet depuis le dossier racine", path));
}

std::string pathNotInFolder(std::string_view path) {
    return pick(fmt::format("the folder of {} does not exist", path),
                fmt::format("le dossier de {} n'existe pas", path));
}

std::string pathNotAFile(std::string_view path) {
    return pick(fmt::format("{} is not a file that can be replaced", path),
                fmt::format("{} n'est pas un fichier qui peut être remplacé", path));
}

std::string pathReadOnly(std::string_view path) {
    return pick(fmt::format("{} is read-only", path), fmt::format("{} est en lecture seule", path));
}

// Takes the folder itself, unlike pathNotInFolder(), which is given the file's path and speaks of
// "the folder of" it.
std::string folderNotWritable(std::string_view folder) {
    return pick(fmt::format("the folder {} can’t be written", folder),
                fmt::format("le dossier {} ne peut pas être écrit", folder));
}

std::string pathOfAnotherUser(std::string_view path) {
    return pick(fmt::format("{} belongs to another user: save it under another name", path),
                fmt::format("{} appartient à un autre utilisateur : enregistre-le sous un autre nom", path));
}

std::string pathIsKeldras(std::string_view path) {
    return pick(
        fmt::format("{} is among Keldra’s own files: save it in another folder", path),
        fmt::format("{} fait partie des fichiers de Keldra : enregistre-le dans un autre dossier", path));
}

std::string pathThroughOthersLink(std::string_view path) {
    return pick(fmt::format("{} leads through a link of another user: save it elsewhere", path),
                fmt::format("{} passe par un lien d'un autre utilisateur : enregistre-le ailleurs", path));
}

}  // namespace quorvel::Strings::Export
