/*
 * Turns an exception into a short text; the pointer form of dynamic_cast yields null, not a throw,
 * when the error is no FileError.
 */
#include "QuorvelCore/Strings/Archive.h"

#include "QuorvelCore/Files.h"
#include "QuorvelCore/Strings.h"

namespace quorvel::Strings::Archive {

std::string failure(const std::exception& error) {
    if (dynamic_cast<const FileError*>(&error) != nullptr) {
        return error.what();
    }
    return pick("an unexpected error", "une erreur inattendue");
}

}  // namespace quorvel::Strings::Archive
