#include "QuorvelCore/Alerts/WebhookSender.h"

#include <utility>

#include "QuorvelCore/Base/Deadline.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Web/TransportError.h"

namespace quorvel {

namespace {

// What one request gave: an HTTP status, or the failure that took its place.
struct Delivery {
    std::optional<int64_t> status{};
    std::optional<WebhookFailure> failure{};
};

WebhookFailure failureOf(const TransportError& error) {
    switch (error.code()) {
        case TransportError::Code::timedOut:
            return WebhookFailure::noAnswer();
        case TransportError::Code::notConnectedToInternet:
        case TransportError::Code::internationalRoamingOff:
        case TransportError::Code::dataNotAllowed:
            return WebhookFailure::offline();
        default:
            return WebhookFailure::unreachable();
    }
}

}  // namespace

WebhookSender::WebhookSender(WebhookSettings settings, std::shared_ptr<HTTPTransport> transport,
                             double timeout, std::function<Instant()> now)
    : settings(std::move(settings)), transport(std::move(transport)), timeout(timeout), now(std::move(now)) {}

WebhookSender::Outcome WebhookSender::send(const Note& note) const {
    std::optional<WebhookAddress> address;
    try {
        address = settings.address();
    } catch (...) {
        logUnexpected("Webhook: the address");
        // The store failed or the saved text no longer parses: either way the settings page must
        // ask for the address again.
        recordFailure(WebhookFailure::unreadable());
        return Outcome::failed(WebhookFailure::unreadable());
    }
    if (!address)
        return Outcome::noAddress();
    return send(note, *address);
}

WebhookSender::Outcome WebhookSender::send(const Note& note, const WebhookAddress& address) const {
    // The work may outlive this call when the limit passes, so it owns the transport and the request.
    std::optional<Delivery> delivery =
        Deadline::value(timeout, [transport = transport, request = address.request(note)]() -> Delivery {
            try {
                return Delivery{transport->send(request).status, std::nullopt};
            } catch (const TransportError& error) {
                return Delivery{std::nullopt, failureOf(error)};
            } catch (...) {
                logUnexpected("Webhook: the delivery");
                return Delivery{std::nullopt, WebhookFailure::unreachable()};
            }
        });

    std::optional<WebhookFailure> failure;
    if (!delivery)
        failure = WebhookFailure::noAnswer();
    else if (delivery->failure)
        failure = delivery->failure;
    else if (*delivery->status < 200 || *delivery->status > 299)
        failure = WebhookFailure::refused(*delivery->status);

    if (failure) {
        recordFailure(*failure);
        return Outcome::failed(*failure);
    }
    recordSent();
    return Outcome::sent();
}

void WebhookSender::recordSent() const {
    const Instant at = now();
    try {
        settings.marks->change(WebhookSettings::statusKey, [&](const std::optional<std::string>& current) {
            WebhookStatus status = WebhookSettings::decode<WebhookStatus>(current).value_or(WebhookStatus{});
            status.sentAt = at;
            return WebhookSettings::encode(status);
        });
    } catch (...) {
        logUnexpected("Webhook: the status");
        // A status that cannot be written is lost; the delivery stands.
    }
}

void WebhookSender::recordFailure(const WebhookFailure& failure) const {
    const Instant at = now();
    try {
        settings.marks->change(WebhookSettings::statusKey, [&](const std::optional<std::string>& current) {
            WebhookStatus status = WebhookSettings::decode<WebhookStatus>(current).value_or(WebhookStatus{});
            status.failedAt = at;
            status.failure = failure;
            return WebhookSettings::encode(status);
        });
    } catch (...) {
        logUnexpected("Webhook: the status");
        // A status that cannot be written is lost; the outcome stands.
    }
}

}  // namespace quorvel
