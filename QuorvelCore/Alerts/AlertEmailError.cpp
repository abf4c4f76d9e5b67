/*
 * Turns a problem of the alert e-mail service into JSON with one member named after its case, and
 * reads it back. Writer and reader share the table of names in name(). The writer adds the figures
 * the case carries; the reader first looks for the single case key, then hands that case's data to
 * the matching factory. Input that does not fit ends in a JSONError, so a caller gets a complete
 * error value or an exception.
 */
#include "QuorvelCore/Alerts/AlertEmailError.h"

namespace quorvel {

// These names are the keys of the stored form as well as part of the error's message, so renaming
// one makes stored problems of that case unreadable. The switch has no default, which lets a
// compiler that warns about unhandled cases point at a new one.
std::string_view AlertEmailError::name(Kind kind) {
    switch (kind) {
        case Kind::wrongCode:
            return "wrongCode";
        case Kind::updateRequired:
            return "updateRequired";
        case Kind::warmingUp:
            return "warmingUp";
        case Kind::rateLimited:
            return "rateLimited";
        case Kind::startLimit:
            return "startLimit";
        case Kind::mailboxLimit:
            return "mailboxLimit";
        case Kind::sendLimit:
            return "sendLimit";
        case Kind::busy:
            return "busy";
        case Kind::server:
            return "server";
        case Kind::badRequest:
            return "badRequest";
        case Kind::badEmail:
            return "badEmail";
        case Kind::badAlert:
            return "badAlert";
        case Kind::notVerified:
            return "notVerified";
        case Kind::addressMismatch:
            return "addressMismatch";
        case Kind::noCode:
            return "noCode";
        case Kind::codeExpired:
            return "codeExpired";
        case Kind::codeIncomplete:
            return "codeIncomplete";
        case Kind::unavailable:
            return "unavailable";
        case Kind::offline:
            return "offline";
        case Kind::network:
            return "network";
        case Kind::unreadable:
            return "unreadable";
    }
    // Reached only by a value outside the enumerators; the reader knows no case by this name.
    return "unknown";
}

}  // namespace quorvel

#include <array>

#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

namespace {

using Kind = AlertEmailError::Kind;

// The cases the reader can recognise. A new case must be added here too: name() would let it be
// written, but its key would match nothing on reading and the text would be refused.
constexpr std::array<Kind, 21> allKinds = {
    Kind::wrongCode,    Kind::updateRequired, Kind::warmingUp,   Kind::rateLimited,     Kind::startLimit,
    Kind::mailboxLimit, Kind::sendLimit,      Kind::busy,        Kind::server,          Kind::badRequest,
    Kind::badEmail,     Kind::badAlert,       Kind::notVerified, Kind::addressMismatch, Kind::noCode,
    Kind::codeExpired,  Kind::codeIncomplete, Kind::unavailable, Kind::offline,         Kind::network,
    Kind::unreadable};

// Accepts integers only: 2 passes, while 2.0 and "2" throw like a missing member.
int64_t wholeMember(const JSON& data, const char* key) {
    const auto found = data.find(key);
    if (found == data.end() || !found->is_number_integer())
        throw JSONError(std::string("missing whole number ") + key);
    return found->get<int64_t>();
}

// With required set, the result holds a value or the call throws, which is why the callers below
// dereference it without a check. Otherwise a missing or null member gives nothing. A value that
// is no time stamp throws in both modes.
std::optional<Instant> instantMember(const JSON& data, bool required) {
    const auto found = data.find("until");
    if (found == data.end() || (!required && found->is_null())) {
        if (required)
            throw JSONError("missing until");
        return std::nullopt;
    }
    if (!found->is_string())
        throw JSONError("until is not a time stamp");
    std::optional<Instant> instant = parseISO8601(found->get_ref<const std::string&>());
    if (!instant)
        throw JSONError("until is not a time stamp");
    return instant;
}

}  // namespace

void to_json(JSON& json, const AlertEmailError& error) {
    // Starts as an object so that a case without figures is written as {"offline":{}}; a null
    // would be refused by the reader, which insists on an object.
    JSON data = JSON::object();
    switch (error.kind()) {
        case Kind::wrongCode:
            data["triesLeft"] = error.triesLeft();
            break;
        case Kind::updateRequired:
            if (error.minimum())
                data["minimum"] = *error.minimum();
            break;
        case Kind::server:
            data["_0"] = error.status();
            break;
        // Serves the cases with an instant and those without figures alike; a rateLimited without
        // an instant gets empty data.
        default:
            if (error.until())
                data["until"] = iso8601(*error.until());
            break;
    }
    json = JSON::object();
    json[std::string(AlertEmailError::name(error.kind()))] = std::move(data);
}

AlertEmailError alertEmailError(const JSON& json) {
    if (!json.is_object())
        throw JSONError("Invalid number of keys found, expected one.");
    std::optional<Kind> kind;
    const JSON* data = nullptr;
    // Counts the case keys instead of stopping at the first: {"offline":{},"x":1} reads as offline
    // because x names no case, while {"offline":{},"network":{}} counts two and throws, as {} does
    // with none.
    int found = 0;
    for (auto member = json.begin(); member != json.end(); ++member) {
        for (Kind candidate : allKinds) {
            if (member.key() == AlertEmailError::name(candidate)) {
                kind = candidate;
                data = &member.value();
                ++found;
            }
        }
    }
    if (found != 1)
        throw JSONError("Invalid number of keys found, expected one.");
    // Exactly one match means that kind and data are both set from here on.
    if (!data->is_object())
        throw JSONError("an alert e-mail error's data is an object");
    switch (*kind) {
        case Kind::wrongCode:
            return AlertEmailError::wrongCode(wholeMember(*data, "triesLeft"));
        case Kind::server:
            return AlertEmailError::server(wholeMember(*data, "_0"));
        case Kind::updateRequired: {
            // Missing and null both mean that no version was named; any other value must be text.
            const auto minimum = data->find("minimum");
            if (minimum == data->end() || minimum->is_null())
                return AlertEmailError::updateRequired(std::nullopt);
            if (!minimum->is_string())
                throw JSONError("minimum is not text");
            return AlertEmailError::updateRequired(minimum->get<std::string>());
        }
        case Kind::rateLimited:
            return AlertEmailError::rateLimited(instantMember(*data, false));
        case Kind::startLimit:
            return AlertEmailError::startLimit(*instantMember(*data, true));
        case Kind::mailboxLimit:
            return AlertEmailError::mailboxLimit(*instantMember(*data, true));
        case Kind::sendLimit:
            return AlertEmailError::sendLimit(*instantMember(*data, true));
        case Kind::busy:
            return AlertEmailError::busy(*instantMember(*data, true));
        case Kind::warmingUp:
            return AlertEmailError::warmingUp(*instantMember(*data, true));
        // The remaining cases take no figures, so members in their data are ignored.
        default:
            return AlertEmailError::of(*kind);
    }
}

}  // namespace quorvel
