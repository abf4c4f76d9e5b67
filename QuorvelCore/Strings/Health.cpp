#include "QuorvelCore/Strings/Health.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Health {

std::string lockFailed(int32_t code) {
    switch (code) {
        case 1:   // EPERM
        case 13:  // EACCES
            return pick("Keldra isn’t allowed to write in its data folder",
                        "Keldra n'a pas le droit d'écrire dans son dossier de données");
        case 2:  // ENOENT
            return pick("Keldra’s data folder is missing", "le dossier de données d'Keldra est introuvable");
        case 28:  // ENOSPC
            return pick("the disk is full", "le disque est plein");
        case 30:  // EROFS
            return pick("the disk is read-only", "le disque est en lecture seule");
        default:
            return pick(
                fmt::format("Keldra couldn’t lock its data folder (error {})", code),
                fmt::format("Keldra n'a pas pu verrouiller son dossier de données (erreur {})", code));
    }
}

std::string stoppedBeforeTheEnd() {
    return pick("the last run stopped before it finished", "la dernière mesure s'est arrêtée avant la fin");
}

std::string phaseFailed(RunPhase phase, std::string_view why) {
    const std::string text(why);
    switch (phase) {
        case RunPhase::closing:
            return pick("The results of past days couldn’t be written: " + text +
                            ". Today’s measuring goes on; Keldra tries again at its next run.",
                        "Les résultats des jours passés n'ont pas pu être écrits : " + text +
                            ". La mesure du jour continue ; Keldra réessaie à sa prochaine mesure.");
        case RunPhase::listings:
            return pick("Listings couldn’t be read today: " + text + ". Ranks are measured as usual.",
                        "Les fiches n'ont pas pu être lues aujourd'hui : " + text +
                            ". Les positions sont mesurées normalement.");
        case RunPhase::checks:
            return pick("Today’s checks couldn’t run: " + text +
                            ". Ranks are measured but unchecked until the next run.",
                        "Les contrôles du jour n'ont pas pu tourner : " + text +
                            ". Les positions sont mesurées mais pas contrôlées jusqu'à la prochaine mesure.");
        case RunPhase::names:
            return pick("The names in today’s top 10 couldn’t be saved: " + text + ".",
                        "Les noms du top 10 du jour n'ont pas pu être enregistrés : " + text + ".");
    }
    return text;
}

}  // namespace quorvel::Strings::Health
