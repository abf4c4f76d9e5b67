/*
 * Converts a ReviewsStatus to and from JSON and prints it, with one table of case names serving
 * all three. Writing makes an object with a single member named after the case, whose value holds
 * the payload; reading finds the case from that name and rebuilds the status through its factory
 * functions.
 */
#include "QuorvelCore/Records/DeveloperAccounts/ReviewsStatus.h"

#include <array>
#include <ostream>

#include "QuorvelCore/Base/DecodingHelpers.h"
#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

namespace {

// Indexed by the numeric value of ReviewsStatus::Case, so the order must follow the enum's
// declaration. A case moved there but not here would be written under another case's name. The
// texts are also the JSON keys, so renaming one makes JSON written earlier unreadable.
constexpr std::array<const char*, 5> reviewsCaseNames = {"notConnected", "roleMissing", "permissionMissing",
                                                         "read", "failed"};

}  // namespace

void to_json(JSON& json, const ReviewsStatus& status) {
    JSON payload = JSON::object();
    if (status.which() == ReviewsStatus::Case::read)
        payload["_0"] = secondsFrom(referenceDate, status.readAt());
    else if (status.which() == ReviewsStatus::Case::failed)
        payload["_0"] = status.code();
    json = JSON::object();
    json[reviewsCaseNames[static_cast<size_t>(status.which())]] = std::move(payload);
}

void from_json(const JSON& json, ReviewsStatus& status) {
    const size_t index = decodeCaseIndex(json, reviewsCaseNames);
    const JSON& payload = json.at(reviewsCaseNames[index]);
    // Checked before the case is looked at, so {"roleMissing": 5} is refused too, although that
    // case reads nothing from its payload.
    if (!payload.is_object())
        throw DecodingError(DecodingError::Kind::typeMismatch, "ReviewsStatus payload is not an object");
    switch (static_cast<ReviewsStatus::Case>(index)) {
        case ReviewsStatus::Case::notConnected:
            status = ReviewsStatus::notConnected();
            return;
        case ReviewsStatus::Case::roleMissing:
            status = ReviewsStatus::roleMissing();
            return;
        case ReviewsStatus::Case::permissionMissing:
            status = ReviewsStatus::permissionMissing();
            return;
        case ReviewsStatus::Case::read:
            status = ReviewsStatus::read(decodeSecondsFrom(referenceDate, requiredMember(payload, "_0")));
            return;
        case ReviewsStatus::Case::failed:
            status = ReviewsStatus::failed(decodeString(requiredMember(payload, "_0")));
            return;
    }
}

std::ostream& operator<<(std::ostream& out, const ReviewsStatus& status) {
    out << reviewsCaseNames[static_cast<size_t>(status.which())];
    if (status.which() == ReviewsStatus::Case::read)
        out << "(" << databaseStamp(status.readAt()) << ")";
    if (status.which() == ReviewsStatus::Case::failed)
        out << "(" << status.code() << ")";
    return out;
}

}  // namespace quorvel
