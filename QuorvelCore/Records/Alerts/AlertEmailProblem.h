#pragma once
// A problem the maker's alert e-mail service reports, as its texts read it: the case with the tries
// left (wrongCode), the oldest version still served (updateRequired, when named), the instant from
// which a new try may work (the limits, busy, warmingUp, rateLimited when given) and the HTTP status
// (server). AlertEmailError carries one.
#include <cstdint>
#include <optional>
#include <string>

#include "QuorvelCore/Base/Time.h"

namespace quorvel {

struct AlertEmailProblem {
    enum class Kind {
        wrongCode,
        updateRequired,
        warmingUp,
        rateLimited,
        startLimit,
        mailboxLimit,
        sendLimit,
        busy,
        server,
        badRequest,
        badEmail,
        badAlert,
        notVerified,
        addressMismatch,
        noCode,
        codeExpired,
        codeIncomplete,
        unavailable,
        offline,
        network,
        unreadable,
    };

    Kind kind = Kind::unreadable;
    int64_t triesLeft = 0;
    int64_t status = 0;
    std::optional<std::string> minimum{};
    std::optional<Instant> until{};

    bool operator==(const AlertEmailProblem&) const = default;
};

}  // namespace quorvel
