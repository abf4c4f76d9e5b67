/*
 * Holds the notice of a page still to come, its English and French wording handed to pick().
 */
#include "QuorvelCore/Strings/WindowsPort.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::WindowsPort {

std::string notYet() {
    return pick("This page comes to Linux in the next version.",
                "Cette page arrive sur Linux dans la prochaine version.");
}

}  // namespace quorvel::Strings::WindowsPort
