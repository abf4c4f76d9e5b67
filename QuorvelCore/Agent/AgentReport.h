#pragma once
// The report each launch of the background agent leaves behind for the other programs: when it
// ended, how, when measuring last succeeded and since when launches have been failing. It is kept as
// JSON text in the health mark "health.agentReport".
//
// AgentReports reads and records it; AgentLaunchEnd is what the agent program calls at the start
// and the end of a launch: it records the matching report and, when a launch failed or the computer
// has been offline too long, posts a desktop notice at most once a day.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Secrets/Keychain.h"

namespace quorvel {

class HealthMarks;
class NotificationSink;
struct AgentOutcome;

struct AgentReport {
    // How a launch ended.
    class Outcome {
      public:
        // The launch has begun and not ended (or ended without a trace: killed).
        struct Started {
            bool operator==(const Started&) const = default;
        };
        // The agent job ended without an error, did not find the lock held, did not stop offline.
        struct Measured {
            bool operator==(const Measured&) const = default;
        };
        // The agent job ended because the computer was offline.
        struct Offline {
            bool operator==(const Offline&) const = default;
        };
        // The first run found another run holding the run lock.
        struct Busy {
            bool operator==(const Busy&) const = default;
        };
        // The launch failed; the text is the caller's (an error's plain text, the watchdog's).
        struct Failed {
            std::string message;
            bool operator==(const Failed&) const = default;
        };
        // The secret store refused these accounts' keys. Nothing on Linux records it (the file store
        // never refuses), but stored reports may carry it and the diagnosis reads it.
        struct KeychainRefused {
            std::vector<std::string> accounts;
            bool locked = false;
            bool operator==(const KeychainRefused&) const = default;
        };

        using Case = std::variant<Started, Measured, Offline, Busy, Failed, KeychainRefused>;
        // In case order; each one's stored name is its lower-case name below.
        enum class Kind { started, measured, offline, busy, failed, keychain };

        static Outcome started() { return Outcome(Started{}); }
        static Outcome measured() { return Outcome(Measured{}); }
        static Outcome offline() { return Outcome(Offline{}); }
        static Outcome busy() { return Outcome(Busy{}); }
        static Outcome failed(std::string message) { return Outcome(Failed{std::move(message)}); }
        static Outcome keychain(std::vector<std::string> accounts, bool locked) {
            return Outcome(KeychainRefused{std::move(accounts), locked});
        }

        Kind kind() const { return static_cast<Kind>(value_.index()); }
        // "started", "measured", "offline", "busy", "failed" or "keychain".
        std::string_view name() const;
        // The text of a `failed` outcome; nothing for every other case.
        std::optional<std::string> failure() const;
        // The payload of a `keychain` outcome, or null.
        const KeychainRefused* keychainRefusal() const { return std::get_if<KeychainRefused>(&value_); }
        const Case& value() const { return value_; }

        bool operator==(const Outcome&) const = default;

      private:
        explicit Outcome(Case value) : value_(std::move(value)) {}
        Case value_;
    };

    Instant at{};  // when this report was recorded
    Outcome outcome = Outcome::started();
    std::optional<Instant> lastMeasured{};  // when a launch last ended measured
    std::optional<Instant> failingSince{};  // start of the current run of failed or offline launches
    std::vector<std::string> refused{};     // secret-store accounts refused during the launch, each once

    bool operator==(const AgentReport&) const = default;
};

// JSON: {"at", "failingSince", "lastMeasured", "outcome", "refused"}; instants as seconds since 1970
// with fractions, the two optional ones left out when absent; the outcome as {"<case>": {}}, with
// {"_0": text} for failed and {"_0": [accounts], "locked": bool} for keychain. Reading needs "at",
// "outcome" (exactly one case name) and "refused"; other keys are ignored. Throws DecodingError.
void to_json(JSON& json, const AgentReport& report);
void from_json(const JSON& json, AgentReport& report);

namespace AgentReports {

inline constexpr std::string_view markKey = "health.agentReport";

// The stored report: one line of JSON, keys sorted, "/" written "\/". Nothing when the report cannot
// be encoded (text that is not UTF-8).
std::optional<std::string> storedText(const AgentReport& report);
// The report of a stored text; nothing when it does not decode.
std::optional<AgentReport> parse(std::string_view text);

// The stored report, or nothing when the mark is missing or does not decode. Never fails.
std::optional<AgentReport> read(const HealthMarks& marks);
// Records how a launch went: carries lastMeasured and failingSince on from the previous report
// (measured sets lastMeasured and clears failingSince; offline and failed start failingSince when it
// is not running yet), stores the new report and answers it. A busy launch never replaces an
// existing report: the previous one is answered and nothing is stored.
AgentReport record(const AgentReport::Outcome& outcome, std::vector<std::string> refused, Instant at,
                   HealthMarks& marks);

}  // namespace AgentReports

// What the agent program calls at the start and the end of a launch; built afresh for each call with
// the current time, so every report recorded through it carries that time.
struct AgentLaunchEnd {
    // Offline launches are worth a notice once they have been failing for longer than this.
    static constexpr double staleAfter = 93600;  // seconds: 26 hours

    std::shared_ptr<HealthMarks> marks;
    std::shared_ptr<NotificationSink> sink;
    Instant now{};
    Calendar calendar = Calendar::utc();

    // Records `started`.
    AgentReport started() const;
    // Records how the agent job ended: busy when the first run found the lock held; offline when it
    // stopped offline, with the stopped-measuring notice (at most once a day) once launches have been
    // failing for more than 26 hours; otherwise measured with the refused accounts, each once.
    AgentReport ran(const AgentOutcome& outcome, const std::vector<Keychain::Refusal>& refusals) const;
    // Records `failed` with the text and posts the failure notice (at most once a day).
    AgentReport failed(std::string_view message) const;

    // The names without repeats, each at its first place.
    static std::vector<std::string> once(const std::vector<std::string>& names);
};

}  // namespace quorvel
