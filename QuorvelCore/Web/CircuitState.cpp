/*
 * Compares, prints and stores the breaker's answers and day records. A record has one text form,
 * used both for printing and for the store: to_json builds the object, hostDayStateText writes it,
 * and parseHostDayState goes back through from_json.
 */
#include "QuorvelCore/Web/CircuitState.h"

#include <chrono>
#include <cmath>
#include <ostream>

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/DecodingHelpers.h"
#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

bool CircuitState::operator==(const CircuitState& other) const {
    if (kind != other.kind)
        return false;
    switch (kind) {
        case Kind::open:
            return until == other.until;
        case Kind::stopped:
            return reason == other.reason;
        case Kind::closed:
            return true;
    }
    return false;
}

std::ostream& operator<<(std::ostream& out, const CircuitState& state) {
    switch (state.kind) {
        case CircuitState::Kind::open:
            return out << "open(until: " << iso8601(state.until) << ")";
        case CircuitState::Kind::stopped:
            return out << "stopped(" << storedValue(state.reason) << ")";
        case CircuitState::Kind::closed:
            return out << "closed";
    }
    return out;
}

std::ostream& operator<<(std::ostream& out, const HostDayState& state) {
    return out << hostDayStateText(state);
}

void to_json(JSON& json, const HostDayState& state) {
    json = JSON::object();
    json["openings"] = state.openings;
    // Instants are stored as seconds from the reference date, and from_json must count from the
    // same one or the stored ends would shift.
    if (state.openUntil)
        json["openUntil"] = secondsFrom(referenceDate, *state.openUntil);
    if (state.stopped)
        json["stopped"] = *state.stopped;
    json["unreadable"] = state.unreadable;
}

void from_json(const JSON& json, HostDayState& state) {
    // Fields are read into a local first, so a throw midway leaves the caller's record as it was.
    // A member that is absent keeps the default of a fresh record.
    HostDayState read;
    if (const JSON* openings = optionalMember(json, "openings"))
        read.openings = decodeInt64(*openings);
    if (const JSON* openUntil = optionalMember(json, "openUntil"))
        read.openUntil = decodeSecondsFrom(referenceDate, *openUntil);
    if (const JSON* stopped = optionalMember(json, "stopped"))
        read.stopped = stopped->get<FailureReason>();
    if (const JSON* unreadable = optionalMember(json, "unreadable"))
        read.unreadable = decodeInt64(*unreadable);
    state = read;
}

std::string hostDayStateText(const HostDayState& state) {
    return writeJSON(JSON(state), JSONStyle::compact());
}

HostDayState parseHostDayState(std::string_view text) {
    return parseStoredJSON(text).get<HostDayState>();
}

// The day's text holds no space, so the first space ends it whatever the circuit key contains, and
// two different pairs cannot give the same memory key.
std::string circuitMemoryKey(const Day& day, std::string_view key) {
    std::string memoryKey = day.string();
    memoryKey += ' ';
    memoryKey += key;
    return memoryKey;
}

}  // namespace quorvel
