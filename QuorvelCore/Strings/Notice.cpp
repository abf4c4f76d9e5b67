/*
 * Builds the English and French messages that report how an operation went: database and settings
 * trouble, apps added or removed, keywords tracked, tables copied, files saved, daily measurement
 * set. Most functions place the caller's values in both wordings and let pick return one.
 * preferencesProblem does more: it turns a PreferencesState into a message or into nothing, and
 * for a file that can't be read it joins a reason from Errors with a remedy chosen from the errno.
 * No state is kept between calls.
 */
#include "QuorvelCore/Strings/Notice.h"

#include <fmt/format.h>

#include <cerrno>
#include <filesystem>

#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Vocabulary/MakerAddresses.h"

namespace quorvel::Strings::Notice {

// The error sits between a colon and a period, so it should not end with a period of its own. The
// menu path to the backups is written out in both languages and has to be changed along with the
// Settings labels.
std::string databaseUnreadable(std::string_view error) {
    return pick(
        fmt::format("The database couldn’t be opened: {}. Nothing is lost: a backup is kept each day "
                    "(Settings › Data › Backups). Quit and open Keldra again once the cause is fixed.",
                    error),
        fmt::format("La base de données n'a pas pu être ouverte : {}. Rien n'est perdu : une sauvegarde est "
                    "gardée chaque jour (Réglages › Données › Sauvegardes). Quitte et rouvre Keldra une fois "
                    "la cause réglée.",
                    error));
}

namespace {

// What mends a preferences file that does not read, by the errno of its read.
std::string preferencesRemedy(const std::filesystem::path& file, int code) {
    // Each return is an instruction without capital or final period, because preferencesProblem
    // places it after "To mend it, " and adds the period. Only the permission case uses this path.
    const std::string path = file.string();
    // EFBIG means the file is too large, so the advice is to shrink it rather than to replace it.
    if (code == EFBIG)
        return pick(
            "take out what made it grow (Keldra’s own settings hold a few kilobytes)",
            "retire ce qui l'a fait grossir (les réglages d'Keldra tiennent en quelques kilo-octets)");
    // This ENOENT arrives with the kind unreadable, not with gone, which has its own message. The
    // wording therefore speaks of what the file leads to, as with a symbolic link whose target is
    // absent.
    if (code == ENOENT)
        return pick("put back the file or the disk it leads to",
                    "remets le fichier ou le disque vers lequel il mène");
    if (code == EACCES || code == EPERM)
        return pick("in a terminal, run chmod 600 " + path, "dans un terminal, lance chmod 600 " + path);
    // Every other errno ends here, for example EISDIR when a directory stands where the file
    // should be.
    return pick("put the file you had there back", "remets le fichier que tu avais là");
}

}  // namespace

// Returns nullopt when there is nothing to report, so the caller can use the result both as the
// test and as the text. The state's error is read only for the kind unreadable; the other messages
// need the file path alone.
std::optional<std::string> preferencesProblem(const Linux::PreferencesState& state) {
    // There is no default label, so a compiler that checks enum switches can point out a Kind
    // added later. Until it gets its own case, a new Kind would fall through to the damaged
    // message below.
    switch (state.kind) {
        case Linux::PreferencesState::Kind::fine:
            return std::nullopt;
        // The braces give the two locals their own scope; without them the jump to the later case
        // labels would cross their initialization and not compile.
        case Linux::PreferencesState::Kind::unreadable: {
            const std::string reason = Errors::preferencesUnreadable(state.file, state.error);
            // Reason and remedy come from the same file and errno, so they describe the same
            // failure. With EFBIG the sentence ends "To mend it, take out what made it grow (…)."
            // Both are passed as arguments, not as part of the format string, so braces in a path
            // are printed as they are.
            const std::string remedy = preferencesRemedy(state.file, state.error);
            return pick(
                fmt::format("Keldra’s settings can’t be read: {}. Until they can, nothing goes to the "
                            "Keldra network, Settings doesn’t show what the file holds and no change "
                            "is kept. To mend it, {}.",
                            reason, remedy),
                fmt::format("Les réglages d'Keldra ne peuvent pas être lus : {}. D'ici là, rien ne part "
                            "vers le réseau Keldra, les Réglages ne montrent pas ce que le fichier "
                            "contient et aucun changement n'est gardé. Pour réparer, {}.",
                            reason, remedy));
        }
        case Linux::PreferencesState::Kind::gone:
            return pick(
                fmt::format("Keldra’s settings file {} is missing, though it was there: nothing goes to "
                            "the Keldra network until it is back or you switch the network on again in "
                            "Settings.",
                            state.file.string()),
                fmt::format("Le fichier de réglages d'Keldra {} est introuvable, alors qu'il était là : "
                            "rien ne part vers le réseau Keldra tant qu'il n'est pas revenu ou que tu "
                            "n'as pas rallumé le réseau dans les Réglages.",
                            state.file.string()));
        // Leaves the switch for the message at the end of the function, which also ensures that
        // every path returns a value.
        case Linux::PreferencesState::Kind::damaged:
            break;
    }
    // The message gives the full path for the damaged file but only the file name for the copy:
    // /home/me/settings.json leads to settings.json.unreadable. The suffix is spelled out in both
    // texts and must match the one the copy is really given.
    const std::string path = state.file.string();
    return pick(
        fmt::format("Keldra’s settings file {} is damaged: nothing goes to the Keldra network. The next "
                    "change starts it anew, keeps a copy beside it as {}.unreadable and keeps the "
                    "network off unless the copy still shows it on.",
                    path, state.file.filename().string()),
        fmt::format("Le fichier de réglages d'Keldra {} est abîmé : rien ne part vers le réseau Keldra. "
                    "Le prochain changement le recommence, en garde une copie à côté sous le nom {}"
                    ".unreadable et laisse le réseau éteint sauf si la copie le montre allumé.",
                    path, state.file.filename().string()));
}

std::string tryAgain() {
    return pick("Try Again", "Réessayer");
}

// The two-hour delay is part of the wording, so a change to the retry schedule has to be made here
// as well.
std::string backgroundFailed() {
    // Made a std::string so that the + signs below can join it to the literals.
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
    return pick(fmt::format("Couldn’t read: {}", error), fmt::format("Lecture impossible : {}", error));
}

std::string noDatabase() {
    return pick("Database unavailable.", "Base de données indisponible.");
}

std::string pasteALink() {
    return pick("Paste an App Store or Google Play link, an App Store ID or a package name.",
                "Colle un lien App Store ou Google Play, un identifiant App Store ou un nom de package.");
}

std::string added(std::string_view name) {
    return pick(fmt::format("Added: {}", name), fmt::format("Ajoutée : {}", name));
}

std::string alreadyHere(std::string_view name) {
    return pick(fmt::format("{} is already tracked.", name), fmt::format("{} est déjà suivie.", name));
}

std::string nowMine(std::string_view name) {
    return pick(fmt::format("{} is now one of your apps.", name),
                fmt::format("{} fait maintenant partie de tes apps.", name));
}

std::string nowCompetitor(std::string_view name) {
    return pick(fmt::format("{} is now a competitor.", name),
                fmt::format("{} est maintenant un concurrent.", name));
}

// States the rule that one app can't be both yours and a competitor; nowMine and nowCompetitor
// announce the two sides of it.
std::string isYours(std::string_view name) {
    return pick(fmt::format("{} is one of your apps: it can’t also be a competitor.", name),
                fmt::format("{} est une de tes apps : elle ne peut pas être aussi un concurrent.", name));
}

// For a follow that succeeded halfway: the app is added but its searches are not set. addFailed
// would be wrong here, since the app is already there and only the second step remains.
std::string halfFollowed(std::string_view name, std::string_view error) {
    return pick(
        fmt::format("{} was added, but its searches couldn’t be set: {}. Press Follow again to finish.", name,
                    error),
        fmt::format("{} a été ajouté, mais ses recherches n'ont pas pu être réglées : {}. Appuie de nouveau "
                    "sur Suivre pour finir.",
                    name, error));
}

// The store is named in the text, so this message fits only a lookup made in the US store.
std::string notFoundInUS(std::string_view reference) {
    return pick(fmt::format("No app “{}” found in the US store.", reference),
                fmt::format("Aucune app « {} » trouvée dans le store américain.", reference));
}

std::string addFailed(std::string_view error) {
    return pick(fmt::format("Couldn’t add it: {}", error), fmt::format("Ajout impossible : {}", error));
}

std::string removeFailed(std::string_view name, std::string_view error) {
    return pick(fmt::format("Couldn’t remove {}: {}", name, error),
                fmt::format("Impossible de retirer {} : {}", name, error));
}

std::string trackNeeds() {
    return pick("A meaning, a country (2 letters) and a word are needed.",
                "Il faut un concept, un pays (2 lettres) et un mot.");
}

std::string unknownCountry(std::string_view code) {
    return pick(fmt::format("Unknown App Store country: “{}”.", code),
                fmt::format("Pays App Store inconnu : « {} ».", code));
}

std::string invalidMeaning() {
    return pick("Invalid meaning.", "Concept invalide.");
}

std::string tracked(std::string_view keyword, std::string_view country) {
    return pick(fmt::format("Tracked: “{}” ({}). First measurement at the next run.", keyword, country),
                fmt::format("Suivi : « {} » ({}). Première mesure au prochain passage.", keyword, country));
}

std::string trackFailed(std::string_view error) {
    return pick(fmt::format("Couldn’t track it: {}", error), fmt::format("Suivi impossible : {}", error));
}

std::string exportFailed(std::string_view error) {
    return pick(fmt::format("Couldn’t export: {}", error), fmt::format("Export impossible : {}", error));
}

std::string copied(int64_t rows) {
    // Only exactly 1 takes the singular; every other count, zero included, goes on to the plural
    // text.
    if (rows == 1)
        return pick("Table copied (1 row): paste it into Excel, Numbers or Google Sheets.",
                    "Tableau copié (1 ligne) : colle-le dans Excel, Numbers ou Google Sheets.");
    // std::to_string adds no thousands separator, so 12500 rows reads "12500 rows" in both
    // languages.
    const std::string n = std::to_string(rows);
    return pick("Table copied (" + n + " rows): paste it into Excel, Numbers or Google Sheets.",
                "Tableau copié (" + n + " lignes) : colle-le dans Excel, Numbers ou Google Sheets.");
}

// The tools named are command-line clipboard programs: wl-clipboard for Wayland, xclip and xsel
// for X11.
std::string notCopied() {
    return pick("Couldn’t copy the table: install wl-clipboard, xclip or xsel.",
                "Impossible de copier le tableau : installe wl-clipboard, xclip ou xsel.");
}

std::string saved(std::string_view file) {
    return pick(fmt::format("Saved: {}", file), fmt::format("Enregistré : {}", file));
}

// Still a success: the file is written, but its earlier access list was not carried over. A write
// that fails belongs to saveFailed.
std::string savedWithoutAccessList(std::string_view file) {
    return pick(fmt::format("Saved: {}, without the access list the file had", file),
                fmt::format("Enregistré : {}, sans la liste d'accès qu'avait le fichier", file));
}

std::string saveFailed(std::string_view error) {
    return pick(fmt::format("Couldn’t save: {}", error),
                fmt::format("Enregistrement impossible : {}", error));
}

std::string dailyAt(std::string_view time) {
    return pick(fmt::format("Daily measurement at {}.", time), fmt::format("Mesure quotidienne à {}.", time));
}

std::string scheduleFailed(std::string_view error) {
    return pick(fmt::format("Couldn’t set it: {}", error), fmt::format("Réglage impossible : {}", error));
}

// Names the daily measurement, so it can stand alone; scheduleFailed says only "it" and needs a
// place where the setting is obvious.
std::string dailyMeasurementNotSet(std::string_view error) {
    return pick(fmt::format("Couldn’t set the daily measurement: {}", error),
                fmt::format("Réglage de la mesure quotidienne impossible : {}", error));
}

std::string noApp() {
    return pick("No app to show: choose one at the top of the sidebar, or add one.",
                "Aucune app à montrer : choisis-en une en haut de la barre latérale, ou ajoutes-en une.");
}

}  // namespace quorvel::Strings::Notice
