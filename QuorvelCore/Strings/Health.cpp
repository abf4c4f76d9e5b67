#include "QuorvelCore/Strings/Health.h"

#include <fmt/format.h>

#include "QuorvelCore/Alerts/Alert.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/Today.h"
#include "QuorvelCore/Vocabulary/StoreHosts.h"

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

std::string notificationsOff() {
    return pick(
        "Notifications are off for Keldra’s daily measurement: its alerts only show here. Turn them on in "
        "System "
        "Settings › Notifications › Keldra.",
        "Les notifications de la mesure quotidienne d'Keldra sont coupées : ses alertes ne s'affichent "
        "qu'ici. "
        "Active-les dans Réglages Système › Notifications › Keldra.");
}

std::string notificationsNotAsked() {
    return pick(
        "Keldra’s daily measurement can’t notify you yet: allow its notifications once.",
        "La mesure quotidienne d'Keldra ne peut pas encore te prévenir : autorise ses notifications une "
        "fois.");
}

std::optional<std::string> alertDetail(const std::optional<Alert>& alert) {
    if (!alert)
        return std::nullopt;
    switch (alert->kind) {
        case AlertKind::formatChanged:
        case AlertKind::hostBlocked: {
            const std::string_view subject = alert->subject;
            constexpr std::string_view listing = "/listing";
            if (subject.size() >= listing.size() &&
                subject.substr(subject.size() - listing.size()) == listing)
                return Today::listingReadWaits();
            // The App Store's web pages serve the cross-check of the ranks.
            if (subject == StoreHosts::appStoreWeb)
                return pick("Ranks are measured as usual, without the cross-check, until tomorrow.",
                            "Les positions sont mesurées normalement, sans le recoupement, jusqu'à demain.");
            return std::nullopt;
        }
        case AlertKind::measuringFailed:
            return pick("The day’s ranks are still measured; this part is tried again at the next run.",
                        "Les positions du jour sont quand même mesurées ; cette partie est réessayée à la "
                        "prochaine mesure.");
        case AlertKind::sourceFailing:
            return pick(
                "Ranks are measured as usual; this source is tried again at every run.",
                "Les positions sont mesurées normalement ; cette source est réessayée à chaque mesure.");
        case AlertKind::sourceStopped:
            return pick("Ranks are measured as usual; this source is tried again tomorrow.",
                        "Les positions sont mesurées normalement ; cette source est réessayée demain.");
        case AlertKind::dataNotKept:
            return pick("The measurements themselves are kept as usual.",
                        "Les mesures elles-mêmes sont gardées normalement.");
        case AlertKind::measureFailed:
        case AlertKind::canaryFailed:
        case AlertKind::bigMove:
        case AlertKind::overtaken:
        case AlertKind::brandCorrected:
        case AlertKind::appNotFound:
        case AlertKind::daysMissing:
        case AlertKind::competitorChanged:
        case AlertKind::anotherAppOnName:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace quorvel::Strings::Health
