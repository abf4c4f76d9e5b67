#pragma once
// The local-words sheet's model, held by the application model while the sheet is open.
#include <cstdint>
#include <optional>
#include <set>

namespace quorvel {

class LocalWordsModel {
  public:
    explicit LocalWordsModel(std::optional<std::set<int64_t>> scope) : scope(std::move(scope)) {}

    // The apps the sheet was opened for: the shown product's then.
    const std::optional<std::set<int64_t>> scope;
};

}  // namespace quorvel
