#pragma once
// The background agent's sink: every notice goes to a local sink and to the user's webhook at the
// same time, and counts as delivered when either side took it.
#include <memory>

#include "QuorvelCore/Alerts/WebhookSender.h"
#include "QuorvelCore/Measurement/NotificationSink.h"

namespace quorvel {

class RelaySink final : public NotificationSink {
  public:
    RelaySink(std::shared_ptr<NotificationSink> mac, WebhookSender webhook);

    // Returns once both sides are done: the webhook side within its sender's time limit.
    bool post(const Note& note) override;

    const std::shared_ptr<NotificationSink> mac;  // in the agent, the log line of LogSink
    const WebhookSender webhook;
};

}  // namespace quorvel
