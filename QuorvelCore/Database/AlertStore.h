#pragma once
// The alerts raised for the user (table alert), one per day, kind and subject, and their delivered
// marks. Every operation throws the database's errors unchanged.
#include <cstdint>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

class QuorvelDatabase;
struct Alert;

namespace AlertStore {

// Stores the alert unless one of its day, kind and subject exists, which stays exactly as it is;
// answers whether it was stored. The alert's id is ignored.
bool raise(const QuorvelDatabase& db, const Alert& alert);
// As raise, but an existing alert takes the new message, and loses its delivered mark when the
// message changed; its created_at stays.
void raiseOrUpdate(const QuorvelDatabase& db, const Alert& alert);
// Alerts not yet delivered, by id.
std::vector<Alert> unnotifiedAlerts(const QuorvelDatabase& db);
// The day's alerts, by id.
std::vector<Alert> alerts(const QuorvelDatabase& db, Day day);
// The alerts from `from` through `to`, by day and id; none when from is after to.
std::vector<Alert> alerts(const QuorvelDatabase& db, Day from, Day to);
// Marks the alerts delivered, in one write; an empty list opens no access.
void markNotified(const QuorvelDatabase& db, const std::vector<int64_t>& ids);

}  // namespace AlertStore

}  // namespace quorvel
