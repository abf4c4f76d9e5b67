/*
 * Wraps a text in curly quotes or guillemets, as the interface language asks.
 */
#include "QuorvelCore/Strings/Quoted.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings {

std::string quoted(std::string_view text) {
    const std::string s(text);
    return pick("\u201C" + s + "\u201D", "\u00AB " + s + " \u00BB");
}

}  // namespace quorvel::Strings
