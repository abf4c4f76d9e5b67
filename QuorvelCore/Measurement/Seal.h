#pragma once
// The seal: the one-line verdict on one app's measurement of one day, computed from what the day's
// runs left in the database and worded in the interface language.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Measurement/SealState.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Common/Tracking.h"

namespace quorvel {

class QuorvelDatabase;

namespace Seal {

// The verdict of the day from its runs, the app's trackings since the day or earlier, its final
// values, the self-checks in its markets and the day's circuit state of its store's search host.
// In this order: an unsaved app or a day without runs is noRunToday; phrases still open or failed
// with a last run that failed (or began more than four hours before `now` without a report) make
// it interrupted (runFailed); a failed self-check in one of the app's markets makes it suspect; open
// or failed phrases make it partial, or interrupted with the host's reason when the circuit store
// says the host was stopped; otherwise complete. Throws the database's errors, except that of the
// circuit state, which counts as no state.
SealState state(const std::shared_ptr<QuorvelDatabase>& db, const TrackedApp& app, const Day& day,
                Instant now);
// The same over the app's trackings already read (db->trackings of the app).
SealState state(const std::shared_ptr<QuorvelDatabase>& db, const std::vector<TrackingRow>& trackings,
                const TrackedApp& app, const Day& day, Instant now);

// A verdict read at one instant, with the first later instant at which the clock alone makes it
// another over the same file: a last run without a report turns to stopped staleAfter past its
// start (RunRecord::stoppedFrom), and a complete day without a final value names the minute it was
// read in. None when the clock moves nothing of it.
struct Reading {
    SealState state;
    std::optional<Instant> turns{};
    bool operator==(const Reading&) const = default;
};
// state() over the trackings already read, with when it turns.
Reading read(const std::shared_ptr<QuorvelDatabase>& db, const std::vector<TrackingRow>& trackings,
             const TrackedApp& app, const Day& day, Instant now);

// The seal line in the interface language, its parts joined with " · ".
std::string text(const SealState& state, const Calendar& calendar);

// The hour (0-23) and minute of the instant in the calendar: "09:05".
std::string clock(Instant instant, const Calendar& calendar);

}  // namespace Seal
}  // namespace quorvel
