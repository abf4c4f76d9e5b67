/*
 * Builds the alert and notice texts for the backup, the raw archive and a failed measurement, each
 * as an English and French pair handed to pick. The error's text lands in the middle of a sentence
 * that adds its own full stop, so it reads best as a fragment without closing punctuation.
 */
#include "QuorvelCore/Strings/HealthKeep.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Health {

std::string backupFailed(std::string_view why) {
    // Before C++26 a string_view can't be joined to a string with +, hence the copy.
    const std::string text(why);
    return pick("Today’s backup of the database couldn’t be made: " + text +
                    ". Keldra tries again at its next run; the backups already made are kept.",
                "La sauvegarde du jour n'a pas pu être faite : " + text +
                    ". Keldra réessaie à sa prochaine mesure ; les sauvegardes déjà faites sont gardées.");
}

std::string archiveNotPruned(std::string_view why) {
    const std::string text(why);
    return pick("Old raw answers couldn’t be removed: " + text + ". Keldra tries again at its next run.",
                "Les anciennes réponses brutes n'ont pas pu être supprimées : " + text +
                    ". Keldra réessaie à sa prochaine mesure.");
}

std::string archiveFailed(int64_t count, std::string_view why) {
    const std::string text(why);
    // One answer needs its own sentence, since the words after the reason change too: "Its rank
    // counts" against "Their ranks count".
    if (count == 1)
        return pick("1 raw answer couldn’t be kept today: " + text +
                        ". Its rank counts as usual, but it can’t be read again after a fix.",
                    "1 réponse brute n'a pas pu être gardée aujourd'hui : " + text +
                        ". Sa position compte normalement, mais elle ne pourra pas être relue après une "
                        "correction.");
    // The reason is an argument, not part of the format string, so braces inside an error text are
    // printed as they stand.
    return pick(fmt::format("{} raw answers couldn’t be kept today: {}. Their ranks count as usual, but "
                            "they can’t be read again after a fix.",
                            count, text),
                fmt::format("{} réponses brutes n'ont pas pu être gardées aujourd'hui : {}. Leurs positions "
                            "comptent normalement, mais elles ne pourront pas être relues après une "
                            "correction.",
                            count, text));
}

std::string failureNote(std::string_view why) {
    const std::string text(why);
    return pick("Measuring failed: " + text + ". Keldra tries again within 2 hours.",
                "La mesure a échoué : " + text + ". Keldra réessaie d'ici 2 heures.");
}

}  // namespace quorvel::Strings::Health
