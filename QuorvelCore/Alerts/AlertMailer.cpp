/*
 * Turns stored alerts into e-mails sent through the relay, one pass at a time. Each deliver
 * function checks the user's topics, asks ready() for an address, gathers its items from the
 * database and hands them to send(). There the sent-e-mail log decides which items still go out,
 * and each answer is written back to the log and to the settings' status. A failure goes through
 * stop(), which stores the hold-off that ready() reads at the next pass. The order of passes holds
 * only for work queued through enqueue(); a deliver function called directly runs at once on the
 * caller's thread.
 */
#include "QuorvelCore/Alerts/AlertMailer.h"

#include <exception>
#include <mutex>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "QuorvelCore/Alerts/AlertEmailComposition.h"
#include "QuorvelCore/Alerts/Notifier.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Deadline.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/MachineCode.h"
#include "QuorvelCore/BetterKeywords/OpportunityScan.h"
#include "QuorvelCore/Database/EmailLog.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/DeveloperAccounts/AppleAdsPopularity.h"
#include "QuorvelCore/Measurement/HealthMarks.h"
#include "QuorvelCore/Strings/AlertEmail.h"
#include "QuorvelCore/Strings/Errors.h"

namespace quorvel {

using Kind = AlertEmailError::Kind;

// Chains the passes: each new one waits for the one queued before it.
class AlertMailer::Passes {
  public:
    // The lock covers both reading last_ and replacing it, so two callers can't chain to the same
    // predecessor. The caller never waits here: the waiting happens inside the new task.
    Handle enqueue(std::function<void()> body) {
        std::lock_guard guard(lock_);
        auto done = std::make_shared<std::promise<void>>();
        Handle handle = done->get_future().share();
        Task::detached([previous = last_, body = std::move(body), done]() mutable {
            // The first pass finds last_ still empty, and waiting on an empty future is undefined,
            // hence the check.
            if (previous.valid())
                previous.wait();
            body();
            // Reached only when the body returns normally, so bodies must not throw;
            // AlertMailer::enqueue catches everything before it gets here.
            done->set_value();
        });
        last_ = handle;
        return handle;
    }

