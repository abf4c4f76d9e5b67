#pragma once
// A keyword export read and surveyed, waiting for the user to confirm its import.
#include <string>

#include "QuorvelCore/Search/AstroImport.h"

namespace quorvel {

struct AstroPreview {
    std::string file;             // the file's name as shown
    AstroImport::Export export_;  // "export" is a C++ keyword
    AstroImport::Plan plan;
    bool operator==(const AstroPreview&) const = default;
};

}  // namespace quorvel
