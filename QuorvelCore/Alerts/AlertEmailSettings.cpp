/*
 * Stores the alert e-mail address and the send status as JSON texts in health marks, and holds the
 * text rules for typed addresses and codes. Reading goes from the mark's text through recordOf and
 * from_json to a record; writing goes back through to_json and textOf. The save methods replace a
 * whole record, while changeState and changeStatus hand the current one to a callback and write
 * the result in the same step. The JSON readers throw on a wrong type, and recordOf turns that
 * into a default record.
 */
#include "QuorvelCore/Alerts/AlertEmailSettings.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <vector>

#include "QuorvelCore/Alerts/WebhookSettings.h"
#include "QuorvelCore/Base/Decoded.h"
#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Measurement/HealthMarks.h"

namespace quorvel {

namespace {

// A member that is present but holds no time stamp fails the whole record, unlike a missing one,
// which optionalInstant reads as nothing.
Instant instantOf(const JSON& value) {
    if (!value.is_string())
        throw JSONError("not a time stamp");
    std::optional<Instant> instant = parseISO8601(value.get_ref<const std::string&>());
    if (!instant)
        throw JSONError("not a time stamp");
    return *instant;
}

// A key that may be missing: missing and null both read as nothing.
const JSON* optionalMember(const JSON& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || found->is_null())
        return nullptr;
    // Points into json, so the result may be used only while that value lives unchanged.
    return &*found;
}

std::optional<Instant> optionalInstant(const JSON& json, const char* key) {
    const JSON* value = optionalMember(json, key);
    return value ? std::optional<Instant>(instantOf(*value)) : std::nullopt;
}

std::optional<std::string> optionalText(const JSON& json, const char* key) {
    const JSON* value = optionalMember(json, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        throw JSONError(std::string(key) + " is not text");
    return value->get<std::string>();
}

std::optional<int64_t> optionalWhole(const JSON& json, const char* key) {
    const JSON* value = optionalMember(json, key);
    if (!value)
        return std::nullopt;
    if (!value->is_number_integer())
        throw JSONError(std::string(key) + " is not a whole number");
    return value->get<int64_t>();
}

// Unlike the optional readers, this one throws for a missing or null member, so a record without
// it does not read at all.
bool requiredBool(const JSON& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_boolean())
        throw JSONError(std::string(key) + " is required");
    return found->get<bool>();
}

// A text that does not read counts as none: the next save overwrites it.
template <typename T>
T recordOf(const std::optional<std::string>& text) {
    return decoded<T>(text, "A stored alert e-mail setting").value_or(T{});
}

// Works for either record through its to_json; the encoder is shared with the webhook settings.
template <typename T>
std::optional<std::string> textOf(const T& record) {
    return WebhookSettings::encode(JSON(record));
}

// Splits into user-perceived characters, so a letter with a combining accent stays one piece.
std::vector<std::string> characters(std::string_view text) {
    std::vector<std::string> pieces;
    const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    Graphemes::forEach(unicode, [&](int32_t start, int32_t end) {
        std::string piece;
        unicode.tempSubStringBetween(start, end).toUTF8String(piece);
        pieces.push_back(std::move(piece));
    });
    return pieces;
}

// Tests for Unicode white space, so a no-break space inside an address is found as well.
bool hasWhitespace(std::string_view text) {
    const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    for (int32_t i = 0; i < unicode.length();) {
        const UChar32 c = unicode.char32At(i);
        if (u_isUWhiteSpace(c))
            return true;
        i += U16_LENGTH(c);
    }
    return false;
}

// Keeps empty pieces: "b..de" gives "b", "" and "de", and an empty text gives one empty piece.
// plausible relies on this to notice empty labels. The pieces are views into text, which must
// outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        pieces.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            return pieces;
        start = at + 1;
    }
}

}  // namespace

// The two flags are written even at their defaults because from_json requires them; a default
// record becomes {"on":true,"removalPending":false}.
void to_json(JSON& json, const AlertEmailState& state) {
    json = JSON::object();
    putOptional(json, "address", state.address);
    if (state.verifiedAt)
        json["verifiedAt"] = iso8601(*state.verifiedAt);
    json["on"] = state.on;
    if (state.pending) {
        JSON pending = JSON::object();
        pending["address"] = state.pending->address;
        pending["expiresAt"] = iso8601(state.pending->expiresAt);
        pending["triesLeft"] = state.pending->triesLeft;
        json["pending"] = std::move(pending);
    }
    json["removalPending"] = state.removalPending;
}

void from_json(const JSON& json, AlertEmailState& state) {
    if (!json.is_object())
        throw JSONError("a state is an object");
    // Starting from the defaults keeps a field that is absent from the text from retaining the
    // caller's old value.
    state = AlertEmailState{};
    state.address = optionalText(json, "address");
    state.verifiedAt = optionalInstant(json, "verifiedAt");
    state.on = requiredBool(json, "on");
    state.removalPending = requiredBool(json, "removalPending");
    if (const JSON* pending = optionalMember(json, "pending")) {
        // For expiresAt only its presence is checked here; instantOf below throws if it is no time
        // stamp. One bad member makes the whole state unreadable, the confirmed address included,
        // rather than leaving half a pending code.
        if (!pending->is_object() || !pending->contains("address") || !pending->at("address").is_string() ||
            !pending->contains("triesLeft") || !pending->at("triesLeft").is_number_integer() ||
            !pending->contains("expiresAt"))
            throw JSONError("a pending code has its three members");
        state.pending = AlertEmailState::Pending{pending->at("address").get<std::string>(),
                                                 instantOf(pending->at("expiresAt")),
                                                 pending->at("triesLeft").get<int64_t>()};
    }
}

