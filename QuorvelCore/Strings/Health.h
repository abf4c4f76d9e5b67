#pragma once
// The texts of a measuring run that could not start, did not finish or lost a phase. The host
// alerts' sentences of the same group live in Strings/HostAlerts.h.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Measurement/RunRecords.h"

namespace quorvel {
struct Alert;
}  // namespace quorvel

namespace quorvel::Strings::Health {

// Why the run lock failed, by its errno: no permission (1, 13), data folder missing (2), disk full
// (28), disk read-only (30), otherwise "Keldra couldn’t lock its data folder (error <code>)".
std::string lockFailed(int32_t code);
// "the last run stopped before it finished".
std::string stoppedBeforeTheEnd();
// The problem line of a failed phase, with the error's text inside its sentence.
std::string phaseFailed(RunPhase phase, std::string_view why);

// The advice when the daily measurement's notifications are off, or were never allowed.
std::string notificationsOff();
std::string notificationsNotAsked();
// The second line of an alert in the day's watch list, by its kind (and, for the store's format and
// blocking alerts, its subject); nothing for no alert and for the kinds that need no second line.
std::optional<std::string> alertDetail(const std::optional<Alert>& alert);

}  // namespace quorvel::Strings::Health
