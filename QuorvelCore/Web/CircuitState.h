#pragma once
// What the circuit breaker knows about one circuit key: its answer now (CircuitState) and the record
// it keeps for the key and one calendar day (HostDayState).
//
// A circuit key is a host name, or a host name followed by a path part ("play.google.com/listing"),
// which gives that family of requests a circuit of its own.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Measurement/MeasurementReasons.h"

namespace quorvel {

// Whether requests under a key may go now.
struct CircuitState {
    enum class Kind {
        open,     // wait until `until`
        stopped,  // no more requests today; `reason` is handed to every caller
        closed,   // requests may go
    };

    static CircuitState open(Instant until) { return {Kind::open, until, {}}; }
    static CircuitState stopped(FailureReason reason) { return {Kind::stopped, {}, reason}; }
    static CircuitState closed() { return {Kind::closed, {}, {}}; }

    Kind kind = Kind::closed;
    Instant until{};                                  // open only
    FailureReason reason = FailureReason::transient;  // stopped only

    bool isOpen() const { return kind == Kind::open; }
    bool isStopped() const { return kind == Kind::stopped; }
    bool isClosed() const { return kind == Kind::closed; }

    // Equal cases with equal values; the value a case does not carry takes no part.
    bool operator==(const CircuitState& other) const;
};

std::ostream& operator<<(std::ostream& out, const CircuitState& state);

// One key's record for one day. A missing record behaves as a fresh one (all defaults).
struct HostDayState {
    int64_t openings = 0;                  // openings today, the one that stopped the key included
    std::optional<Instant> openUntil{};    // end of the current or last opening; none once stopped by blocks
    std::optional<FailureReason> stopped;  // present once the key is stopped for the rest of the day
    int64_t unreadable = 0;                // unreadable answers since the last readable one today

    bool operator==(const HostDayState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const HostDayState& state);

// JSON: {"openings":n,"openUntil":seconds since 2001-01-01 00:00:00 UTC,"stopped":reason,"unreadable":n},
// the two optional keys left out when absent. Reading takes every key as optional (missing counts read
// as 0); a value of the wrong type or a reason outside FailureReason throws DecodingError.
void to_json(JSON& json, const HostDayState& state);
void from_json(const JSON& json, HostDayState& state);

// The record's stored text: compact JSON in the field order above.
std::string hostDayStateText(const HostDayState& state);
// Reads a stored text; throws JSONError for text that is not JSON, DecodingError as from_json.
HostDayState parseHostDayState(std::string_view text);

// The key under which a record is kept in memory: the day ("yyyy-MM-dd"), a space and the circuit key.
std::string circuitMemoryKey(const Day& day, std::string_view key);

}  // namespace quorvel
