/*
 * Words the refusal of a file twice: a fixed description, built before the path is moved into
 * file_, and a text from Strings.
 */
#include "QuorvelCore/Database/ForeignDatabaseError.h"

#include "QuorvelCore/Strings/Errors.h"

namespace quorvel {

ForeignDatabaseError::ForeignDatabaseError(std::filesystem::path file)
    : DescribedError("the database file " + file.string() + " holds another program's tables"),
      file_(std::move(file)) {}

std::string ForeignDatabaseError::plainText() const {
    return Strings::Errors::foreignDatabase(file_);
}

}  // namespace quorvel
