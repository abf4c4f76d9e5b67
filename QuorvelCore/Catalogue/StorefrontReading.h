#pragma once
// What one App Store storefront says of the user's app during the first run: its ratings count,
// listing languages and description there; that it does not carry the app; that it gave no readable
// answer this time; or that reading must stop (the store blocked the host, or the computer is offline).
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace quorvel {

class StorefrontReading {
  public:
    struct Found {
        int64_t ratings = 0;                   // 0 when the record gives none
        std::vector<std::string> languages{};  // as the lookup record lists them
        std::string about{};                   // the description
        bool operator==(const Found&) const = default;
    };
    struct NotThere {
        bool operator==(const NotThere&) const = default;
    };
    struct Unanswered {
        bool operator==(const Unanswered&) const = default;
    };
    struct Stop {
        bool operator==(const Stop&) const = default;
    };

    using Case = std::variant<Found, NotThere, Unanswered, Stop>;

    static StorefrontReading found(int64_t ratings, std::vector<std::string> languages, std::string about) {
        return StorefrontReading(Found{ratings, std::move(languages), std::move(about)});
    }
    static StorefrontReading notThere() { return StorefrontReading(NotThere{}); }
    static StorefrontReading unanswered() { return StorefrontReading(Unanswered{}); }
    static StorefrontReading stop() { return StorefrontReading(Stop{}); }

    const Case& value() const { return case_; }
    template <typename C>
    const C* get() const {
        return std::get_if<C>(&case_);
    }
    bool isStop() const { return std::holds_alternative<Stop>(case_); }

    bool operator==(const StorefrontReading&) const = default;

  private:
    explicit StorefrontReading(Case value) : case_(std::move(value)) {}

    Case case_;
};

}  // namespace quorvel
