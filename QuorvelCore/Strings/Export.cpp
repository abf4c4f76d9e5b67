#include "QuorvelCore/Strings/Export.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Export {

std::string day() {
    return pick("Day", "Jour");
}

}  // namespace quorvel::Strings::Export
