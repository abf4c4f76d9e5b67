#pragma once
// The confirmation of the alert e-mail address with the relay: send a six-digit code to a typed
// address, check the typed code, switch e-mails on or off, drop a code, remove the address. The
// records live only in the marks: every change reads its record afresh right before writing it, and
// nothing is held across a wait for the relay. Failures come back as values, never thrown.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "QuorvelCore/Alerts/AlertEmailClient.h"
#include "QuorvelCore/Alerts/AlertEmailSettings.h"

namespace quorvel {

struct AlertEmailSetup {
    struct CodeSent {
        std::string address;
        Instant expiresAt;
        int64_t triesLeft = 0;
        bool operator==(const CodeSent&) const = default;
    };
    struct Verified {
        std::string address;
        std::optional<Instant> since{};
        bool operator==(const Verified&) const = default;
    };
    struct NoAddress {
        bool operator==(const NoAddress&) const = default;
    };
    using Phase = std::variant<CodeSent, Verified, NoAddress>;

    AlertEmailClient client;
    AlertEmailSettings settings;
    std::function<Instant()> now = [] { return quorvel::now(); };

    // A pending code first (even an expired one), then a confirmed address, else none.
    Phase phase() const;
    // badEmail for an implausible address; a pending removal is asked for first.
    std::optional<AlertEmailError> sendCode(std::string_view typed) const;
    // noCode without a pending code, codeIncomplete unless six digits, codeExpired when expired or
    // out of tries (the relay is not asked), else the relay's answer.
    std::optional<AlertEmailError> verify(std::string_view typed) const;
    void setOn(bool on) const;
    void cancelCode() const;
    // Forgets the address here at once; the relay is asked again later when it fails now.
    std::optional<AlertEmailError> remove() const;
};

}  // namespace quorvel
