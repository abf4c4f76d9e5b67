#pragma once
// The user's dismissals of alerts (table alert_dismissal): an alert kind and subject hidden through
// a day. Every operation throws the database's errors unchanged.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

class QuorvelDatabase;
enum class AlertKind;
struct Alert;

namespace AlertDismissalStore {

// Hides the alerts of that kind and subject through the day; dismissing again never shortens it.
void dismissAlert(const QuorvelDatabase& db, AlertKind kind, std::string_view subject, Day through,
                  Instant at);
// "<kind> <subject>" -> the day through which it is dismissed. Throws
// StorageError::corrupt("alert_dismissal") for a stored day that does not read.
std::map<std::string, Day> alertDismissals(const QuorvelDatabase& db);
// The alerts in their order without those dismissed through their day or later.
std::vector<Alert> withoutDismissed(const QuorvelDatabase& db, const std::vector<Alert>& alerts);

}  // namespace AlertDismissalStore

}  // namespace quorvel
