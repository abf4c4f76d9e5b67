/*
 * Words the failures of the backup service as fragments, without capital or full stop, so that
 * they fit inside another sentence. failure() chooses by kind, while tokenNotice() is a full
 * sentence that stands alone.
 */
#include "QuorvelCore/Strings/Backup.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Backup {

std::string failure(const BackupFailure& failure) {
    switch (failure.kind) {
        case BackupFailure::Kind::refused:
            // The only kind that uses the status: 503 gives "the backup service refused (status
            // 503)".
            return pick(fmt::format("the backup service refused (status {})", failure.status),
                        fmt::format("le service de sauvegarde a refusé (statut {})", failure.status));
        case BackupFailure::Kind::noToken:
            return pick("no access to the backup service", "pas d'accès au service de sauvegarde");
        case BackupFailure::Kind::unreadableToken:
            return pick("the backup service’s stored token can’t be read, so the service isn’t used",
                        "le jeton enregistré du service de sauvegarde est illisible : le service n'est pas "
                        "utilisé");
        case BackupFailure::Kind::unreadable:
            return pick("the backup service’s answer couldn’t be read",
                        "la réponse du service de sauvegarde n'a pas pu être lue");
    }
    // A kind without a case gets the general text of Errors, so the result is never empty.
    return Errors::unexpected();
}

// Tells the consequence of the unreadableToken failure, missed days not being taken back, rather
// than the failure itself.
std::string tokenNotice() {
    return pick(
        "The backup service’s stored token can’t be read, so missed days aren’t taken back from the "
        "service.",
        "Le jeton enregistré du service de sauvegarde est illisible : les jours manqués ne sont pas "
        "repris du service.");
}

}  // namespace quorvel::Strings::Backup
