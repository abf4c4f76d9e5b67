#pragma once
// The problems the maker's alert e-mail service reports. wrongCode carries the tries left,
// updateRequired the oldest version still served (when the service names one), the limits and busy
// the instant from which a new try may work (optional for rateLimited), server an HTTP status.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Alerts/AlertEmailProblem.h"

namespace quorvel {

class AlertEmailError : public Error {
  public:
    using Kind = AlertEmailProblem::Kind;

    static AlertEmailError wrongCode(int64_t triesLeft) {
        AlertEmailError error(Kind::wrongCode);
        error.number_ = triesLeft;
        return error;
    }
    static AlertEmailError updateRequired(std::optional<std::string> minimum) {
        AlertEmailError error(Kind::updateRequired);
        error.minimum_ = std::move(minimum);
        return error;
    }
    static AlertEmailError warmingUp(Instant until) { return limited(Kind::warmingUp, until); }
    static AlertEmailError rateLimited(std::optional<Instant> until) {
        return limited(Kind::rateLimited, until);
    }
    static AlertEmailError startLimit(Instant until) { return limited(Kind::startLimit, until); }
    static AlertEmailError mailboxLimit(Instant until) { return limited(Kind::mailboxLimit, until); }
    static AlertEmailError sendLimit(Instant until) { return limited(Kind::sendLimit, until); }
    static AlertEmailError busy(Instant until) { return limited(Kind::busy, until); }
    static AlertEmailError server(int64_t status) {
        AlertEmailError error(Kind::server);
        error.number_ = status;
        return error;
    }
    // The cases without a payload: badRequest to unreadable.
    static AlertEmailError of(Kind kind) { return AlertEmailError(kind); }

    Kind kind() const { return kind_; }
    // The tries left of wrongCode; 0 for every other case.
    int64_t triesLeft() const { return kind_ == Kind::wrongCode ? number_ : 0; }
    // The status of server; 0 for every other case.
    int64_t status() const { return kind_ == Kind::server ? number_ : 0; }
    // The minimum version of updateRequired, when named.
    const std::optional<std::string>& minimum() const { return minimum_; }
    // The instant of warmingUp, rateLimited (when given), the three limits and busy.
    const std::optional<Instant>& until() const { return until_; }
    // The case and its figures, for the texts.
    operator AlertEmailProblem() const { return {kind_, triesLeft(), status(), minimum_, until_}; }

    bool operator==(const AlertEmailError& other) const {
        return kind_ == other.kind_ && number_ == other.number_ && minimum_ == other.minimum_ &&
               until_ == other.until_;
    }

    // "wrongCode", "updateRequired" ...
    static std::string_view name(Kind kind);

  private:
    explicit AlertEmailError(Kind kind) : Error("AlertEmailError." + std::string(name(kind))), kind_(kind) {}
    static AlertEmailError limited(Kind kind, std::optional<Instant> until) {
        AlertEmailError error(kind);
        error.until_ = until;
        return error;
    }

    Kind kind_;
    int64_t number_ = 0;
    std::optional<std::string> minimum_{};
    std::optional<Instant> until_{};
};

// The stored form: one member named after the case, holding the case's data ({"offline":{}},
// {"wrongCode":{"triesLeft":2}}, {"server":{"_0":502}}, {"busy":{"until":"2025-03-01T00:00:00Z"}}),
// instants as ISO 8601 UTC text with whole seconds. Reading ignores keys that name no case and throws
// JSONError for anything else: not exactly one case key ("Invalid number of keys found, expected
// one."), data that is not an object, a required member missing or of the wrong type.
void to_json(JSON& json, const AlertEmailError& error);
AlertEmailError alertEmailError(const JSON& json);

}  // namespace quorvel
