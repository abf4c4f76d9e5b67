#pragma once
// Alert e-mails through the maker's relay, in three passes of the agent job: the urgent pass (store
// problems, after every run), the daily pass (the summary of rank moves, other apps on the user's
// app names, competitors' listing changes, once the day's measuring is over) and the weekly pass (the
// better keywords of the week, once the week's scan is done). Each item goes out once: its keys are looked up
// in the sent-e-mail log before the send and recorded there, in one transaction, with the relay's answer. A
// failure or time-out records nothing, so the item is offered again at a later pass; an item the relay
// refuses is recorded refused.
//
// The passes of one mailer and its copies run one after another on a task of their own, in the order
// they were queued. A pass never throws: every failure ends it with one line on standard output
// beginning "E-mail alerts: ". No line holds the address, a token or a body.
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Alerts/AlertEmailClient.h"
#include "QuorvelCore/Alerts/AlertEmailSettings.h"
#include "QuorvelCore/Alerts/AlertMailerItem.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/ReadModels/NextStepDismissals.h"
#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

class HTTPTransport;
class QuorvelDatabase;

struct AlertMailer {
    using Item = AlertMailerItem;
    // A queued pass, given the mailer as it was when queued.
    using Pass = std::function<void(const AlertMailer&)>;
    // Done once its pass has run (and every pass queued before it).
    using Handle = std::shared_future<void>;

    static constexpr double defaultTimeout = 20;

    AlertEmailClient client;
    AlertEmailSettings settings;
    double timeout = defaultTimeout;  // seconds, for each relay call
    std::function<Instant()> now = [] { return quorvel::now(); };

    AlertMailer(
        AlertEmailClient client, AlertEmailSettings settings, double timeout = defaultTimeout,
        std::function<Instant()> now = [] { return quorvel::now(); });

    // The agent's mailer: the live client (machine code of this computer) over the transport, the
    // preferences' marks, the given clock.
    static AlertMailer live(std::shared_ptr<HTTPTransport> transport, std::function<Instant()> now);

    // Runs the pass on a task after every pass queued before it on this mailer or its copies.
    Handle enqueue(Pass pass) const;

    void deliverUrgent(const std::shared_ptr<QuorvelDatabase>& db, const Day& today) const;
    void deliverDaily(const std::shared_ptr<QuorvelDatabase>& db, const Day& day, const Calendar& calendar,
                      std::optional<Instant> at = std::nullopt) const;
    // Once a week, after the week's better-keyword scan: without dismissals, the stored ones. A week
    // whose items were all recorded gets its marker ("better:" + week start), so later passes of the
    // week stop before the advice is computed.
    void deliverWeekly(const std::shared_ptr<QuorvelDatabase>& db, const Day& day,
                       std::optional<NextStepDismissals> dismissals = std::nullopt) const;

    // The address to send to: on, confirmed, no removal pending and no hold-off in force. A pending
    // removal is asked for first (and nothing is sent in that pass).
    std::optional<std::string> ready() const;
    // Sends the items that still have a key not in the log, one after another.
    void send(const std::vector<Item>& items, const std::string& address, const QuorvelDatabase& db) const;
    // The hold-off after a failure; nothing when none.
    static std::optional<Instant> wait(const AlertEmailError& error, Instant now);

  private:
    class Passes;
    std::shared_ptr<Passes> passes_;

    void stop(const AlertEmailError& error, Instant at) const;
    void log(int64_t count, const std::optional<AlertEmailError>& error) const;
};

}  // namespace quorvel
