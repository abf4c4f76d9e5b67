#pragma once
// The user's note and tags on one keyword concept, shared by its phrases in every country.
#include <string>
#include <vector>

namespace quorvel {

struct KeywordNote {
    std::string note{};
    std::vector<std::string> tags{};

    // The note is not blank once trimmed of white space and line breaks.
    bool hasNote() const;

    bool operator==(const KeywordNote&) const = default;
};

}  // namespace quorvel
