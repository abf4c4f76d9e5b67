#include "QuorvelCore/Strings/Backup.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/Errors.h"

namespace quorvel::Strings::Backup {

std::string failure(const BackupClient::Failure& failure) {
    switch (failure.kind()) {
        case BackupClient::Failure::Kind::refused:
            return pick(fmt::format("the backup service refused (status {})", failure.status()),
                        fmt::format("le service de sauvegarde a refusé (statut {})", failure.status()));
        case BackupClient::Failure::Kind::noToken:
            return pick("no access to the backup service", "pas d'accès au service de sauvegarde");
        case BackupClient::Failure::Kind::unreadable:
            return pick("the backup service’s answer couldn’t be read",
                        "la réponse du service de sauvegarde n'a pas pu être lue");
    }
    return Errors::unexpected();
}

}  // namespace quorvel::Strings::Backup
