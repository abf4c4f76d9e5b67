/*
 * Leads an alert address from typed text through a confirmation code to a confirmed address, and
 * removes it again. The stored AlertEmailState is the only memory between the steps: sendCode
 * leaves a pending code in it, verify turns that into the address, and phase derives what to show.
 * Calls to the client are made between state changes, not inside them, so each change works on a
 * freshly read record.
 */
#include "QuorvelCore/Alerts/AlertEmailSetup.h"

namespace quorvel {

namespace {

using Kind = AlertEmailError::Kind;

}  // namespace

// A pending code wins over a confirmed address, so replacing an address shows the code step until
// verify or cancelCode ends it.
AlertEmailSetup::Phase AlertEmailSetup::phase() const {
    const AlertEmailState state = settings.state();
    if (state.pending)
        return CodeSent{state.pending->address, state.pending->expiresAt, state.pending->triesLeft};
    if (state.address)
        return Verified{*state.address, state.verifiedAt};
    return NoAddress{};
}

std::optional<AlertEmailError> AlertEmailSetup::sendCode(std::string_view typed) const {
    const std::optional<std::string> address = AlertEmailSettings::plausible(typed);
    if (!address)
        return AlertEmailError::of(Kind::badEmail);
    // A removal still owed to the relay goes first. If it fails, the flag stays set and the next
    // sendCode tries again.
    if (settings.state().removalPending) {
        if (std::optional<AlertEmailError> error = client.remove())
            return error;
        settings.changeState([](AlertEmailState& state) { state.removalPending = false; });
    }
    AlertEmailClient::Result<AlertEmailClient::CodeSent> answer = client.start(*address);
    if (auto* error = std::get_if<AlertEmailError>(&answer))
        return *error;
    const AlertEmailClient::CodeSent sent = std::get<AlertEmailClient::CodeSent>(answer);
    settings.changeState([&](AlertEmailState& state) {
        state.pending = AlertEmailState::Pending{*address, sent.expiresAt, sent.tries};
    });
    return std::nullopt;
}

std::optional<AlertEmailError> AlertEmailSetup::verify(std::string_view typed) const {
    const AlertEmailState state = settings.state();
    if (!state.pending)
        return AlertEmailError::of(Kind::noCode);
    const std::string code = AlertEmailSettings::digits(typed);
    if (code.size() != 6)
        return AlertEmailError::of(Kind::codeIncomplete);
    // Keeps the pending code but with 0 tries, so phase still reports it and later calls to verify
    // end in codeExpired without asking the relay.
    const auto noTriesLeft = [this] {
        settings.changeState([](AlertEmailState& fresh) {
            if (fresh.pending)
                fresh.pending->triesLeft = 0;
        });
    };
    if (state.pending->expiresAt <= now() || state.pending->triesLeft < 1) {
        noTriesLeft();
        return AlertEmailError::of(Kind::codeExpired);
    }
    const std::optional<AlertEmailError> error = client.verify(code);
    if (!error) {
        const Instant at = now();
        settings.changeState([&](AlertEmailState& fresh) {
            // The code confirmed the address it was sent to, read before the wait.
            fresh.address = fresh.pending ? fresh.pending->address : state.pending->address;
            fresh.verifiedAt = at;
            fresh.on = true;
            fresh.pending.reset();
            fresh.removalPending = false;
        });
        settings.changeStatus([](AlertEmailStatus& status) {
            status.problem.reset();
            status.problemAt.reset();
        });
        return std::nullopt;
    }
    // The relay's count replaces the stored one. Errors not handled here, such as offline, leave
    // the pending code as it was, so it can be tried again.
    if (error->kind() == Kind::wrongCode) {
        const int64_t left = error->triesLeft();
        settings.changeState([&](AlertEmailState& fresh) {
            if (fresh.pending)
                fresh.pending->triesLeft = left;
        });
    } else if (error->kind() == Kind::noCode || error->kind() == Kind::codeExpired) {
        noTriesLeft();
    }
    return error;
}

void AlertEmailSetup::setOn(bool on) const {
    settings.changeState([&](AlertEmailState& state) { state.on = on; });
}

void AlertEmailSetup::cancelCode() const {
    settings.changeState([](AlertEmailState& state) { state.pending.reset(); });
}

std::optional<AlertEmailError> AlertEmailSetup::remove() const {
    // Forgets the address before asking the relay, so it is gone here even when the call fails;
    // the flag then records the removal still owed.
    settings.changeState([](AlertEmailState& state) {
        state.address.reset();
        state.verifiedAt.reset();
        state.pending.reset();
        state.removalPending = true;
    });
    std::optional<AlertEmailError> error = client.remove();
    if (!error)
        settings.changeState([](AlertEmailState& state) { state.removalPending = false; });
    return error;
}

}  // namespace quorvel
