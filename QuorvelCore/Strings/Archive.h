#pragma once
// The short text of a raw answer the archive could not keep, as the agent's daily notice shows it.
#include <exception>
#include <string>

namespace quorvel::Strings::Archive {

// A file-system failure (FileError) is shown by the file layer's own description; any other failure
// (compression, no memory) as "an unexpected error" / "une erreur inattendue".
std::string failure(const std::exception& error);

}  // namespace quorvel::Strings::Archive
