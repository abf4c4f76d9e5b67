/*
 * Words what happens to the data kept on disk: failed backups, raw answers that couldn't be kept
 * or removed, and a one-line summary of what is stored. Functions that take `why` set it in the
 * middle of a sentence and add the full stop themselves, so the reason has to come without one.
 * noRoomForBackup() and backupUnsound() return such fragments, and keeping() uses megabytes() for
 * its sizes.
 */
#include "QuorvelCore/Strings/Health.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Health {

std::string backupFailed(std::string_view why) {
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

// The count changes more than the noun: “its rank” becomes “their ranks”, so there are two full
// sentences. The reason is passed to fmt as an argument, so braces inside it are printed and not
// read as placeholders.
std::string archiveFailed(int64_t count, std::string_view why) {
    const std::string text(why);
    if (count == 1)
        return pick("1 raw answer couldn’t be kept today: " + text +
                        ". Its rank counts as usual, but it can’t be read again after a fix.",
                    "1 réponse brute n'a pas pu être gardée aujourd'hui : " + text +
                        ". Sa position compte normalement, mais elle ne pourra pas être relue après une "
                        "correction.");
    return pick(fmt::format("{} raw answers couldn’t be kept today: {}. Their ranks count as usual, but "
                            "they can’t be read again after a fix.",
                            count, text),
                fmt::format("{} réponses brutes n'ont pas pu être gardées aujourd'hui : {}. Leurs positions "
                            "comptent normalement, mais elles ne pourront pas être relues après une "
                            "correction.",
                            count, text));
}

// The 2 hours are fixed wording and have to follow the actual retry interval if that changes.
std::string failureNote(std::string_view why) {
    const std::string text(why);
    return pick("Measuring failed: " + text + ". Keldra tries again within 2 hours.",
                "La mesure a échoué : " + text + ". Keldra réessaie d'ici 2 heures.");
}

// Lower case and without a full stop, to fit after the colon in backupFailed(). Both figures are
// already in megabytes and are written without digit grouping, unlike those of megabytes().
std::string noRoomForBackup(int64_t neededMB, int64_t availableMB) {
    const std::string needed = std::to_string(neededMB);
    const std::string available = std::to_string(availableMB);
    return pick("not enough room on the disk for a copy of the database (" + needed + " MB needed, " +
                    available + " MB left)",
                "pas assez de place sur le disque pour une copie de la base de donn\u00e9es (" + needed +
                    " Mo n\u00e9cessaires, " + available + " Mo libres)");
}

std::string backupUnsound() {
    return pick("the copy didn\u2019t pass SQLite\u2019s check",
                "la copie n'a pas pass\u00e9 la v\u00e9rification de SQLite");
}

// Counts decimal megabytes, 1,000,000 bytes each, and the integer division drops the remainder:
// 52,900,000 bytes give 52 MB, and anything from 0 to 999,999 bytes gives 0 MB.
std::string megabytes(int64_t bytes) {
    const std::string figure = grouped(bytes / 1'000'000);
    return pick(figure + " MB", figure + " Mo");
}

// `lastBackup` decides whether there is a backup to describe; when it is empty, `backups` and
// `backupBytes` are ignored. The two halves are chosen independently, so either can say “none yet”
// while the other shows figures.
std::string keeping(const std::optional<Day>& lastBackup, int64_t backups, int64_t backupBytes,
                    int64_t archiveDays, int64_t archiveBytes) {
    std::string copies;
    if (!lastBackup) {
        copies = pick("Backups: none yet", "Sauvegardes : aucune pour l'instant");
    } else {
        // Reading *lastBackup is valid just in this branch, where the optional is known to hold a
        // day.
        const std::string date = format(*lastBackup, "d MMMM");
        const std::string size = megabytes(backupBytes);
        const std::string count = std::to_string(backups);
        if (backups == 1) {
            copies = pick("Backups: last on " + date + ", 1 kept (" + size + ")",
                          "Sauvegardes : la derni\u00e8re le " + date + ", 1 gard\u00e9e (" + size + ")");
        } else {
            copies = pick(
                "Backups: last on " + date + ", " + count + " kept (" + size + ")",
                "Sauvegardes : la derni\u00e8re le " + date + ", " + count + " gard\u00e9es (" + size + ")");
        }
    }

    std::string raw;
    // The size is worked out before the count is tested and goes unused when there are no days.
    // The `size` of the backups ended with its own block, so the two don't clash.
    const std::string size = megabytes(archiveBytes);
    if (archiveDays <= 0) {
        raw = pick("Raw answers: none yet", "R\u00e9ponses brutes : aucune pour l'instant");
    } else if (archiveDays == 1) {
        raw = pick("Raw answers: 1 day, " + size, "R\u00e9ponses brutes : 1 jour, " + size);
    } else {
        const std::string days = std::to_string(archiveDays);
        raw = pick("Raw answers: " + days + " days, " + size,
                   "R\u00e9ponses brutes : " + days + " jours, " + size);
    }
    // With 12 archived days of 8,100,000 bytes and no backup, the line reads “Backups: none yet ·
    // Raw answers: 12 days, 8 MB”.
    return copies + " \u00b7 " + raw;
}

}  // namespace quorvel::Strings::Health
