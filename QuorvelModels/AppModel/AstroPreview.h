#pragma once
// A keyword export read and surveyed, waiting for the user to confirm its import.
#include <memory>
#include <string>

#include "QuorvelCore/Search/AstroImport.h"

namespace quorvel {

struct AstroPreview {
    std::string file;  // the file's name as shown
    // Shared with the import that confirms it rather than copied. "export" is a C++ keyword.
    std::shared_ptr<const AstroImport::Export> export_;
    AstroImport::Plan plan;
    bool operator==(const AstroPreview& other) const {
        return file == other.file && plan == other.plan &&
               (export_ == other.export_ || (export_ && other.export_ && *export_ == *other.export_));
    }
};

}  // namespace quorvel
