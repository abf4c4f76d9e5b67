#pragma once
// Delivers one notice to the user's saved webhook: one request, held to a time limit, whose outcome
// is recorded in the webhook status for the settings page. No retry: the notice is offered again at
// the next delivery when this one fails.
#include <functional>
#include <memory>
#include <optional>

#include "QuorvelCore/Alerts/WebhookAddress.h"
#include "QuorvelCore/Alerts/WebhookSettings.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Measurement/NotificationSink.h"
#include "QuorvelCore/Web/HTTPTransport.h"

namespace quorvel {

struct WebhookSender {
    static constexpr double defaultTimeout = 15;

    struct Outcome {
        enum class Case { failed, noAddress, sent };

        Case which = Case::noAddress;
        std::optional<WebhookFailure> failure{};  // only for failed

        static Outcome failed(WebhookFailure failure) { return {Case::failed, failure}; }
        static Outcome noAddress() { return {Case::noAddress, std::nullopt}; }
        static Outcome sent() { return {Case::sent, std::nullopt}; }

        bool operator==(const Outcome&) const = default;
    };

    WebhookSettings settings;
    std::shared_ptr<HTTPTransport> transport;
    double timeout = defaultTimeout;  // seconds, for the whole delivery
    std::function<Instant()> now;

    WebhookSender(
        WebhookSettings settings, std::shared_ptr<HTTPTransport> transport, double timeout = defaultTimeout,
        std::function<Instant()> now = [] { return quorvel::now(); });

    // To the saved webhook: noAddress when none is saved (the status is left alone), failed(unreadable)
    // when it cannot be read. Never throws.
    Outcome send(const Note& note) const;
    // To the given address; the status written is the saved webhook's, whichever address this is.
    // Returns within `timeout` seconds, however long the service takes. Never throws.
    Outcome send(const Note& note, const WebhookAddress& address) const;

  private:
    void recordSent() const;
    void recordFailure(const WebhookFailure& failure) const;
};

}  // namespace quorvel
