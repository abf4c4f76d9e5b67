#pragma once
// The texts of the chat webhook that receives every alert besides the desktop notices: the address
// field and its buttons, saving, testing and removing the address, the last delivery status with its
// relative time, and why a typed address is refused or a delivery failed.
#include <string>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Alerts/WebhookFailure.h"
#include "QuorvelCore/Records/Alerts/WebhookProblem.h"

namespace quorvel::Strings::Webhook {

// A whole sentence for the settings page.
std::string problem(WebhookProblem problem);
// Lower-case and without a full stop: it goes inside the "Not sent" and "last try failed" sentences.
std::string failure(const WebhookFailure& failure);

std::string title();
std::string lead();
std::string field();
// The addresses each service gives, with ntfy's public host.
std::string accepted();
std::string save();
std::string saving();
std::string test();
std::string testing();
std::string remove();
std::string removeQuestion();
std::string removeMessage();
std::string cancel();
// The name of a saved address's kind ("slack", "ntfy" ...), compared exactly; "Web address" for the rest.
std::string service(const std::string& kind);
std::string saved();
std::string testBody();
// `service` is service() of the saved kind.
std::string testSent(const std::string& service);
// `reason` is failure() of the delivery, or noneKept().
std::string notSent(const std::string& reason);
std::string noneKept();
// The saved address does not open (`reason` is Errors::plain of the secret store's refusal): nothing
// is sent to it until it is saved again.
std::string broken(const std::string& reason);
std::string nothingYet();
// `when` is when() of the status's instant.
std::string lastSent(const std::string& when);
std::string lastFailed(const std::string& when, const std::string& reason);
// "today at 09:15", "yesterday at 23:59", "on 5 March at 09:15": the day and the "HH:mm" time as
// the calendar sees them; every other day, later ones too, is named without a year.
std::string when(Instant date, Instant now, const Calendar& calendar);
std::string saveFailed(const std::string& detail);
std::string removeFailed(const std::string& detail);

}  // namespace quorvel::Strings::Webhook
