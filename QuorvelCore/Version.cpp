/*
 * Builds the user agent text; starting from a std::string makes each + a concatenation.
 */
#include "QuorvelCore/Version.h"

namespace quorvel::Quorvel {

std::string userAgent() { return std::string("Keldra/") + version + " (release)"; }

}  // namespace quorvel::Quorvel
