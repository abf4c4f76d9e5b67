/*
 * Supplies the texts of the apps page, from adding an app to erasing it with its history. Nearly
 * all are fixed pairs for pick(); only keywordsTracked() and removeQuestion() insert a value.
 * Short names such as add() and remove() also exist in other namespaces of Strings, so callers
 * have to qualify them.
 */
#include "QuorvelCore/Strings/Apps.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Apps {

std::string title() {
    return pick("Apps and Keywords", "Apps et mots-clés");
}

std::string addApp() {
    return pick("Add an App", "Ajouter une app");
}

// Lists the forms a user may type; a change in what the field accepts has to be repeated here.
std::string linkPlaceholder() {
    return pick("App Store or Google Play link, ID, or package name",
                "Lien App Store ou Google Play, identifiant, ou nom de package");
}

std::string shortName() {
    return pick("Short name (optional)", "Nom court (facultatif)");
}

std::string itsMine() {
    return pick("It’s my app", "C'est mon app");
}

std::string add() {
    return pick("Add", "Ajouter");
}

std::string trackedApps() {
    return pick("Tracked Apps", "Apps suivies");
}

std::string mine() {
    return pick("my app", "mon app");
}

std::string competitor() {
    return pick("competitor", "concurrent");
}

// Exactly 1 takes the singular, and every other count the plural: 7 gives "7 keywords tracked" or
// "7 mots suivis".
std::string keywordsTracked(int64_t n) {
    if (n == 1)
        return pick("1 keyword tracked", "1 mot suivi");
    return pick(fmt::format("{} keywords tracked", n), fmt::format("{} mots suivis", n));
}

std::string remove() {
    return pick("Remove", "Retirer");
}

std::string trackKeyword() {
    return pick("Track a Keyword", "Suivre un mot");
}

std::string choose() {
    return pick("Choose…", "Choisir…");
}

std::string meaningPlaceholder() {
    return pick("Meaning (e.g. light meter)", "Concept (ex. light meter)");
}

std::string country() {
    return pick("Country", "Pays");
}

std::string playLanguage() {
    return pick("Language (Play)", "Langue (Play)");
}

std::string wordTyped() {
    return pick("Word typed in this country", "Mot tapé dans ce pays");
}

std::string track() {
    return pick("Track", "Suivre");
}

// The sample words differ on purpose: each language starts with its own word for the same meaning.
std::string meaningNote() {
    return pick(
        "A meaning groups the same word in each country (light meter, belichtungsmesser, esposimetro…): one "
        "line of the grid.",
        "Un concept regroupe le même mot dans chaque pays (posemètre, belichtungsmesser, esposimetro…) : une "
        "ligne de la grille.");
}

// The name is an argument and not part of the format, so braces in it are printed as they stand.
// French puts a space before the question mark.
std::string removeQuestion(std::string_view name) {
    return pick(fmt::format("Remove {}?", name), fmt::format("Retirer {} ?", name));
}

std::string removeWithHistory() {
    return pick("Remove the App and Its History", "Retirer l'app et son historique");
}

// The 30 days are fixed text and have to follow the time the daily backups are really kept.
std::string removeMessage() {
    return pick(
        "Its measured ranks will be erased from the database (the daily backups keep them for 30 days).",
        "Ses positions mesurées seront effacées de la base (les sauvegardes quotidiennes les gardent 30 "
        "jours).");
}

}  // namespace quorvel::Strings::Apps
