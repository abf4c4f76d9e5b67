#pragma once
// The content of one alert e-mail as handed to the maker's alert e-mail relay: data only, the relay
// writes the subject, the wording and the layout. Five kinds, each with its payload; `object()` is
// what travels as the send request's "alert" member.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Listings/ListingField.h"

namespace quorvel {

struct AlertEmail {
    enum class Problem { notAnswering, blocked };

    // One line of the daily summary.
    struct Move {
        std::string app;
        std::string keyword;
        std::string country;  // as stored; lower-cased only in the object
        std::optional<int64_t> from{};
        std::optional<int64_t> to{};
        bool operator==(const Move&) const = default;
    };

    // One better-keyword find; the figures are clamped to 0-100 only in the object.
    struct Find {
        std::string phrase;
        int64_t popularity = 0;
        int64_t difficulty = 0;
        std::string country;
        bool operator==(const Find&) const = default;
    };

    struct StoreProblem {
        Store store;
        Problem problem;
        bool operator==(const StoreProblem&) const = default;
    };
    struct DailySummary {
        std::vector<Move> lines;
        int64_t more = 0;
        bool operator==(const DailySummary&) const = default;
    };
    struct RivalListingChanged {
        std::string competitor;
        ListingField field;
        std::optional<std::string> old{};
        std::optional<std::string> changed{};  // the text after ("new" on the wire)
        std::vector<std::string> countries{};
        bool operator==(const RivalListingChanged&) const = default;
    };
    struct NameIntruder {
        std::string intruder;
        std::string app;
        std::string country;
        int64_t intruderRank = 0;
        std::optional<int64_t> appRank{};
        bool operator==(const NameIntruder&) const = default;
    };
    struct BetterKeywords {
        std::string app;
        std::vector<Find> keywords;
        bool operator==(const BetterKeywords&) const = default;
    };

    // The most moves a daily summary lists, and the most finds a better-keywords e-mail lists.
    static constexpr int64_t summaryLines = 10;
    static constexpr int64_t keywordsAtMost = 5;

    std::variant<StoreProblem, DailySummary, RivalListingChanged, NameIntruder, BetterKeywords> payload;

    // "store_problem", "daily_summary", "rival_listing_changed", "name_intruder", "better_keywords".
    std::string_view kind() const;
    // The object sent: "kind" plus the kind's members; countries lower-cased, a summary's first 10
    // lines with "more" counting the rest (left out at 0), a better-keywords e-mail's first 5 finds.
    JSON object() const;

    // The daily summary of the moves, in the order given; nothing for no moves.
    static std::optional<AlertEmail> summary(const std::vector<Move>& moves);

    bool operator==(const AlertEmail&) const = default;
};

std::string_view storedValue(AlertEmail::Problem problem);
// Exactly "not_answering" or "blocked".
std::optional<AlertEmail::Problem> parseAlertEmailProblem(std::string_view text);

}  // namespace quorvel
