/*
 * Stores a history status as a JSON object with one key, the kind's name, around an inner object
 * for its data. Only ready and failed have data, and both keep it in the same payload, so the
 * accessors check the kind before handing it out. The writer relies on those accessors, and the
 * reader rebuilds the status through the factory methods. storedText and the stream operator both
 * go through the writer.
 */
#include "QuorvelCore/Records/Listings/HistoryStatus.h"

#include <array>
#include <cstddef>
#include <ostream>

#include "QuorvelCore/Base/Decoded.h"
#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

namespace {

// The reader recognises only the kinds listed here, so a new kind must be added to this list as
// well as to the name table. The assertion compares the two lengths, not the order or the enum
// itself.
constexpr std::array<HistoryStatusKind, 8> allKinds = {
    HistoryStatusKind::ready,     HistoryStatusKind::failed,      HistoryStatusKind::notConnected,
    HistoryStatusKind::preparing, HistoryStatusKind::roleMissing, HistoryStatusKind::permissionMissing,
    HistoryStatusKind::reading,   HistoryStatusKind::noCaptures,
};

// One per case, in HistoryStatusKind's declaration order.
constexpr std::string_view historyKindNames[] = {"ready",     "failed",      "notConnected",
                                                 "preparing", "roleMissing", "permissionMissing",
                                                 "reading",   "noCaptures"};
static_assert(std::size(historyKindNames) == allKinds.size());

constexpr const char* lastDayKey = "lastDay";
constexpr const char* failureKey = "_0";

}  // namespace

// The enum value is the index, so the name table must keep the declaration order.
std::string_view caseName(HistoryStatusKind kind) {
    return historyKindNames[static_cast<size_t>(kind)];
}

// Nothing for any kind but ready, even though a failed status also has a payload: its failure code
// must not pass for a day. For ready it may still be empty.
std::optional<std::string> HistoryStatus::lastDay() const {
    return kind_ == HistoryStatusKind::ready ? payload_ : std::nullopt;
}

// The counterpart for failed, which keeps a last day from being taken for a failure code.
std::optional<std::string> HistoryStatus::failure() const {
    return kind_ == HistoryStatusKind::failed ? payload_ : std::nullopt;
}

std::string HistoryStatus::storedText() const {
    return writeJSON(JSON(*this));
}

std::optional<HistoryStatus> HistoryStatus::parse(std::string_view text) {
    return decoded<HistoryStatus>(text, "A stored history status");
}

std::ostream& operator<<(std::ostream& out, const HistoryStatus& status) {
    return out << status.storedText();
}

// A ready status without a day gives {"ready":{}}, a failed one with code X gives
// {"failed":{"_0":"X"}}. At most one of the two conditions holds, as each accessor answers for a
// single kind.
void to_json(JSON& json, const HistoryStatus& status) {
    JSON inner = JSON::object();
    if (auto day = status.lastDay())
        inner[lastDayKey] = *day;
    if (auto code = status.failure())
        inner[failureKey] = *code;
    json = JSON::object();
    json[std::string(caseName(status.kind()))] = std::move(inner);
}

// The status is assigned only after its data has decoded, so an error leaves the caller's value
// alone.
void from_json(const JSON& json, HistoryStatus& status) {
    if (!json.is_object())
        throw DecodingError(
            DecodingError::Kind::typeMismatch,
            std::string("expected an object for a history status, found ") + jsonTypeName(json));
    std::optional<HistoryStatusKind> found;
    const JSON* inner = nullptr;
    // Goes through all kinds instead of stopping at the first match, so that an object with two
    // known cases is refused rather than read as whichever comes first. Keys that name no kind are
    // passed over.
    for (HistoryStatusKind kind : allKinds) {
        auto member = json.find(std::string(caseName(kind)));
        if (member == json.end())
            continue;
        if (found)
            throw DecodingError(DecodingError::Kind::dataCorrupted, "more than one history status case");
        found = kind;
        inner = &*member;
    }
    if (!found)
        throw DecodingError(DecodingError::Kind::dataCorrupted, "no history status case");
    // Applies to every kind, including those without data: {"reading":{}} is accepted and
    // {"reading":null} is not.
    if (!inner->is_object())
        throw DecodingError(DecodingError::Kind::typeMismatch, std::string("expected an object for ") +
                                                                   std::string(caseName(*found)) +
                                                                   ", found " + jsonTypeName(*inner));
    switch (*found) {
        case HistoryStatusKind::ready: {
            // A missing and a null day both mean ready without a last day.
            auto day = inner->find(lastDayKey);
            if (day == inner->end() || day->is_null())
                status = HistoryStatus::ready();
            else
                status = HistoryStatus::ready(decodeString(*day));
            return;
        }
        case HistoryStatusKind::failed: {
            // Unlike the day of ready, the code is required: a failed status cannot be read
            // without one.
            const JSON& code = requiredMember(*inner, failureKey);
            status = HistoryStatus::failed(decodeString(code));
            return;
        }
        // From here on the kinds carry no data, so whatever the inner object holds is ignored.
        case HistoryStatusKind::notConnected:
            status = HistoryStatus::notConnected();
            return;
        case HistoryStatusKind::preparing:
            status = HistoryStatus::preparing();
            return;
        case HistoryStatusKind::roleMissing:
            status = HistoryStatus::roleMissing();
            return;
        case HistoryStatusKind::permissionMissing:
            status = HistoryStatus::permissionMissing();
            return;
        case HistoryStatusKind::reading:
            status = HistoryStatus::reading();
            return;
        case HistoryStatusKind::noCaptures:
            status = HistoryStatus::noCaptures();
            return;
    }
}

}  // namespace quorvel
