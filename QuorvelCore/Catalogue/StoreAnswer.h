#pragma once
// One store's answer to an app search by name: the apps it listed first, in its order, with the term
// it searched instead when it corrected the typed one; or no usable answer at all, which says whether
// the computer was offline.
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "QuorvelCore/Competitors/FoundApp.h"

namespace quorvel {

class StoreAnswer {
  public:
    // May list no app: the store answered without a named app.
    struct Found {
        std::vector<FoundApp> apps{};
        std::optional<std::string> correctedTo{};
        bool operator==(const Found&) const = default;
    };
    // The search failed, or the computer was offline (`offline`).
    struct NoAnswer {
        bool offline = false;
        bool operator==(const NoAnswer&) const = default;
    };

    using Case = std::variant<Found, NoAnswer>;

    static StoreAnswer found(std::vector<FoundApp> apps,
                             std::optional<std::string> correctedTo = std::nullopt) {
        return StoreAnswer(Found{std::move(apps), std::move(correctedTo)});
    }
    static StoreAnswer noAnswer(bool offline = false) { return StoreAnswer(NoAnswer{offline}); }

    const Case& value() const { return case_; }
    template <typename C>
    const C* get() const {
        return std::get_if<C>(&case_);
    }
    bool isNoAnswer() const { return std::holds_alternative<NoAnswer>(case_); }
    // No answer because the computer was offline.
    bool isOffline() const {
        const NoAnswer* none = get<NoAnswer>();
        return none && none->offline;
    }

    bool operator==(const StoreAnswer&) const = default;

  private:
    explicit StoreAnswer(Case value) : case_(std::move(value)) {}

    Case case_;
};

}  // namespace quorvel
