/*
 * Turns error codes, run phases, alert kinds and failing sources into sentences that say what went
 * wrong and what still works. Some functions return whole sentences; lockFailed(),
 * stoppedBeforeTheEnd(), diskAlmostFull() and tookTooLong() return fragments without a full stop,
 * which fit where others insert a reason after a colon or in brackets. alertDetail() is the one
 * that may return nothing. The rest always give a text, with a fallback for values their switch
 * doesn't single out.
 */
#include "QuorvelCore/Strings/Health.h"

#include <fmt/format.h>

#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Records/Measurement/SideSource.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/Today.h"

namespace quorvel::Strings::Health {

// `code` is an errno value. The causes a user can act on have their own wording; the others keep
// the number so that it can be looked up.
std::string lockFailed(int32_t code) {
    switch (code) {
        // Both codes mean that permission is missing, so they share one text.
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
        // An unlisted code such as 35 gives “Keldra couldn’t lock its data folder (error 35)”.
        default:
            return pick(
                fmt::format("Keldra couldn’t lock its data folder (error {})", code),
                fmt::format("Keldra n'a pas pu verrouiller son dossier de données (erreur {})", code));
    }
}

// Has no cause to report, unlike phaseFailed(): it states just that the run ended early.
std::string stoppedBeforeTheEnd() {
    return pick("the last run stopped before it finished", "la dernière mesure s'est arrêtée avant la fin");
}

// A failed phase doesn't mean a failed day, so the sentences for closing, listings and checks add
// what goes on regardless. `why` is followed by a full stop from the sentence itself and must not
// bring its own.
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
        // The one phase whose failure affects the ranks already measured: they exist but stay
        // unchecked until a later run.
        case RunPhase::checks:
            return pick("Today’s checks couldn’t run: " + text +
                            ". Ranks are measured but unchecked until the next run.",
                        "Les contrôles du jour n'ont pas pu tourner : " + text +
                            ". Les positions sont mesurées mais pas contrôlées jusqu'à la prochaine mesure.");
        case RunPhase::names:
            return pick("The names in today’s top 10 couldn’t be saved: " + text + ".",
                        "Les noms du top 10 du jour n'ont pas pu être enregistrés : " + text + ".");
    }
    // Reached just for a value outside the four phases. The bare reason is returned, so the cause
    // isn't lost. With no default in the switch, a compiler can warn when a new phase has no
    // sentence.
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

// Differs from notificationsOff(): permission hasn't been given yet, so the user is asked to allow
// it once and isn't sent to the system settings.
std::string notificationsNotAsked() {
    return pick(
        "Keldra’s daily measurement can’t notify you yet: allow its notifications once.",
        "La mesure quotidienne d'Keldra ne peut pas encore te prévenir : autorise ses notifications une "
        "fois.");
}

