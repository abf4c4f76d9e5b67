/*
 * Stores the KELDRA_VERSION macro in one shared constant, which userAgent() formats anew each
 * call.
 */
#include "QuorvelCore/Base/Version.h"

#include <fmt/format.h>

namespace quorvel::Quorvel {

const char* const version = KELDRA_VERSION;

std::string userAgent() {
    return fmt::format("Keldra/{} (release)", version);
}

}  // namespace quorvel::Quorvel
