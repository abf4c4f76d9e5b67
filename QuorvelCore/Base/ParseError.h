#pragma once
// What every reader of an outside answer throws when it cannot read the answer at all: a store
// search, a lookup, a product page, a chart, an autocomplete list, a developer catalogue.
//
// The case and its values are the error's meaning; what() is a developer-facing description only.
// The text shown to users comes from Strings::Errors::parse.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "QuorvelCore/Base/Error.h"

namespace quorvel {

class ParseError : public Error {
  public:
    // A part the answer must have is not there ("root", "pageData", "storefront").
    struct Missing {
        std::string part{};
        bool operator==(const Missing&) const = default;
    };
    // The answer is there but cannot be read as expected ("not JSON", "result without id").
    struct Malformed {
        std::string problem{};
        bool operator==(const Malformed&) const = default;
    };
    // The answer is for another search term than the one asked.
    struct TermMismatch {
        std::string expected{};
        std::string got{};
        bool operator==(const TermMismatch&) const = default;
    };
    // The answer is for another storefront than the market's.
    struct StorefrontMismatch {
        std::string expected{};
        std::string got{};
        bool operator==(const StorefrontMismatch&) const = default;
    };
    // The store answered that it failed, with this code.
    struct ServerError {
        int64_t code = 0;
        bool operator==(const ServerError&) const = default;
    };

    using Case = std::variant<Missing, Malformed, TermMismatch, StorefrontMismatch, ServerError>;

    static ParseError missing(std::string part) { return ParseError(Missing{std::move(part)}); }
    static ParseError malformed(std::string problem) { return ParseError(Malformed{std::move(problem)}); }
    static ParseError termMismatch(std::string expected, std::string got) {
        return ParseError(TermMismatch{std::move(expected), std::move(got)});
    }
    static ParseError storefrontMismatch(std::string expected, std::string got) {
        return ParseError(StorefrontMismatch{std::move(expected), std::move(got)});
    }
    static ParseError serverError(int64_t code) { return ParseError(ServerError{code}); }

    const Case& value() const { return case_; }
    // The case's values when the error is of case C, else null: `if (auto m = e.get<Missing>())`.
    template <typename C>
    const C* get() const {
        return std::get_if<C>(&case_);
    }

    // The case and its values; the description takes no part (it follows from them).
    bool operator==(const ParseError& other) const { return case_ == other.case_; }

  private:
    explicit ParseError(Case value) : Error(describe(value)), case_(std::move(value)) {}

    static std::string describe(const Case& value) {
        struct Describe {
            std::string operator()(const Missing& c) const { return "missing " + c.part; }
            std::string operator()(const Malformed& c) const { return "malformed: " + c.problem; }
            std::string operator()(const TermMismatch& c) const {
                return "term mismatch: expected \"" + c.expected + "\", got \"" + c.got + "\"";
            }
            std::string operator()(const StorefrontMismatch& c) const {
                return "storefront mismatch: expected " + c.expected + ", got " + c.got;
            }
            std::string operator()(const ServerError& c) const {
                return "server error " + std::to_string(c.code);
            }
        };
        return std::visit(Describe{}, value);
    }

    Case case_;
};

}  // namespace quorvel
