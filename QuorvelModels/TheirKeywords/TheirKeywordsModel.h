#pragma once
// The competitor keywords sheet's model: one competitor against the user's own app in the same
// store, the countries the own app tracks, the stored result of the country on screen and the state
// of a search run. Made once per own app and competitor and kept by the session, so a closed and
// reopened sheet finds its country, its result and a run still going. Main thread only; the run and
// the reads of the result go off it.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/Competitors/CompetitorFinder.h"
#include "QuorvelCore/Competitors/TheirKeywords+Latest.h"
#include "QuorvelCore/Competitors/TheirKeywords+Run.h"
#include "QuorvelCore/Competitors/TheirKeywords+Target.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelModels/AppModel/ActionOutcome.h"

namespace quorvel {

class AppModel;

class TheirKeywordsModel : public std::enable_shared_from_this<TheirKeywordsModel> {
  public:
    TheirKeywordsModel(MainQueue& main, TheirKeywords::Target target, TrackedApp yours, Runtime runtime,
                       std::map<std::string, Market> markets);
    TheirKeywordsModel(const TheirKeywordsModel&) = delete;
    TheirKeywordsModel& operator=(const TheirKeywordsModel&) = delete;

    const TheirKeywords::Target target;
    const TrackedApp yours;  // always with an id
    const Runtime runtime;

    ObservationRegistrar registrar;
    // The markets the own app tracks keywords in, by country code.
    Observed<std::map<std::string, Market>> markets;
    // A key of markets, or empty without markets. Changed through choose().
    Observed<std::string> country;
    Observed<std::optional<TheirKeywords::Result>> result{registrar, std::nullopt};
    // A load for the country on screen has finished; never false again.
    Observed<bool> loaded{registrar, false};
    Observed<std::optional<TheirKeywords::Progress>> progress{registrar, std::nullopt};
    Observed<std::optional<std::string>> runningCountry{registrar, std::nullopt};
    // What the last run ended with, in the interface language.
    Observed<std::optional<std::string>> ending{registrar, std::nullopt};
    Observed<std::optional<ActionOutcome>> notice{registrar, std::nullopt};
    // Rows whose tracking is being written.
    Observed<std::set<std::string>> tracking{registrar, {}};

    std::optional<Market> market() const;
    std::vector<std::string> countries() const;
    bool running() const { return runningCountry.get().has_value(); }

    // Another country reloads its result; the same one changes nothing.
    void choose(const std::string& code);
    // Reads the stored result of the country on screen. Never throws.
    static MainTask<void> load(std::shared_ptr<TheirKeywordsModel> model);
    // Starts a run for the country on screen, unless one runs or the country has no market.
    void start();
    // Asks the run to stop; it ends as stopped at its next check.
    void stop();
    // Tracks the row's term for the own app in the market on screen; one write per row at a time.
    static MainTask<void> track(std::shared_ptr<TheirKeywordsModel> model, TheirKeywords::Row row,
                                std::shared_ptr<AppModel> owner);

    // The preferred countries first, in their order, the others by code.
    static std::vector<std::string> order(std::vector<std::string> codes);
    // The sheet's first country: the target's when offered, else the first in order.
    static std::string firstCountry(const std::optional<std::string>& wanted,
                                    const std::map<std::string, Market>& markets);

  private:
    static MainTask<void> runLater(std::shared_ptr<TheirKeywordsModel> model, Market market, Day day,
                                   std::stop_source stop);

    MainQueue& main_;
    std::optional<std::stop_source> task_;
    // Reads overlap while a run reports; only the latest one started is shown, so an older read
    // that finishes last cannot put back a list the run has since grown past.
    uint64_t reads_ = 0;
};

// The target of a found competitor: its app's store, id, name and subtitle, its first country or
// else its best place's.
TheirKeywords::Target targetOf(const FoundCompetitor& found);

// Whether `owner` has a competitor's keyword sheet open (its theirKeywords), the read recorded.
bool theirKeywordsShown(const AppModel& owner);
// Opens the sheet of `target` in `owner`, or closes it (its theirKeywords).
void showTheirKeywords(AppModel& owner, std::optional<TheirKeywords::Target> target);

// The models of the sheets opened in one server, by own app and competitor.
class TheirKeywordsModels {
  public:
    // The kept model of the current product's app in the target's store (its markets refreshed), or a
    // new one; none without a runtime, a current product or an own app with an id in that store.
    std::shared_ptr<TheirKeywordsModel> model(const TheirKeywords::Target& target, AppModel& owner);

  private:
    std::map<std::string, std::shared_ptr<TheirKeywordsModel>> kept_;
};

}  // namespace quorvel
