#pragma once
// Texts of importing keyword notes and tags from another tool's export.
#include <cstdint>
#include <string>

namespace quorvel::Strings::Import {

std::string notes(int64_t n);
std::string tagged(int64_t n);
std::string onlyNotes();
std::string importNotes();
std::string notesAdded();

}  // namespace quorvel::Strings::Import
