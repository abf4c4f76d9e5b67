#pragma once
// Which stored alerts become notices, and when. Two deliveries: the urgent one, after each measuring
// run, posts every urgent alert not yet delivered, one notice per kind; the daily one, after the last
// run, repeats the urgent delivery and then, once per day and only when the day's measuring is over,
// posts one summary of the user's own apps together with the day's other alerts.
//
// Notifier keeps no state: its memory is the delivered mark of each alert, set only after a post that
// answered true (or at once for an alert the user does not want), and the setting "summary.<day>",
// "sent" or "quiet" once the day's summary is done. A database error ends a delivery with that error;
// what was marked before stays marked. A post that answers false is no error: nothing is marked and
// the same notices are built again at the next delivery.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Alerts/AlertChoices.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Competitors/Movers.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"

namespace quorvel {

class NotificationSink;
class QuorvelDatabase;

namespace Notifier {

// Alerts of the given day and the 6 days before it are delivered; older ones no longer.
inline constexpr int64_t keptDays = 7;
// From this hour of the user's calendar on, open searches no longer hold the daily summary back.
inline constexpr int64_t summaryHour = 20;

// A competitor that moved ahead of the app on a phrase in a country (a two-letter code).
struct Overtake {
    std::string competitor{};
    std::string phrase{};
    std::string country{};

    bool operator==(const Overtake&) const = default;
};

// What the daily summary reads of an app's day: the part of the today read model it words.
struct AppDay {
    int64_t open = 0;  // searches still waiting for their value when the seal is partial, else 0
    std::string headline{};
    std::vector<Move> moves{};  // best first
    std::vector<Overtake> overtakes{};

    bool operator==(const AppDay&) const = default;
};

// Reads an app's day for the summary: the database, the app, the day, the user's calendar and now.
using DayReader = std::function<AppDay(const std::shared_ptr<QuorvelDatabase>& db, const TrackedApp& app,
                                       Day day, const Calendar& calendar, Instant now)>;

// The day as the Today model gives it: the seal's open count, the headline with its corrections,
// the moves shown and the competitors that overtook the app. Throws what the model throws.
AppDay readDay(const std::shared_ptr<QuorvelDatabase>& db, const TrackedApp& app, Day day,
               const Calendar& calendar, Instant now);

// Posts the urgent alerts not delivered yet of `today` and the 6 days before (all of them without a
// day), one notice per kind; urgent alerts the user does not want are marked delivered unposted.
void deliverUrgent(const std::shared_ptr<QuorvelDatabase>& db, NotificationSink& sink,
                   std::optional<Day> today, const AlertChoices& choices);

// The urgent delivery of `day`, then the day's summary when it is due and not done yet.
void deliver(const std::shared_ptr<QuorvelDatabase>& db, NotificationSink& sink, Day day,
             const Calendar& calendar, Instant now, const AlertChoices& choices,
             const DayReader& read = readDay);

// Whether the day's measuring of the user's own apps is over: every own app has run that day and,
// before summaryHour, none has open searches that will still be taken. Without own apps it is over.
bool dayIsOver(const std::shared_ptr<QuorvelDatabase>& db, Day day, const Calendar& calendar, Instant now);

// Whether one of the app's planned samples of the day will still be taken: one with no sample yet
// whose predecessor (above sample 0) was taken and did not fail.
bool stillDue(const std::shared_ptr<QuorvelDatabase>& db, const TrackedApp& app, Day day);

// The app's line in the daily summary: the headline and the best move, then up to two competitors
// that moved ahead; nothing when there is neither.
std::optional<std::string> summary(const AppDay& day);

// The alerts of `today` and the 6 days before, in their order; all of them without a day.
std::vector<Alert> recent(const std::vector<Alert>& alerts, std::optional<Day> today);

// The setting that marks the day's summary as done: "summary.2026-03-01".
std::string summaryKey(Day day);

}  // namespace Notifier

}  // namespace quorvel
