#include "QuorvelCore/Strings/Ideas.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Ideas {

std::string country() {
    return pick("Country", "Pays");
}

std::string track() {
    return pick("Track", "Suivre");
}

}  // namespace quorvel::Strings::Ideas
