#pragma once
// The confirmed alert e-mail address and the outcome of the last sends: two small records kept as
// health marks ("alertEmail.state", "alertEmail.status"), written by the settings screen and read by
// the agent's mailer, which writes the status. Plus the three pure text rules of the address set-up.
//
// A record is compact JSON with its field names as keys, absent fields left out and instants as ISO
// 8601 UTC text with whole seconds. A missing mark, or one that does not read, is the default record.
// Changes go through HealthMarks::change, so a read and its write are one step under the preferences
// lock and a writer in another program cannot slip in between.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Alerts/AlertChoices.h"
#include "QuorvelCore/Alerts/AlertEmailError.h"
#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Base/Time.h"

namespace quorvel {

class HealthMarks;

struct AlertEmailState {
    // An outstanding confirmation code.
    struct Pending {
        std::string address;  // trimmed, as sent to the relay
        Instant expiresAt;
        int64_t triesLeft = 0;
        bool operator==(const Pending&) const = default;
    };

    std::optional<std::string> address{};  // the confirmed address e-mails go to
    std::optional<Instant> verifiedAt{};
    bool on = true;
    std::optional<Pending> pending{};
    bool removalPending = false;  // forgotten here, not yet at the relay

    bool operator==(const AlertEmailState&) const = default;
};

struct AlertEmailStatus {
    std::optional<Instant> sentAt{};
    std::optional<Instant> waitUntil{};  // nothing is sent before it
    std::optional<AlertEmailError> problem{};
    std::optional<Instant> problemAt{};
    std::optional<int64_t> sendsLeft{};
    std::optional<std::string> sendsDay{};  // the UTC day sendsLeft belongs to

    bool operator==(const AlertEmailStatus&) const = default;
};

void to_json(JSON& json, const AlertEmailState& state);
void from_json(const JSON& json, AlertEmailState& state);
void to_json(JSON& json, const AlertEmailStatus& status);
void from_json(const JSON& json, AlertEmailStatus& status);

struct AlertEmailSettings {
    static constexpr std::string_view stateKey = "alertEmail.state";
    static constexpr std::string_view statusKey = "alertEmail.status";

    std::shared_ptr<HealthMarks> marks;

    AlertEmailState state() const;
    AlertEmailStatus status() const;
    AlertChoices choices() const;
    void save(const AlertEmailState& state) const;
    void save(const AlertEmailStatus& status) const;
    void save(const AlertChoices& choices) const;
    // Reads, changes and writes one record as one step.
    void changeState(const std::function<void(AlertEmailState&)>& change) const;
    void changeStatus(const std::function<void(AlertEmailStatus&)>& change) const;

    // The address as shown and logged: its first character, "•••" and the part from the last "@"
    // ("a•••@example.com"); "•••" alone without an "@" or with one first.
    static std::string masked(std::string_view address);
    // The address trimmed when it looks like one (one "@", a local part of 1-64 characters, a domain
    // of at least two non-empty labels whose last has 2 or more, 254 characters at most, no inner
    // white space); nothing otherwise.
    static std::optional<std::string> plausible(std::string_view typed);
    // The ASCII digits of the typed text, the first six.
    static std::string digits(std::string_view typed);
};

}  // namespace quorvel
