#include "QuorvelCore/Alerts/RelaySink.h"

#include <utility>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"

namespace quorvel {

RelaySink::RelaySink(std::shared_ptr<NotificationSink> mac, WebhookSender webhook)
    : mac(std::move(mac)), webhook(std::move(webhook)) {}

bool RelaySink::post(const Note& note) {
    bool local = false;
    WebhookSender::Outcome outcome = WebhookSender::Outcome::noAddress();
    try {
        // A slow webhook must not hold the log line back, nor the other way round.
        TaskGroup both;
        both.spawn([&] { local = mac->post(note); });
        both.spawn([&] { outcome = webhook.send(note); });
        both.wait();
    } catch (...) {
        logUnexpected("Notices: a side could not start");
        // Neither side throws; a child that could not start leaves its side undelivered.
    }
    return local || outcome.which == WebhookSender::Outcome::Case::sent;
}

}  // namespace quorvel
