#pragma once
// Planning an app before it is in any store: the plan as the user fills it in, the values the plan
// sheet opens with, and the checks that refuse a plan with a precise reason.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"

namespace quorvel {

class QuorvelDatabase;

// A plan as the user filled it in.
struct AppPlanRequest {
    std::string name{};
    std::string brief{};
    Store store = Store::appStore;
    std::vector<std::string> countries{};  // storefront codes, in the user's order
    std::vector<std::string> phrases{};

    bool operator==(const AppPlanRequest&) const = default;
};

// What the plan sheet opens with.
struct PlanPrefill {
    std::string name{};
    std::vector<std::string> phrases{};
    Store store = Store::appStore;
    std::optional<std::string> country{};  // none: the sheet's default countries

    bool operator==(const PlanPrefill&) const = default;
};

namespace AppPlanner {

// Why a plan cannot be created.
class Refusal : public Error {
  public:
    enum class Kind { briefTooLong, unknownCountry, nameNeeded, briefNeeded, noCountry, hiddenCharacter };

    static Refusal briefTooLong(int64_t length) { return Refusal(Kind::briefTooLong, length, {}); }
    // The country exactly as the request holds it.
    static Refusal unknownCountry(std::string country) {
        return Refusal(Kind::unknownCountry, 0, std::move(country));
    }
    static Refusal nameNeeded() { return Refusal(Kind::nameNeeded, 0, {}); }
    static Refusal briefNeeded() { return Refusal(Kind::briefNeeded, 0, {}); }
    static Refusal noCountry() { return Refusal(Kind::noCountry, 0, {}); }
    // The name or a keyword is not one line of visible text, or the brief not lines of it.
    static Refusal hiddenCharacter() { return Refusal(Kind::hiddenCharacter, 0, {}); }

    Kind kind() const { return kind_; }
    int64_t length() const { return length_; }
    const std::string& country() const { return country_; }
    // The refusal as the user reads it, in the interface language.
    std::string message() const;

    bool operator==(const Refusal& other) const {
        return kind_ == other.kind_ && length_ == other.length_ && country_ == other.country_;
    }

  private:
    Refusal(Kind kind, int64_t length, std::string country);
    Kind kind_;
    int64_t length_;
    std::string country_;
};

// The first reason, in the order name, brief, brief length, countries, markets, why the plan cannot be
// created; none when it can. The phrases are not checked.
std::optional<Refusal> refusal(const AppPlanRequest& request);

// Creates the plan's app: one of the user's own, under "draft-" and eight hexadecimal digits, marked not
// out yet, tracking the plan's phrases in its countries (lower-cased) from `today`, with the brief
// saved at `now`. Throws the refusal before writing anything; otherwise it is one write, so that the
// app, its mark, its trackings and its brief all land or none does (the database's error is thrown).
TrackedApp create(const AppPlanRequest& request, const QuorvelDatabase& db, Day today, Instant now);

// The phrases of the keywords as typed: pieces between commas and line breaks, each trimmed with its
// inner white space collapsed to single spaces; blank pieces and repeats (by lower case) dropped.
std::vector<std::string> phrases(std::string_view text);

}  // namespace AppPlanner

}  // namespace quorvel
