#include "QuorvelCore/Base/Version.h"

#include <fmt/format.h>

namespace quorvel::Quorvel {

std::string userAgent() { return fmt::format("Keldra/{} (release)", version); }

}  // namespace quorvel::Quorvel
