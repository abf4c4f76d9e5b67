#pragma once
// How a view shows the end of a user's action: the text to show and whether it went well, written
// {"text", "succeeded"}. Every view that carries an outcome carries this record, whatever outcome
// type its model keeps (anything with `message` and `succeeded` converts through of()).
#include <optional>
#include <string>

#include "QuorvelCore/Base/JSONFwd.h"

namespace quorvel {

struct ViewOutcome {
    std::string text;
    bool succeeded = false;

    template <typename Outcome>
    static ViewOutcome of(const Outcome& outcome) {
        return ViewOutcome{outcome.message, outcome.succeeded};
    }
    template <typename Outcome>
    static std::optional<ViewOutcome> of(const std::optional<Outcome>& outcome) {
        if (!outcome)
            return std::nullopt;
        return of(*outcome);
    }

    bool operator==(const ViewOutcome&) const = default;
};

// {"text", "succeeded"}, in that order; the same text through either writer.
void to_json(JSON& json, const ViewOutcome& outcome);
void write(JSONStream& out, const ViewOutcome& outcome);

}  // namespace quorvel
