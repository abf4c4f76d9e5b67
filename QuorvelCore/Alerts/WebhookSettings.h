#pragma once
// Where the user's one chat webhook lives: the address in the secret store (it is a secret: whoever
// holds it can post to the user's chat), and what the settings page shows of it and the outcome of
// the last deliveries as preference marks that every program reads.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Alerts/WebhookAddress.h"
#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Measurement/HealthMarks.h"
#include "QuorvelCore/Records/Alerts/WebhookFailure.h"
#include "QuorvelCore/Secrets/SecretStore.h"

namespace quorvel {

// What the settings page shows of the saved webhook: never the address, only its service and host.
struct WebhookShown {
    std::string kind{};  // WebhookAddress::Service::kind()
    std::string host{};  // lower-cased, or ""

    bool operator==(const WebhookShown&) const = default;
};

// The outcome of the last deliveries. A delivery sets sentAt, a failure sets failedAt and failure;
// neither clears the other.
struct WebhookStatus {
    std::optional<Instant> sentAt{};
    std::optional<Instant> failedAt{};
    std::optional<WebhookFailure> failure{};

    // A failure after the last success (an equal instant is not failing).
    bool failing() const;

    bool operator==(const WebhookStatus&) const = default;
};

// As kept in the marks: {"kind","host"}; {"sentAt","failedAt","failure"} with ISO 8601 instants, a
// failure as {"refused":{"_0":404}} or {"noAnswer":{}}. Reading throws on anything else.
void to_json(JSON& json, const WebhookShown& shown);
void from_json(const JSON& json, WebhookShown& shown);
void to_json(JSON& json, const WebhookFailure& failure);
void to_json(JSON& json, const WebhookStatus& status);
void from_json(const JSON& json, WebhookStatus& status);
WebhookFailure webhookFailure(const JSON& json);

struct WebhookSettings {
    static constexpr std::string_view account = "alerts.webhook";
    static constexpr std::string_view shownKey = "webhook.shown";
    static constexpr std::string_view statusKey = "webhook.status";

    std::shared_ptr<SecretStore> store;  // holds the address
    std::shared_ptr<HealthMarks> marks;  // holds the two marks

    // The saved address, or nothing when none is saved. Throws the secret store's errors unchanged,
    // and WebhookAddressError when the saved text no longer parses.
    std::optional<WebhookAddress> address() const;
    // Keeps the address, shows its service and host, and starts it with an empty status. The secret
    // is written first, under the marks' lock with the shown mark, so a stop between the writes leaves
    // a secret the page does not show, which settle() takes back. When the secret store fails its
    // error is thrown and the marks are left as they were; when the shown mark cannot be kept, the
    // secret is put back as it was and the marks' FileError is thrown. A secret there before that
    // does not open is not needed: it is replaced, and put back as none.
    void save(const WebhookAddress& address) const;
    // Forgets both marks, then the address: a stop in between leaves a secret with no mark, which
    // settle() removes. Over marks that cannot be read (an unreadable preferences file) the marks'
    // FileError is thrown and nothing is removed. When the secret store fails its error is thrown and
    // the marks are put back as they were.
    void remove() const;
    // Settles what a stop between the writes of save() or remove() left, so that nothing is posted to
    // an address the page does not show: a secret with no shown mark is removed with the status; a
    // secret whose mark shows another service or host (a replacing save cut after the secret) gets
    // its own mark and an empty status. A mark that is there but does not read (a cut text, a value
    // that is not a text) was damaged, not left by a stop: its secret stays and is shown again. Marks
    // that cannot be read at the moment (a damaged or unreadable preferences file, a link to nothing)
    // settle nothing: the secret stays for a later start. Marks started anew over a damaged file show
    // a secret with no mark again at the first settle that reads them, and only then. Run at the start
    // of the programs that read the webhook. Throws the secret store's errors, and the marks' when a
    // settled mark cannot be kept.
    void settle() const;

    // Nothing when the mark is missing or does not read.
    std::optional<WebhookShown> shown() const;
    // What the page shows: shown(), or while the marks cannot be read (an unreadable preferences
    // file), the kept address's service and host, so that a kept webhook is never shown as none.
    // Nothing then when no address is kept; an empty kind and host when it is kept but does not open.
    std::optional<WebhookShown> shownOrKept() const;
    // The empty status when the mark is missing or does not read.
    WebhookStatus status() const;

    // What the page shows of the address: its service's kind and its host, lower-cased.
    static WebhookShown shownOf(const WebhookAddress& address);

    // Compact JSON with "/" written as "\/"; nothing when the value cannot be written.
    static std::optional<std::string> encode(const JSON& value);
    static std::optional<std::string> encode(const WebhookShown& shown);
    static std::optional<std::string> encode(const WebhookStatus& status);
    // The value of the text, or nothing when the text is absent or does not read as T. Defined for
    // WebhookShown and WebhookStatus; other records add their own specialisation.
    template <typename T>
    static std::optional<T> decode(const std::optional<std::string>& text);
};

template <>
std::optional<WebhookShown> WebhookSettings::decode<WebhookShown>(const std::optional<std::string>& text);
template <>
std::optional<WebhookStatus> WebhookSettings::decode<WebhookStatus>(const std::optional<std::string>& text);

std::string_view storedValue(WebhookFailure::Case which);

}  // namespace quorvel
