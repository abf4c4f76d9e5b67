#pragma once
// The last known state of one app's import from one history source (HistorySource.h), as the import
// records it in history_status.status and the store history page, the overview and the import itself
// read it back.
//
// Two cases carry a text: ready (the newest day read, "yyyy-MM-dd", when one is known) and failed
// (the failure's code, "offline" or "server(503)"). Equality takes the case and that text.
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Records/Listings/HistoryStatusKind.h"

namespace quorvel {

class HistoryStatus {
  public:
    // A placeholder for containers and decoding (notConnected); real states come from the named
    // constructors.
    HistoryStatus() = default;

    static HistoryStatus ready(std::optional<std::string> lastDay = std::nullopt) {
        return HistoryStatus(HistoryStatusKind::ready, std::move(lastDay));
    }
    static HistoryStatus failed(std::string code) {
        return HistoryStatus(HistoryStatusKind::failed, std::move(code));
    }
    static HistoryStatus notConnected() { return HistoryStatus(HistoryStatusKind::notConnected, {}); }
    static HistoryStatus preparing() { return HistoryStatus(HistoryStatusKind::preparing, {}); }
    static HistoryStatus roleMissing() { return HistoryStatus(HistoryStatusKind::roleMissing, {}); }
    static HistoryStatus permissionMissing() {
        return HistoryStatus(HistoryStatusKind::permissionMissing, {});
    }
    static HistoryStatus reading() { return HistoryStatus(HistoryStatusKind::reading, {}); }
    static HistoryStatus noCaptures() { return HistoryStatus(HistoryStatusKind::noCaptures, {}); }

    HistoryStatusKind kind() const { return kind_; }
    // The last day of a ready state; absent without one and for every other case.
    std::optional<std::string> lastDay() const;
    // The code of a failed state; absent for every other case.
    std::optional<std::string> failure() const;

    // The stored form, compact JSON: {"ready":{"lastDay":"2024-03-01"}}, {"ready":{}},
    // {"failed":{"_0":"server(503)"}}, {"notConnected":{}} and so on.
    std::string storedText() const;
    // Reads a stored text; nothing for text that is not JSON or not a readable state (from_json).
    static std::optional<HistoryStatus> parse(std::string_view text);

    bool operator==(const HistoryStatus&) const = default;

  private:
    HistoryStatus(HistoryStatusKind kind, std::optional<std::string> payload)
        : kind_(kind), payload_(std::move(payload)) {}

    HistoryStatusKind kind_ = HistoryStatusKind::notConnected;
    std::optional<std::string> payload_{};  // ready: the last day; failed: the code; else absent
};

// The case name as the stored form writes it: "ready", "failed", "notConnected", ...
std::string_view caseName(HistoryStatusKind kind);

// For test failure messages: the stored text.
std::ostream& operator<<(std::ostream& out, const HistoryStatus& status);

// JSON: an object with one member named after the case, whose value is an object: "lastDay" for ready
// (left out without a day), "_0" for failed, empty otherwise. Reading ignores outer members that name
// no case and inner members other than "lastDay" and "_0". It throws DecodingError when the value is
// not an object, when not exactly one member names a case (dataCorrupted), when that member is not an
// object, when ready's "lastDay" is neither absent, null nor text, or when failed has no text "_0".
void to_json(JSON& json, const HistoryStatus& status);
void from_json(const JSON& json, HistoryStatus& status);

}  // namespace quorvel
