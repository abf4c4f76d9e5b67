/*
 * Gives one fixed text, so the detail stays out of it.
 */
#include "QuorvelCore/Database/StorageError.h"

#include "QuorvelCore/Strings/Errors.h"

namespace quorvel {

std::string StorageError::plainText() const {
    return Strings::Errors::damagedDatabase();
}

}  // namespace quorvel
