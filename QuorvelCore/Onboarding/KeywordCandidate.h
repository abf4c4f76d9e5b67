#pragma once
// A keyword the first-run flow proposes for the user's app, with where it came from: cut from the
// app's name or subtitle, or suggested by the store's autocomplete for a typed query.
#include <string>
#include <utility>
#include <variant>

namespace quorvel {

struct KeywordCandidate {
    class Source {
      public:
        struct Suggested {
            std::string prefix{};  // the query the store suggested it for
            bool operator==(const Suggested&) const = default;
        };
        struct Name {
            bool operator==(const Name&) const = default;
        };
        struct Subtitle {
            bool operator==(const Subtitle&) const = default;
        };
        using Case = std::variant<Suggested, Name, Subtitle>;

        static Source suggested(std::string prefix) { return Source(Suggested{std::move(prefix)}); }
        static Source name() { return Source(Name{}); }
        static Source subtitle() { return Source(Subtitle{}); }

        const Case& value() const { return case_; }
        template <typename C>
        const C* get() const {
            return std::get_if<C>(&case_);
        }
        // Cut from the listing: the name or the subtitle.
        bool isListing() const { return !std::holds_alternative<Suggested>(case_); }

        bool operator==(const Source&) const = default;

      private:
        explicit Source(Case value) : case_(std::move(value)) {}
        Case case_;
    };

    // A listing phrase lower-cased with single spaces; a suggestion trimmed, in the store's case.
    std::string text{};
    Source source = Source::name();

    // OnboardingKeywords::key of the text: candidates with one id are one proposal.
    std::string id() const;

    bool operator==(const KeywordCandidate&) const = default;
};

}  // namespace quorvel
