#include "QuorvelCore/Strings/Measuring.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Measuring {

std::string offlineReason() {
    return pick("the computer was offline each time it tried",
                "l'ordinateur était hors ligne à chaque essai");
}

std::string stoppedNote(const std::optional<Day>& since, std::string_view why) {
    const std::string text(why);
    if (!since)
        return pick("Nothing measured yet: " + text + ". Keldra tries again every 2 hours.",
                    "Rien n'a encore été mesuré : " + text + ". Keldra réessaie toutes les 2 heures.");
    const std::string day = format(*since, "d MMMM");
    return pick(
        "Nothing measured since " + day + ": " + text + ". Keldra tries again every 2 hours.",
        "Rien n'a été mesuré depuis le " + day + " : " + text + ". Keldra réessaie toutes les 2 heures.");
}

}  // namespace quorvel::Strings::Measuring
