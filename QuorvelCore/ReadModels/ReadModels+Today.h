#pragma once
// The Today model of an app, for the overview page, the daily summary notice and the MCP tools.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/ReadModels/TodayModel.h"
#include "QuorvelCore/Records/Common/Tracking.h"

namespace quorvel {

class QuorvelDatabase;
class ResultLists;

namespace ReadModels {

struct SharedReads;

// The today model's own reads beyond those the overview page shares, each as its read gives it.
// The reads need only parts of the shared reads, so the page can start each as soon as its parts
// are read; `read` makes them one after another in the order of the fields.
struct TodayReads {
    SealState seal{};
    std::optional<Instant> sealTurns{};  // when the clock alone turns the seal (Seal::Reading)
    std::vector<Alert> alerts{};
    bool measuredBefore = false;  // a final of the app before the day
    std::vector<Overtake> overtakes{};
    std::vector<ExperimentProgress> experiments{};
    std::vector<Rival> rivals{};
    std::set<std::string> followed{};
    std::map<std::string, std::vector<RivalChange>> rivalChanges{};

    static TodayReads read(const std::shared_ptr<QuorvelDatabase>& db, const SharedReads& shared,
                           Instant now);

    static SealState sealOf(const std::shared_ptr<QuorvelDatabase>& db,
                            const std::vector<TrackingRow>& trackings, const TrackedApp& app, Day day,
                            Instant now);
    static std::vector<Alert> alertsOf(const QuorvelDatabase& db, const TrackedApp& app, Day day,
                                       const std::set<int64_t>& competitors);
    static bool measuredBeforeOf(const QuorvelDatabase& db, const TrackedApp& app, Day day);
    static std::vector<Overtake> overtakesOf(const QuorvelDatabase& db, const SharedReads& shared);
    static std::vector<ExperimentProgress> experimentsOf(const QuorvelDatabase& db,
                                                         const std::vector<TrackingRow>& trackings,
                                                         const TrackedApp& app, Day day);
    static std::vector<Rival> rivalsOf(const QuorvelDatabase& db, const std::vector<TrackingRow>& trackings,
                                       const TrackedApp& app, Day day);
    // The same over the day's result lists already read for the app's phrases.
    static std::vector<Rival> rivalsOf(const QuorvelDatabase& db, const std::vector<TrackingRow>& trackings,
                                       const TrackedApp& app, Day day, const ResultLists& lists);
    static std::set<std::string> followedOf(const QuorvelDatabase& db, const std::set<int64_t>& competitors);
    static std::map<std::string, std::vector<RivalChange>> rivalChangesOf(const QuorvelDatabase& db,
                                                                          const std::vector<Alert>& alerts);
};

// Throws StorageError::corrupt("app without id") before any read for an app without id, else the
// first error of any read; no partial model. `calendar` writes the seal line, `now` decides the seal.
TodayModel today(const std::shared_ptr<QuorvelDatabase>& db, const TrackedApp& app, Day today,
                 const Calendar& calendar, Instant now);
// The same over the reads the overview page shares, for its app and day.
TodayModel today(const std::shared_ptr<QuorvelDatabase>& db, const SharedReads& shared,
                 const Calendar& calendar, Instant now);
// The same over the shared reads and the today model's own reads of the same app and day.
TodayModel today(const SharedReads& shared, TodayReads reads, const Calendar& calendar);
// The same in two steps, for a page whose shared reads come before the today model's own lists: the
// model over the shared reads, the seal and whether the app was measured before, without the lists;
// then the lists (the alerts, overtakes, experiments, rivals, those followed and their changes) added.
TodayModel todayOverShared(const SharedReads& shared, const SealState& seal, bool measuredBefore,
                           const Calendar& calendar);
void addOwnLists(TodayModel& model, TodayReads reads);

}  // namespace ReadModels

}  // namespace quorvel
