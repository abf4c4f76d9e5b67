/*
 * Turns a launch report into JSON text and back, and folds each launch's outcome into the report
 * stored before it. AgentLaunchEnd picks the outcome, and record then reads the old report from
 * the health mark, carries its two running times on and writes the new text over it. That one mark
 * is the only state launches share here, so what a launch knows of earlier ones comes from it.
 * Notices are posted after recording, because the offline notice needs the failingSince that
 * record answers.
 */
#include "QuorvelCore/Agent/AgentReport.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "QuorvelCore/Base/Decoded.h"
#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/DecodingHelpers.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Base/ValidUTF8.h"
#include "QuorvelCore/Measurement/FailureNotice.h"
#include "QuorvelCore/Measurement/HealthMarks.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Runtime/AgentJob.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Measuring.h"
#include "QuorvelCore/Web/Sleeper.h"

namespace quorvel {

namespace {

// In the order of the variant's cases.
constexpr std::array<const char*, 6> caseNames = {"started", "measured", "offline",
                                                  "busy",    "failed",   "keychain"};
constexpr Instant unixEpoch{};

// One element that does not decode fails the whole list, so no shortened list is ever passed on.
// An empty array gives an empty list.
std::vector<std::string> decodeStrings(const JSON& value) {
    if (!value.is_array()) {
        throw DecodingError(DecodingError::Kind::typeMismatch,
                            std::string("Expected an array but found ") + jsonTypeName(value) + " instead.");
    }
    std::vector<std::string> out;
    out.reserve(value.size());
    for (const JSON& element : value)
        out.push_back(decodeString(element));
    return out;
}

JSON outcomeJSON(const AgentReport::Outcome& outcome) {
    // Starts as an empty object, not null, because outcomeFrom refuses a payload that is not an
    // object. Busy becomes {"busy":{}} and a failure with the text "no route" becomes
    // {"failed":{"_0":"no route"}}.
    JSON payload = JSON::object();
    if (const auto failure = outcome.failure()) {
        payload["_0"] = *failure;
    } else if (const auto* refusal = outcome.keychainRefusal()) {
        payload["_0"] = refusal->accounts;
        payload["locked"] = refusal->locked;
    }
    JSON json = JSON::object();
    json[std::string(outcome.name())] = std::move(payload);
    return json;
}

AgentReport::Outcome outcomeFrom(const JSON& json) {
    // The position in caseNames is cast straight to Kind below, so the names, the enum and the
    // variant must keep the same order. Otherwise a stored report would read back as another
    // outcome.
    const size_t index = decodeCaseIndex(json, caseNames);
    const JSON& payload = json.at(caseNames[index]);
    if (!payload.is_object()) {
        throw DecodingError(DecodingError::Kind::typeMismatch, std::string("Expected an object but found ") +
                                                                   jsonTypeName(payload) + " instead.");
    }
    switch (static_cast<AgentReport::Outcome::Kind>(index)) {
        case AgentReport::Outcome::Kind::started:
            return AgentReport::Outcome::started();
        case AgentReport::Outcome::Kind::measured:
            return AgentReport::Outcome::measured();
        case AgentReport::Outcome::Kind::offline:
            return AgentReport::Outcome::offline();
        case AgentReport::Outcome::Kind::busy:
            return AgentReport::Outcome::busy();
        case AgentReport::Outcome::Kind::failed:
            return AgentReport::Outcome::failed(decodeString(requiredMember(payload, "_0")));
        case AgentReport::Outcome::Kind::keychain:
            return AgentReport::Outcome::keychain(decodeStrings(requiredMember(payload, "_0")),
                                                  decodeBool(requiredMember(payload, "locked")));
    }
    // Each Kind returns above; this catches an index that matches none of them, so the function
    // cannot end without a value.
    throw DecodingError(DecodingError::Kind::dataCorrupted, "no agent outcome");
}

}  // namespace

std::string_view AgentReport::Outcome::name() const {
    // Busy is the variant's fourth case, index 3, and caseNames[3] is "busy". A new case needs its
    // name at the same position.
    return caseNames[value_.index()];
}

std::optional<std::string> AgentReport::Outcome::failure() const {
    // A failed outcome with an empty message still answers a set optional, so it is written with
    // its "_0" member like any other failure.
    if (const auto* failed = std::get_if<Failed>(&value_))
        return failed->message;
    return std::nullopt;
}

void to_json(JSON& json, const AgentReport& report) {
    json = JSON::object();
    json["at"] = secondsFrom(unixEpoch, report.at);
    json["outcome"] = outcomeJSON(report.outcome);
    if (report.lastMeasured)
        json["lastMeasured"] = secondsFrom(unixEpoch, *report.lastMeasured);
    if (report.failingSince)
        json["failingSince"] = secondsFrom(unixEpoch, *report.failingSince);
    json["refused"] = report.refused;
}

void from_json(const JSON& json, AgentReport& report) {
    // Decoded into a local first: when a member is missing or malformed, the exception leaves the
    // caller's report as it was.
    AgentReport read;
    read.at = decodeSecondsFrom(unixEpoch, requiredMember(json, "at"));
    read.outcome = outcomeFrom(requiredMember(json, "outcome"));
    if (const JSON* lastMeasured = optionalMember(json, "lastMeasured"))
        read.lastMeasured = decodeSecondsFrom(unixEpoch, *lastMeasured);
    if (const JSON* failingSince = optionalMember(json, "failingSince"))
        read.failingSince = decodeSecondsFrom(unixEpoch, *failingSince);
    read.refused = decodeStrings(requiredMember(json, "refused"));
    report = std::move(read);
}

namespace AgentReports {

std::optional<std::string> storedText(const AgentReport& report) {
    // The writer would repair bad UTF-8; a report whose texts are not UTF-8 cannot be encoded.
    const auto valid = [](const std::string& text) { return isValidUTF8(text); };
    // The failure message, the refused keychain accounts and the refused list are the report's
    // only free texts. Another text field would need the same check here.
    if (const auto failure = report.outcome.failure(); failure && !valid(*failure))
        return std::nullopt;
    if (const auto* refusal = report.outcome.keychainRefusal();
        refusal && !std::all_of(refusal->accounts.begin(), refusal->accounts.end(), valid))
        return std::nullopt;
    if (!std::all_of(report.refused.begin(), report.refused.end(), valid))
        return std::nullopt;
    return writeJSON(JSON(report), JSONStyle{JSONStyle::Keys::sorted, true, false});
}

std::optional<AgentReport> parse(std::string_view text) {
    return decoded<AgentReport>(text, "The stored agent report");
}

std::optional<AgentReport> read(const HealthMarks& marks) {
    // An error while reading becomes nothing, as a missing mark does. record then goes on as for a
    // first launch, with no lastMeasured or failingSince to carry over.
    return orElse(
        "reading the agent report",
        [&]() -> std::optional<AgentReport> {
            const std::optional<std::string> text = marks.string(markKey);
            if (!text)
                return std::nullopt;
            return parse(*text);
        },
        [](std::exception_ptr) -> std::optional<AgentReport> { return std::nullopt; });
}

AgentReport record(const AgentReport::Outcome& outcome, std::vector<std::string> refused, Instant at,
                   HealthMarks& marks) {
    const std::optional<AgentReport> previous = read(marks);
    using Kind = AgentReport::Outcome::Kind;
    // The answer may then hold another launch's outcome and time, and the `refused` passed in is
    // dropped. With no previous report, busy is stored like any other outcome.
    if (outcome.kind() == Kind::busy && previous)
        return *previous;

    AgentReport report;
    report.at = at;
    report.outcome = outcome;
    if (previous) {
        report.lastMeasured = previous->lastMeasured;
        report.failingSince = previous->failingSince;
    }
    switch (outcome.kind()) {
        case Kind::measured:
            report.lastMeasured = at;
            report.failingSince = std::nullopt;
            break;
        case Kind::offline:
        case Kind::failed:
            // Only the first failure of a run sets the time. Failed on Monday and offline on
            // Tuesday still gives Monday; measured on Wednesday clears it.
            if (!report.failingSince)
                report.failingSince = at;
            break;
        // These leave both times as carried over. If started cleared failingSince, each new launch
        // would restart the count that the offline notice depends on.
        case Kind::started:
        case Kind::busy:
        case Kind::keychain:
            break;
    }
    report.refused = std::move(refused);

    // A report that cannot be encoded is skipped here, so the mark keeps the earlier one.
    if (const std::optional<std::string> text = storedText(report)) {
        // A report that cannot be kept is still the caller's answer.
        orElse(
            "keeping the agent report", [&] { marks.set(*text, markKey); },
            [](std::exception_ptr error) {
                Log::line("The launch report isn't kept: " + Strings::Errors::plain(error));
            });
    }
    return report;
}

}  // namespace AgentReports

AgentReport AgentLaunchEnd::started() const {
    return AgentReports::record(AgentReport::Outcome::started(), {}, now, *marks);
}

AgentReport AgentLaunchEnd::ran(const AgentOutcome& outcome,
                                const std::vector<Keychain::Refusal>& refusals) const {
    // A held lock is looked at first, so it wins over stoppedOffline. The refusals are recorded
    // only for a measured launch.
    if (outcome.lockHeld)
        return AgentReports::record(AgentReport::Outcome::busy(), {}, now, *marks);
    if (outcome.stoppedOffline) {
        AgentReport report = AgentReports::record(AgentReport::Outcome::offline(), {}, now, *marks);
        // The first offline launch of a run gives a difference of 0. After 25 hours (90000 s)
        // there is still no notice, after 27 hours (97200 s) there is; exactly 26 hours is not
        // enough.
        const bool stale = report.failingSince && durationToSeconds(now - *report.failingSince) > staleAfter;
        if (stale) {
            const std::string why = Strings::Measuring::offlineReason();
            const std::string body =
                Strings::Measuring::stoppedNote(Day::of(*report.failingSince, calendar), why);
            // The body names the day the failing began, while the day passed here is today's, for
            // the once-a-day limit.
            FailureNotice(*marks).post(why, body, Day::of(now, calendar), *sink);
        }
        return report;
    }
    std::vector<std::string> accounts;
    accounts.reserve(refusals.size());
    for (const Keychain::Refusal& refusal : refusals)
        accounts.push_back(refusal.account);
    // Refused accounts do not change the outcome to keychain; the launch still counts as measured
    // and ends a failing run.
    return AgentReports::record(AgentReport::Outcome::measured(), once(accounts), now, *marks);
}

AgentReport AgentLaunchEnd::failed(std::string_view message) const {
    // Recorded before the notice, so the report is already stored if posting goes wrong. Unlike
    // the offline case, the notice does not wait for 26 hours.
    AgentReport report =
        AgentReports::record(AgentReport::Outcome::failed(std::string(message)), {}, now, *marks);
    FailureNotice(*marks).post(message, Day::of(now, calendar), *sink);
    return report;
}

std::vector<std::string> AgentLaunchEnd::once(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& name : names) {
        // Searching the output keeps the first-seen order, which a sorted set would lose: b, a, b
        // gives b, a.
        if (std::find(out.begin(), out.end(), name) == out.end())
            out.push_back(name);
    }
    return out;
}

}  // namespace quorvel