  private:
    std::mutex lock_;
    Handle last_;
};

namespace {

std::string utcDay(Instant instant) {
    return Day::of(instant, Calendar::utc()).string();
}

void line(const std::string& text) {
    Log::line("E-mail alerts: " + text);
}

}  // namespace

AlertMailer::AlertMailer(AlertEmailClient client, AlertEmailSettings settings, double timeout,
                         std::function<Instant()> now)
    : client(std::move(client)),
      settings(std::move(settings)),
      timeout(timeout),
      now(std::move(now)),
      passes_(std::make_shared<Passes>()) {}

AlertMailer AlertMailer::live(std::shared_ptr<HTTPTransport> transport, std::function<Instant()> now) {
    AlertEmailClient client = AlertEmailClient::live(MachineCode::current(), std::move(transport));
    // Both the client and the mailer need the clock, so it is copied here before the mailer takes
    // it by move below.
    client.now = now;
    return AlertMailer(std::move(client), AlertEmailSettings{std::make_shared<PreferencesHealthMarks>()},
                       defaultTimeout, std::move(now));
}

AlertMailer::Handle AlertMailer::enqueue(Pass pass) const {
    // The pass works on a copy, so later changes to this mailer's fields don't reach it and the
    // mailer may be gone by the time it runs. The copy shares passes_, which is what keeps all
    // copies on one chain.
    return passes_->enqueue([copy = *this, pass = std::move(pass)] {
        try {
            pass(copy);
        } catch (const CancellationError&) {
            // Nothing is half done: the outcome of a send is recorded with its answer.
        } catch (...) {
            logUnexpected("An e-mail pass");
        }
    });
}

std::optional<std::string> AlertMailer::ready() const {
    const AlertEmailState state = settings.state();
    if (state.removalPending) {
        const AlertEmailClient relay = client;
        // Two layers of optional: the outer one is empty when the relay didn't answer in time, the
        // inner one is empty when the removal succeeded. Only an answer without an error clears
        // the pending mark, so a time-out leaves it for a later pass.
        const std::optional<std::optional<AlertEmailError>> answer =
            Deadline::value(timeout, [relay] { return relay.remove(); });
        if (answer && !*answer)
            settings.changeState([](AlertEmailState& fresh) { fresh.removalPending = false; });
        return std::nullopt;
    }
    if (!state.on || !state.address || !state.verifiedAt)
        return std::nullopt;
    const AlertEmailStatus status = settings.status();
    // The hold-off ends at the very instant stored: with waitUntil 10:15, a pass at 10:15 sends
    // again.
    if (status.waitUntil && *status.waitUntil > now())
        return std::nullopt;
    return state.address;
}

void AlertMailer::send(const std::vector<Item>& items, const std::string& address,
                       const QuorvelDatabase& db) const {
    if (items.empty())
        return;
    std::vector<std::string> keys;
    for (const Item& item : items)
        keys.insert(keys.end(), item.keys.begin(), item.keys.end());
    std::set<std::string> recorded;
    try {
        // One lookup for the keys of all items. If the log can't be read nothing is sent, since
        // items already mailed could not be told from new ones.
        recorded = EmailLog::emailed(db, keys);
    } catch (const Error&) {
        return;
    }
    // Records all keys of the item under one outcome. A database error here is only logged and the
    // loop goes on; the keys then stay out of the log and the item is offered again later.
    const auto note = [&](const Item& item, EmailOutcome outcome, Instant at) {
        try {
            EmailLog::noteEmailed(db, item.keys, item.alert.kind(), item.day, outcome, at);
        } catch (const Error& error) {
            line("an e-mail's outcome couldn't be noted: " + Strings::Errors::plain(error));
        }
    };
    int64_t count = 0;
    for (const Item& item : items) {
        // One unrecorded key is enough: with keys a and b and only a in the log, the item goes out
        // and both are recorded. An item without keys is never fresh and is skipped.
        bool fresh = false;
        for (const std::string& key : item.keys)
            fresh = fresh || !recorded.contains(key);
        if (!fresh)
            continue;
        const AlertEmailClient relay = client;
        // The call captures copies of the client, the alert and the address, so it doesn't depend
        // on this loop's variables.
        std::optional<AlertEmailClient::Result<AlertEmailClient::Sent>> answer = Deadline::value(
            timeout, [relay, alert = item.alert, address] { return relay.send(alert, address); });
        // Read after the answer, so hold-offs and recorded times count from its arrival and not
        // from the start of the send.
        const Instant at = now();
        if (!answer) {
            // A time-out is handled as a network failure. wait() gives none for that kind, so the
            // next pass may try again at once, but the remaining items of this one are left.
            const AlertEmailError error = AlertEmailError::of(Kind::network);
            stop(error, at);
            log(count, error);
            return;
        }
        if (const auto* error = std::get_if<AlertEmailError>(&*answer)) {
            // A refusal concerns this item alone, so the loop goes on and no hold-off is set.
            // Recording it keeps the same item from being offered at every pass.
            if (error->kind() == Kind::badAlert) {
                note(item, EmailOutcome::refused, at);
                line("the server refused a " + std::string(item.alert.kind()) +
                     " e-mail; it stays in the window");
                continue;
            }
            stop(*error, at);
            log(count, *error);
            return;
        }
        const AlertEmailClient::Sent sent = std::get<AlertEmailClient::Sent>(*answer);
        note(item, sent.duplicate ? EmailOutcome::duplicate : EmailOutcome::sent, at);
        // A success clears the last problem. An older waitUntil can stay, because ready() let this
        // pass through only once it had run out.
        settings.changeStatus([&](AlertEmailStatus& status) {
            if (!sent.duplicate)
                status.sentAt = at;
            // With the allowance used up, ready() holds every pass back until the next UTC
            // midnight: an answer at 23:30 UTC means half an hour, one at 00:10 almost a day.
            if (sent.sendsLeft <= 0)
                status.waitUntil = AlertEmailClient::nextUTCMidnight(at);
            status.problem.reset();
            status.problemAt.reset();
            status.sendsLeft = sent.sendsLeft;
            status.sendsDay = utcDay(at);
        });
        if (!sent.duplicate)
            ++count;
        if (sent.sendsLeft <= 0) {
            log(count, std::nullopt);
            return;
        }
    }
    log(count, std::nullopt);
}

// Some kinds carry their own end in until(), which may be empty and then means no hold-off;
// rateLimited falls back to 15 minutes instead, so a failure at 10:00 without an end holds until
// 10:15. The fixed waits are 6 hours, 10 minutes and 1 hour. Kinds not listed give none.
std::optional<Instant> AlertMailer::wait(const AlertEmailError& error, Instant now) {
    using std::chrono::seconds;
    switch (error.kind()) {
        case Kind::updateRequired:
        case Kind::badEmail:
            return now + seconds(21600);
        case Kind::warmingUp:
        case Kind::startLimit:
        case Kind::mailboxLimit:
        case Kind::sendLimit:
        case Kind::busy:
            return error.until();
        case Kind::rateLimited:
            return error.until().value_or(now + seconds(900));
        case Kind::server:
        case Kind::badRequest:
        case Kind::unreadable:
            return now + seconds(600);
        case Kind::unavailable:
            return now + seconds(3600);
        default:
            return std::nullopt;
    }
}

void AlertMailer::stop(const AlertEmailError& error, Instant at) const {
    // waitUntil is overwritten even when wait() gives nothing, so each failure replaces the
    // hold-off of the one before.
    settings.changeStatus([&](AlertEmailStatus& status) {
        status.waitUntil = wait(error, at);
        status.problem = error;
        status.problemAt = at;
    });
    // The relay doesn't accept this address as confirmed, so it is forgotten here. ready() then
    // gives nothing until an address and its confirmation are stored again.
    if (error.kind() == Kind::notVerified || error.kind() == Kind::addressMismatch) {
        settings.changeState([](AlertEmailState& state) {
            state.address.reset();
            state.verifiedAt.reset();
        });
    }
}

void AlertMailer::log(int64_t count, const std::optional<AlertEmailError>& error) const {
    if (count <= 0 && !error)
        return;
    std::string text = fmt::format("{} sent", count);
    if (error)
        text += ", then stopped: " + Strings::AlertEmail::problem(*error, now(), Calendar::current());
    line(text);
}

void AlertMailer::deliverUrgent(const std::shared_ptr<QuorvelDatabase>& db, const Day& today) const {
    if (!settings.choices().sends(AlertTopic::storeProblems))
        return;
    // Asked only after the topic check, because ready() may itself call the relay for a pending
    // removal.
    const std::optional<std::string> address = ready();
    if (!address)
        return;
    std::vector<Item> items;
    try {
        items = AlertEmailComposition::storeProblems(*db, today);
    } catch (const Error& error) {
        line("the store problems couldn't be read: " + Strings::Errors::plain(error));
        return;
    }
    send(items, *address, *db);
}

void AlertMailer::deliverDaily(const std::shared_ptr<QuorvelDatabase>& db, const Day& day,
                               const Calendar& calendar, std::optional<Instant> at) const {
    const AlertChoices choices = settings.choices();
    const bool moves = choices.sends(AlertTopic::dailyMoves);
    const bool intruders = choices.sends(AlertTopic::nameIntruders);
    const bool rivals = choices.sends(AlertTopic::competitorChanges);
    if (!moves && !intruders && !rivals)
        return;
    const std::optional<std::string> address = ready();
    if (!address)
        return;
    // The given instant only decides whether the day is over; send() reads the clock itself for
    // each answer.
    const Instant instant = at.value_or(now());
    std::vector<Item> items;
    try {
        // The same rule as the day's summary notice: every own app ran, and before 20:00 none
        // still has samples due.
        if (!Notifier::dayIsOver(db, day, calendar, instant))
            return;
        try {
            // For 2026-03-31 the limit passed is 2026-03-01. The inner try keeps a failed clean-up
            // from costing the day's e-mails.
            EmailLog::pruneEmailed(*db, day.adding(-30, calendar));
        } catch (const Error&) {
            // Old rows only cost space; the next daily pass prunes them.
        }
        // The order of the blocks is the order of sending, so when the allowance runs out midway
        // the rival changes are the first to be left over. All items are gathered before the first
        // send: a read error in any block sends none.
        if (moves) {
            if (std::optional<Item> summary = AlertEmailComposition::summary(*db, day))
                items.push_back(std::move(*summary));
        }
        if (intruders) {
            for (Item& item : AlertEmailComposition::nameIntruders(*db, day))
                items.push_back(std::move(item));
        }
        if (rivals) {
            for (Item& item : AlertEmailComposition::rivalChanges(*db, day))
                items.push_back(std::move(item));
        }
    } catch (const Error& error) {
        line("the day's alerts couldn't be read: " + Strings::Errors::plain(error));
        return;
    }
    send(items, *address, *db);
}

void AlertMailer::deliverWeekly(const std::shared_ptr<QuorvelDatabase>& db, const Day& day,
                                std::optional<NextStepDismissals> dismissals) const {
    if (!settings.choices().sends(AlertTopic::betterKeywords))
        return;
    const std::optional<std::string> address = ready();
    if (!address)
        return;
    // The start of the week names both the scan that must be finished and the marker: a week
    // starting 2026-03-01 gives "better:2026-03-01".
    const std::string week = AppleAdsPopularity::lastCompleteWeek(day).start.string();
    const std::string marker = "better:" + week;
    std::vector<Item> items;
    try {
        // The to-do page keeps them in the database, where this agent sees the same ones.
        if (!dismissals)
            dismissals =
                NextStepDismissals::decoded(SettingStore::setting(*db, NextStepDismissals::storageKey));
        // Until the week's scan is over its finds are not all in; a later run tries again.
        if (SettingStore::setting(*db, OpportunityScan::weekKey) != week)
            return;
        // The marker sits in the same log as the item keys, and any outcome under it ends the
        // week.
        if (EmailLog::emailOutcome(*db, marker))
            return;
        items = AlertEmailComposition::betterKeywords(db, day, *dismissals);
        std::vector<std::string> keys;
        for (const Item& item : items)
            keys.insert(keys.end(), item.keys.begin(), item.keys.end());
        const std::set<std::string> recorded = EmailLog::emailed(*db, keys);
        // Compares distinct keys, since items may share one. With two of three keys recorded the
        // pass goes on to send; a later pass that finds all three writes the marker. It is not
        // written right after a send, because a send can stop midway. A week without items matches
        // at 0 and 0 and is marked at once.
        if (recorded.size() == std::set<std::string>(keys.begin(), keys.end()).size()) {
            EmailLog::noteEmailed(*db, {marker}, AlertEmail{AlertEmail::BetterKeywords{}}.kind(), day,
                                  EmailOutcome::nothing, now());
            return;
        }
    } catch (const Error& error) {
        line("the better keywords couldn't be read: " + Strings::Errors::plain(error));
        return;
    }
    send(items, *address, *db);
}

}  // namespace quorvel
