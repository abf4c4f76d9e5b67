/*
 * Words the watchdog's stop in both languages; the 3 hours are plain text, not read from the
 * watchdog's limit.
 */
#include "QuorvelCore/Strings/AgentProgram.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Health {

std::string tookTooLong() {
    return pick("the background measurement ran for more than 3 hours and was stopped",
                "la mesure quotidienne a tourné plus de 3 heures et a été arrêtée");
}

}  // namespace quorvel::Strings::Health
