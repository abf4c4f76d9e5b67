#include "QuorvelCore/Strings/Notice.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Notice {

std::string databaseUnreadable(std::string_view error) {
    const std::string text(error);
    return pick(
        "The database couldn\u2019t be opened: " + text +
            ". Nothing is lost: a backup is kept each day (Settings \u203a Data \u203a Backups). Quit "
            "and open Keldra again once the cause is fixed.",
        "La base de donn\u00e9es n'a pas pu \u00eatre ouverte : " + text +
            ". Rien n'est perdu : une sauvegarde est gard\u00e9e chaque jour (R\u00e9glages \u203a "
            "Donn\u00e9es \u203a Sauvegardes). Quitte et rouvre Keldra une fois la cause r\u00e9gl\u00e9e.");
}

}  // namespace quorvel::Strings::Notice
