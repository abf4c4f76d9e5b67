/*
 * Converts run triggers to and from their stored texts and run reports to and from JSON. Writing a
 * report puts out every field except an absent error. Reading is lenient about missing members, so
 * a report stored with fewer fields still loads, but it insists on the day and throws on a member
 * of the wrong type.
 */
#include "QuorvelCore/Records/Measurement/RunRecords.h"

#include "QuorvelCore/Base/DecodingHelpers.h"
#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

namespace {

constexpr std::string_view triggerNames[] = {"schedule", "login", "interval", "manual"};
// Guards the length only; the names must also follow the order of RunTrigger and allRunTriggers.
static_assert(std::size(triggerNames) == allRunTriggers.size());

// A missing or null counter reads as 0, so the result cannot tell an unrecorded count from a real
// zero.
int64_t counter(const JSON& json, const char* key) {
    const JSON* value = optionalMember(json, key);
    return value ? decodeInt64(*value) : 0;
}

// Missing or null gives an empty list. One item that is not a string fails the whole list, as
// decodeString throws.
std::vector<std::string> textList(const JSON& json, const char* key) {
    const JSON* value = optionalMember(json, key);
    if (!value)
        return {};
    if (!value->is_array()) {
        throw DecodingError(DecodingError::Kind::typeMismatch,
                            std::string("Expected an array but found ") + jsonTypeName(*value) + " instead.");
    }
    std::vector<std::string> texts;
    texts.reserve(value->size());
    for (const JSON& item : *value)
        texts.push_back(decodeString(item));
    return texts;
}

}  // namespace

std::string_view storedValue(RunTrigger trigger) {
    return triggerNames[static_cast<size_t>(trigger)];
}

// The column's other text, "server", is not in the table and gives nullopt.
std::optional<RunTrigger> parseRunTrigger(std::string_view text) {
    for (size_t i = 0; i < allRunTriggers.size(); ++i) {
        if (triggerNames[i] == text)
            return allRunTriggers[i];
    }
    return std::nullopt;
}

void to_json(JSON& json, const RunReport& report) {
    json = JSON::object();
    json["day"] = report.day;
    json["searches"] = report.searches;
    json["measured"] = report.measured;
    json["notRanked"] = report.notRanked;
    json["corrected"] = report.corrected;
    json["suspect"] = report.suspect;
    json["failed"] = report.failed;
    json["skipped"] = report.skipped;
    json["open"] = report.open;
    json["canariesPassed"] = report.canariesPassed;
    json["canariesTotal"] = report.canariesTotal;
    json["stoppedOffline"] = report.stoppedOffline;
    putOptional(json, "error", report.error);
    json["problems"] = report.problems;
    json["listingsFailed"] = report.listingsFailed;
    json["hostsStopped"] = report.hostsStopped;
}

void from_json(const JSON& json, RunReport& report) {
    // Decoding into a fresh report gives absent members their defaults instead of values left in
    // the caller's object, and leaves that object untouched if a member throws.
    RunReport read;
    // The one member without a default: a report that lacks its day is rejected.
    requiredMember(json, "day").get_to(read.day);
    read.searches = counter(json, "searches");
    read.measured = counter(json, "measured");
    read.notRanked = counter(json, "notRanked");
    read.corrected = counter(json, "corrected");
    read.suspect = counter(json, "suspect");
    read.failed = counter(json, "failed");
    read.skipped = counter(json, "skipped");
    read.open = counter(json, "open");
    read.canariesPassed = counter(json, "canariesPassed");
    read.canariesTotal = counter(json, "canariesTotal");
    if (const JSON* stopped = optionalMember(json, "stoppedOffline"))
        read.stoppedOffline = decodeBool(*stopped);
    if (const JSON* error = optionalMember(json, "error"))
        read.error = decodeString(*error);
    read.problems = textList(json, "problems");
    read.listingsFailed = counter(json, "listingsFailed");
    read.hostsStopped = textList(json, "hostsStopped");
    report = std::move(read);
}

}  // namespace quorvel