// An empty result means there is no second line to show, either because there is no alert or
// because its kind has nothing to add.
std::optional<std::string> alertDetail(const std::optional<Alert>& alert) {
    if (!alert)
        return std::nullopt;
    switch (alert->kind) {
        case AlertKind::formatChanged:
        case AlertKind::hostBlocked: {
            // A view and not a copy: it points into the alert, which the caller's optional keeps
            // alive during the call.
            const std::string_view subject = alert->subject;
            // The ending marks an alert about reading listings. The length is compared first
            // because the sizes are unsigned: for a subject of 5 characters, 5 - 8 would wrap to a
            // huge position and substr would throw. For one of 20 characters, the last 8, from
            // position 12, are compared.
            constexpr std::string_view listing = "/listing";
            if (subject.size() >= listing.size() &&
                subject.substr(subject.size() - listing.size()) == listing)
                return Today::listingReadWaits();
            // The App Store's web pages serve the cross-check of the ranks.
            if (subject == StoreHosts::appStoreWeb)
                return pick("Ranks are measured as usual, without the cross-check, until tomorrow.",
                            "Les positions sont mesurées normalement, sans le recoupement, jusqu'à demain.");
            // For other hosts there is no promise to make about the ranks, so no reassurance is
            // given.
            return std::nullopt;
        }
        case AlertKind::measuringFailed:
            return pick("The day’s ranks are still measured; this part is tried again at the next run.",
                        "Les positions du jour sont quand même mesurées ; cette partie est réessayée à la "
                        "prochaine mesure.");
        // sourceFailing and sourceStopped differ in when the source is tried again: at every run
        // here, not before tomorrow for the other. Swapping the texts would promise the wrong
        // moment.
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
        // These kinds are listed one by one instead of under a default, so that a compiler can
        // point out a new kind that nobody has decided on.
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
    // Covers a value outside the enumeration; the kinds listed above have all returned by now.
    return std::nullopt;
}

// Expects megabytes, not bytes, and does no conversion.
std::string diskAlmostFull(int64_t megabytes) {
    const std::string count = std::to_string(megabytes);
    return pick("only " + count + " MB left on the disk", "il ne reste que " + count + " Mo sur le disque");
}

// The wording is plural throughout, so `days` is meant to be two or more. The count is inserted as
// it is, and the decision that a source has failed for long enough lies with the caller.
std::string sourceFailing(SideSource source, int64_t days) {
    const std::string count = std::to_string(days);
    switch (source) {
        case SideSource::listingsAppStore:
            return pick("The App Store\u2019s listings haven\u2019t been read for " + count +
                            " days: changes to listings go unseen; ranks are measured as usual.",
                        "Les fiches de l'App Store ne sont plus lues depuis " + count +
                            " jours : leurs changements passent inaper\u00e7us, les positions sont "
                            "mesur\u00e9es normalement.");
        case SideSource::listingsGooglePlay:
            return pick("Google Play\u2019s listings haven\u2019t been read for " + count +
                            " days: changes to listings go unseen; ranks are measured as usual.",
                        "Les fiches de Google Play ne sont plus lues depuis " + count +
                            " jours : leurs changements passent inaper\u00e7us, les positions sont "
                            "mesur\u00e9es normalement.");
        // Leaves the switch for the sentence below, which thereby also serves as the fallback. A
        // new source without a case of its own would be reported as the website search.
        case SideSource::crossCheck:
            break;
    }
    return pick("Apple\u2019s website search hasn\u2019t answered for " + count +
                    " days: the App Store\u2019s ranks aren\u2019t cross-checked; they are measured "
                    "as usual.",
                "La recherche du site d'Apple ne r\u00e9pond plus depuis " + count +
                    " jours : les positions de l'App Store ne sont pas recoup\u00e9es, elles sont "
                    "mesur\u00e9es normalement.");
}

// For a day on which the failure of the run explains the whole count. When it explains just a
// part, measuresFailedPartlyRun() gives both numbers. `why` stands in brackets, so it needs
// neither a capital nor a full stop.
std::string measuresFailedRun(int64_t count, const Day& day, std::string_view why) {
    const std::string date = format(day, "d MMMM");
    const std::string reason(why);
    if (count == 1)
        return pick("1 measurement failed on " + date + ": measuring failed on this PC (" + reason + ").",
                    "1 mesure a échoué le " + date + " : la mesure a échoué sur ce PC (" + reason + ").");
    const std::string n = fmt::format("{}", count);
    return pick(n + " measurements failed on " + date + ": measuring failed on this PC (" + reason + ").",
                n + " mesures ont échoué le " + date + " : la mesure a échoué sur ce PC (" + reason + ").");
}

// `ofThem` is the share of `count` caused by the failed run, so it shouldn't exceed it: 5 and 2
// give “5 measurements failed on …; 2 of them because measuring failed on this PC”. Both numbers
// use plural wording.
std::string measuresFailedPartlyRun(int64_t count, int64_t ofThem, const Day& day, std::string_view why) {
    const std::string date = format(day, "d MMMM");
    const std::string reason(why);
    const std::string n = fmt::format("{}", count);
    const std::string of = fmt::format("{}", ofThem);
    return pick(n + " measurements failed on " + date + "; " + of +
                    " of them because measuring failed on this PC (" + reason + ").",
                n + " mesures ont échoué le " + date + ", dont " + of +
                    " parce que la mesure a échoué sur ce PC (" + reason + ").");
}

// A compact form with middle dots instead of sentences. fmt accepts a string_view directly, so no
// copy of the reason is needed here, unlike in the functions that join with +.
std::string sealRunFailed(std::string_view why) {
    return pick(fmt::format("Measuring failed · {} · tried again at the next run", why),
                fmt::format("Mesure en échec · {} · nouvel essai à la prochaine mesure", why));
}

// The 3 hours are part of the wording and not read from a setting, so a different time limit needs
// a new text in both languages.
std::string tookTooLong() {
    return pick("the background measurement ran for more than 3 hours and was stopped",
                "la mesure quotidienne a tourné plus de 3 heures et a été arrêtée");
}

}  // namespace quorvel::Strings::Health
