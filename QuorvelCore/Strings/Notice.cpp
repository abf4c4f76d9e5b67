#include "QuorvelCore/Strings/Notice.h"

#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Vocabulary/MakerAddresses.h"

namespace quorvel::Strings::Notice {

std::string databaseUnreadable(std::string_view error) {
    return pick(std::string("The database couldn’t be opened: ") + std::string(error) +
                    ". Nothing is lost: a backup is kept each day (Settings › Data › Backups). Quit and open "
                    "Keldra again once the cause is fixed.",
                std::string("La base de données n'a pas pu être ouverte : ") + std::string(error) +
                    ". Rien n'est perdu : une sauvegarde est gardée chaque jour (Réglages › Données › "
                    "Sauvegardes). Quitte et rouvre Keldra une fois la cause réglée.");
}

std::string tryAgain() {
    return pick("Try Again", "Réessayer");
}

std::string backgroundFailed() {
    const std::string address(MakerAddresses::support);
    return pick(
        "The last background measurement stopped on an error. It tries again within two hours; if it keeps "
        "stopping, write to " +
            address + ".",
        "La dernière mesure en tâche de fond s'est arrêtée sur une erreur. Elle réessaie dans les deux "
        "heures ; "
        "si elle s'arrête encore, écris à " +
            address + ".");
}

std::string agentMissing() {
    const std::string site(MakerAddresses::webSite);
    return pick(
        "This copy of Keldra has no measuring helper inside: download it again from " + site + ".",
        "Cette copie d'Keldra n'a pas son assistant de mesure : télécharge-la à nouveau sur " + site + ".");
}

std::string close() {
    return pick("Close", "Fermer");
}

std::string readFailed(std::string_view error) {
    return pick(std::string("Couldn’t read: ") + std::string(error),
                std::string("Lecture impossible : ") + std::string(error));
}

std::string noDatabase() {
    return pick("Database unavailable.", "Base de données indisponible.");
}

std::string pasteALink() {
    return pick("Paste an App Store or Google Play link, an App Store ID or a package name.",
                "Colle un lien App Store ou Google Play, un identifiant App Store ou un nom de package.");
}

std::string added(std::string_view name) {
    return pick(std::string("Added: ") + std::string(name), std::string("Ajoutée : ") + std::string(name));
}

std::string alreadyHere(std::string_view name) {
    return pick(std::string(name) + " is already tracked.", std::string(name) + " est déjà suivie.");
}

std::string nowMine(std::string_view name) {
    return pick(std::string(name) + " is now one of your apps.",
                std::string(name) + " fait maintenant partie de tes apps.");
}

std::string nowCompetitor(std::string_view name) {
    return pick(std::string(name) + " is now a competitor.",
                std::string(name) + " est maintenant un concurrent.");
}

std::string isYours(std::string_view name) {
    return pick(std::string(name) + " is one of your apps: it can’t also be a competitor.",
                std::string(name) + " est une de tes apps : elle ne peut pas être aussi un concurrent.");
}

std::string halfFollowed(std::string_view name, std::string_view error) {
    return pick(std::string(name) + " was added, but its searches couldn’t be set: " + std::string(error) +
                    ". Press Follow again to finish.",
                std::string(name) + " a été ajouté, mais ses recherches n'ont pas pu être réglées : " +
                    std::string(error) + ". Appuie de nouveau sur Suivre pour finir.");
}

std::string notFoundInUS(std::string_view reference) {
    return pick(
        std::string("No app “") + std::string(reference) + "” found in the US store.",
        std::string("Aucune app « ") + std::string(reference) + " » trouvée dans le store américain.");
}

std::string addFailed(std::string_view error) {
    return pick(std::string("Couldn’t add it: ") + std::string(error),
                std::string("Ajout impossible : ") + std::string(error));
}

std::string removeFailed(std::string_view name, std::string_view error) {
    return pick(std::string("Couldn’t remove ") + std::string(name) + ": " + std::string(error),
                std::string("Impossible de retirer ") + std::string(name) + " : " + std::string(error));
}

std::string trackNeeds() {
    return pick("A meaning, a country (2 letters) and a word are needed.",
                "Il faut un concept, un pays (2 lettres) et un mot.");
}

std::string unknownCountry(std::string_view code) {
    return pick(std::string("Unknown App Store country: “") + std::string(code) + "”.",
                std::string("Pays App Store inconnu : « ") + std::string(code) + " ».");
}

std::string invalidMeaning() {
    return pick("Invalid meaning.", "Concept invalide.");
}

std::string tracked(std::string_view keyword, std::string_view country) {
    return pick(std::string("Tracked: “") + std::string(keyword) + "” (" + std::string(country) +
                    "). First measurement at the next run.",
                std::string("Suivi : « ") + std::string(keyword) + " » (" + std::string(country) +
                    "). Première mesure au prochain passage.");
}

std::string trackFailed(std::string_view error) {
    return pick(std::string("Couldn’t track it: ") + std::string(error),
                std::string("Suivi impossible : ") + std::string(error));
}

std::string exportFailed(std::string_view error) {
    return pick(std::string("Couldn’t export: ") + std::string(error),
                std::string("Export impossible : ") + std::string(error));
}

std::string copied(int64_t rows) {
    if (rows == 1)
        return pick("Table copied (1 row): paste it into Excel, Numbers or Google Sheets.",
                    "Tableau copié (1 ligne) : colle-le dans Excel, Numbers ou Google Sheets.");
    const std::string n = std::to_string(rows);
    return pick("Table copied (" + n + " rows): paste it into Excel, Numbers or Google Sheets.",
                "Tableau copié (" + n + " lignes) : colle-le dans Excel, Numbers ou Google Sheets.");
}

std::string saved(std::string_view file) {
    return pick(std::string("Saved: ") + std::string(file), std::string("Enregistré : ") + std::string(file));
}

std::string saveFailed(std::string_view error) {
    return pick(std::string("Couldn’t save: ") + std::string(error),
                std::string("Enregistrement impossible : ") + std::string(error));
}

std::string dailyAt(std::string_view time) {
    return pick(std::string("Daily measurement at ") + std::string(time) + ".",
                std::string("Mesure quotidienne à ") + std::string(time) + ".");
}

std::string scheduleFailed(std::string_view error) {
    return pick(std::string("Couldn’t set it: ") + std::string(error),
                std::string("Réglage impossible : ") + std::string(error));
}

}  // namespace quorvel::Strings::Notice
