#include "QuorvelCore/Strings/WindowsPort.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::WindowsPort {

std::string notYet() {
    return pick("This page comes to Windows in the next version.",
                "Cette page arrive sur Windows dans la prochaine version.");
}

}  // namespace quorvel::Strings::WindowsPort
