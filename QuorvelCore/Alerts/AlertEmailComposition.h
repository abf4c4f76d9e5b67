#pragma once
// What the database knows, turned into the items of the mailer's passes, each with the keys that
// make it go out once: "alert:<id>" for alerts, "summary:<day>" for a day's summary,
// "better:<week start>|<app id>" for a week's better keywords of an app. The composers
// only read, and fail with the first database error; anything that cannot be matched (an alert
// without id, a subject that names no app, a host that serves no store) drops only its own item.
#include <memory>
#include <optional>
#include <vector>

#include "QuorvelCore/Alerts/AlertMailerItem.h"
#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

class QuorvelDatabase;
struct NextStep;
struct NextStepDismissals;
struct TrackedApp;

namespace AlertEmailComposition {

// One item per store and problem among today's hostBlocked (blocked) and formatChanged
// (notAnswering) alerts of a store's searches, listing reads or product pages, its keys in alert
// order; items in the order of their first alert.
std::vector<AlertMailerItem> storeProblems(const QuorvelDatabase& db, const Day& today);
// The day's rank moves of the own apps (the day before as base, readings that overlap left out),
// largest move first, then better rank, short app name and phrase; nothing without moves.
std::optional<AlertMailerItem> summary(const QuorvelDatabase& db, const Day& day);
// One item per anotherAppOnName alert of the day and the day before whose intruder is still found,
// at its best place.
std::vector<AlertMailerItem> nameIntruders(const QuorvelDatabase& db, const Day& day);
// One item per competitorChanged alert of the day and the day before with a change of a watched
// field (name and subtitle, name and short description on Google Play) on the alert's day.
std::vector<AlertMailerItem> rivalChanges(const QuorvelDatabase& db, const Day& day);
// One item per own app with better keywords of the day's advice that the dismissals do not hide and
// whose lead figures were searched this week: its first five finds, one per keyword.
std::vector<AlertMailerItem> betterKeywords(const std::shared_ptr<const QuorvelDatabase>& db, const Day& day,
                                            const NextStepDismissals& dismissals);
// The same from the advice's steps, in report order, and the apps in database order.
std::vector<AlertMailerItem> betterKeywords(const std::vector<NextStep>& steps,
                                            const std::vector<TrackedApp>& apps, const Day& day,
                                            const NextStepDismissals& dismissals);

}  // namespace AlertEmailComposition

}  // namespace quorvel
