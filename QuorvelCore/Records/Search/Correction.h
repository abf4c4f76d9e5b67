#pragma once
// A keyword that the store corrects into another term when it is searched.
#include <string>
#include <vector>

namespace quorvel {

struct Correction {
    std::string typed{};                   // the keyword as the user tracks it
    std::string corrected{};               // the term the store searched instead
    std::vector<std::string> countries{};  // country codes where the store corrected it
    bool ongoing = false;                  // the store still corrects it

    bool operator==(const Correction&) const = default;
};

}  // namespace quorvel