void to_json(JSON& json, const AlertEmailStatus& status) {
    json = JSON::object();
    if (status.sentAt)
        json["sentAt"] = iso8601(*status.sentAt);
    if (status.waitUntil)
        json["waitUntil"] = iso8601(*status.waitUntil);
    // Goes through the error's own to_json and nests its object, as in {"problem":{"offline":{}}}.
    if (status.problem)
        json["problem"] = *status.problem;
    if (status.problemAt)
        json["problemAt"] = iso8601(*status.problemAt);
    putOptional(json, "sendsLeft", status.sendsLeft);
    putOptional(json, "sendsDay", status.sendsDay);
}

void from_json(const JSON& json, AlertEmailStatus& status) {
    if (!json.is_object())
        throw JSONError("a status is an object");
    status = AlertEmailStatus{};
    status.sentAt = optionalInstant(json, "sentAt");
    status.waitUntil = optionalInstant(json, "waitUntil");
    // Read by a function that returns the error, since AlertEmailError has no public default
    // constructor that would allow filling one in place. A problem that does not read throws, and
    // the other fields of the status are lost with it.
    if (const JSON* problem = optionalMember(json, "problem"))
        status.problem = alertEmailError(*problem);
    status.problemAt = optionalInstant(json, "problemAt");
    status.sendsLeft = optionalWhole(json, "sendsLeft");
    status.sendsDay = optionalText(json, "sendsDay");
}

AlertEmailState AlertEmailSettings::state() const {
    return recordOf<AlertEmailState>(marks->string(stateKey));
}

AlertEmailStatus AlertEmailSettings::status() const {
    return recordOf<AlertEmailStatus>(marks->string(statusKey));
}

AlertChoices AlertEmailSettings::choices() const {
    return AlertChoices::read(*marks);
}

// Replaces the whole record, including fields that another writer changed since it was read. To
// alter single fields, use changeState.
void AlertEmailSettings::save(const AlertEmailState& state) const {
    marks->set(textOf(state), stateKey);
}

void AlertEmailSettings::save(const AlertEmailStatus& status) const {
    marks->set(textOf(status), statusKey);
}

void AlertEmailSettings::save(const AlertChoices& choices) const {
    choices.save(*marks);
}

// The callback gets the current record, or the defaults if none reads. It runs inside the locked
// step, so slow work such as a call to the relay belongs outside, as AlertEmailSetup arranges it.
void AlertEmailSettings::changeState(const std::function<void(AlertEmailState&)>& change) const {
    marks->change(stateKey, [&](const std::optional<std::string>& current) {
        AlertEmailState state = recordOf<AlertEmailState>(current);
        change(state);
        return textOf(state);
    });
}

void AlertEmailSettings::changeStatus(const std::function<void(AlertEmailStatus&)>& change) const {
    marks->change(statusKey, [&](const std::optional<std::string>& current) {
        AlertEmailStatus status = recordOf<AlertEmailStatus>(current);
        change(status);
        return textOf(status);
    });
}

std::string AlertEmailSettings::masked(std::string_view address) {
    static constexpr std::string_view bullets = "\u2022\u2022\u2022";
    const size_t at = address.rfind('@');
    if (at == std::string_view::npos || at == 0)
        return std::string(bullets);
    // An "@" past the first position means the text is not empty, so front() has a piece to
    // return.
    const std::vector<std::string> pieces = characters(address);
    // The "@" is a character of its own, so the first character ends before it.
    return pieces.front() + std::string(bullets) + std::string(address.substr(at));
}

std::optional<std::string> AlertEmailSettings::plausible(std::string_view typed) {
    const std::string address = trimmingWhitespace(typed);
    if (Graphemes::count(address) > 254 || hasWhitespace(address))
        return std::nullopt;
    // The views in parts and labels point into address, which lives until the return.
    const std::vector<std::string_view> parts = split(address, '@');
    if (parts.size() != 2)
        return std::nullopt;
    if (parts[0].empty() || Graphemes::count(parts[0]) > 64)
        return std::nullopt;
    const std::vector<std::string_view> labels = split(parts[1], '.');
    if (labels.size() < 2)
        return std::nullopt;
    for (std::string_view label : labels) {
        if (label.empty())
            return std::nullopt;
    }
    if (Graphemes::count(labels.back()) < 2)
        return std::nullopt;
    return address;
}

// Going byte by byte is enough, since no byte of a multi-byte UTF-8 character equals an ASCII
// digit. "123 456" gives "123456", a seventh digit is dropped, and "12-34" gives "1234", which
// verify turns down as incomplete.
std::string AlertEmailSettings::digits(std::string_view typed) {
    std::string kept;
    for (char c : typed) {
        if (c >= '0' && c <= '9' && kept.size() < 6)
            kept += c;
    }
    return kept;
}

}  // namespace quorvel
