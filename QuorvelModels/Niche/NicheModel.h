#pragma once
// The niche finder page's model: the picked country and App Store category, the latest stored
// readings, the reading on screen, the run under way with its progress and how the last one ended,
// the opening selected on the map and list, and the openings chosen for a new-app plan. One per
// server process, made on first use by the application model; used on the main thread only.
//
// The model never computes a reading: it starts the core finder's runs, reads stored ones off the
// main thread and decides which one is shown. Requests interleave with a run at its suspension
// points, hence the running guards and the generation: a pick's read is applied only when no other
// pick, load, opened run or start came meanwhile.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Catalogue/NicheFinder.h"
#include "QuorvelCore/Records/AI/AIQuota.h"
#include "QuorvelCore/Records/Catalogue/NicheIdeas.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelModels/Niche/NichePlanRequest.h"

namespace quorvel {

class AppModel;
class Fetcher;
class ProposalAI;
class QuorvelDatabase;
class SearchService;
class Sleeper;
struct Runtime;

class NicheModel {
  public:
    // What the model reaches outside itself.
    struct Services {
        std::shared_ptr<QuorvelDatabase> db;
        std::shared_ptr<Fetcher> fetcher;
        std::shared_ptr<SearchService> search;
        std::shared_ptr<Sleeper> sleeper;
        std::function<Day()> today;
        std::function<Instant()> now;
        // How a run is made; when empty, the core finder over the services above. Tests script it.
        std::function<NicheFinder::Ending(const NicheFinder::Niche&, Day, const NicheFinder::ProgressReport&)>
            run{};
        // Builds the AI client for app ideas, telling `onWait` each warm-up wait; empty when no AI
        // service is available. Throws AIError or another error when the client cannot be made.
        std::function<std::shared_ptr<ProposalAI>(std::function<void(double)> onWait)> agent{};

        // The runtime's database, network stack, live search and waits; today in its calendar.
        static Services live(const Runtime& runtime);
    };

    // None when the application model has no runtime.
    static std::shared_ptr<NicheModel> live(const AppModel& owner);
    // The application model's: made at the first read and kept for the life of the process; none
    // without a runtime, and that first answer is kept too.
    static NicheModel* of(const AppModel& owner);

    // Without a country: the first default country of the computer's region, else "us".
    NicheModel(Services services, std::optional<std::string> country);
    NicheModel(const NicheModel&) = delete;
    NicheModel& operator=(const NicheModel&) = delete;

    // The default country of a region code (any case, or none).
    static std::string defaultCountry(const std::optional<std::string>& region);

    ObservationRegistrar registrar;
    Observed<std::string> country;
    // None while no category is picked.
    Observed<std::optional<int64_t>> genre{registrar, std::nullopt};
    // The latest stored runs, at most 20, newest first.
    Observed<std::vector<NicheFinder::Run>> runs{registrar, {}};
    // The reading on screen.
    Observed<std::optional<NicheFinder::Result>> result{registrar, std::nullopt};
    // The first load() has ended.
    Observed<bool> loaded{registrar, false};
    Observed<std::optional<NicheFinder::Progress>> progress{registrar, std::nullopt};
    // The niche whose run is under way.
    Observed<std::optional<NicheFinder::Niche>> running{registrar, std::nullopt};
    // How the last run started in this process ended, or the text of its error; both cleared when
    // the pick changes or a run starts.
    Observed<std::optional<NicheFinder::Ending>> ending{registrar, std::nullopt};
    Observed<std::optional<std::string>> failure{registrar, std::nullopt};
    // The selected opening and the openings chosen for a plan, by ordinal.
    Observed<std::optional<int64_t>> selected{registrar, std::nullopt};
    Observed<std::set<int64_t>> chosen{registrar, {}};
    // The agent's app ideas for the shown reading, and the state of asking for them.
    Observed<std::optional<NicheIdeas::Kept>> ideas{registrar, std::nullopt};
    Observed<bool> askingIdeas{registrar, false};
    Observed<std::optional<std::string>> ideasProblem{registrar, std::nullopt};
    Observed<std::optional<AIQuota>> quota{registrar, std::nullopt};
    Observed<std::optional<std::string>> waitNote{registrar, std::nullopt};
    Observed<int64_t> ideasArrival{registrar, 0};

    // The countries and categories offered.
    static const std::vector<std::string>& countries();
    static const std::vector<NicheFinder::Category>& categories();

    // --- Derived, through observed reads.
    bool isRunning() const;
    // The picked niche on the App Store; none without a category or for a country without a market.
    std::optional<NicheFinder::Niche> niche() const;
    // The run is of the App Store, the picked country and the picked category.
    bool isPicked(const NicheFinder::Run& run) const;
    bool canStart() const;
    // Today's reading of the picked niche is finished, or the store blocked it today: no reading
    // again before tomorrow.
    bool isDoneToday() const;
    bool isBlockedToday() const;
    bool canRead() const;
    // Today's unfinished, unblocked reading of the picked niche is shown and can go on.
    bool canContinue() const;
    std::optional<std::string> progressText() const;
    std::optional<std::string> endingText() const;
    // The terms of the chosen openings of the shown reading.
    std::vector<std::string> chosenPhrases() const;
    // Why the agent cannot be asked for app ideas now; none when it can.
    std::optional<std::string> ideasUnavailable() const;
    bool canSuggestIdeas() const;
    // The shown ideas were asked for in this process, not read back from the database.
    bool ideasAreFresh() const;

    // --- Operations, on the main thread.
    // Reads the stored runs and the latest reading; on a fresh page the pick follows that reading.
    MainTask<void> load();
    // Ignored while a run is under way; otherwise picks and shows the niche's latest reading.
    MainTask<void> choose(std::string country);
    MainTask<void> choose(int64_t genre);
    // Shows a stored run; ignored while a run is under way.
    MainTask<void> open(int64_t runID);
    // Starts a run of the picked niche as a task of its own; ignored while one is under way or when
    // nothing can be read.
    void start();
    // Cancels the run under way: the finder closes it as stopped.
    void stop();
    void select(std::optional<int64_t> ordinal);
    // Moves the selection by `step` rows of the order the page shows.
    void moveSelection(int64_t step, const std::vector<int64_t>& order);
    void toggleChosen(int64_t ordinal);
    // What the plan-a-new-app sheet gets from the shown reading; none without one or without phrases.
    // Asks the agent for app ideas over the shown reading; the outcome or the problem is shown.
    MainTask<void> suggestIdeas();
    std::optional<NichePlanRequest> planRequest(std::vector<std::string> phrases,
                                                std::optional<std::string> title) const;

    // The run id the selection and the chosen set belong to.
    std::optional<int64_t> choiceRun() const { return choiceRun_; }
    int64_t generation() const { return generation_; }

  private:
    // A reading and its kept ideas, as one detached read gives them.
    struct Found;

    MainTask<void> showPicked();
    void apply(std::optional<NicheFinder::Result> reading, std::optional<NicheIdeas::Kept> kept);
    MainTask<void> refresh(NicheFinder::Niche niche);
    MainTask<void> run(NicheFinder::Niche niche, Day today, std::stop_source stop);
    // The newest reading of the niche with its ideas; none when there is none.
    static std::optional<Found> latest(const QuorvelDatabase& db, const NicheFinder::Niche& niche);

    Services services_;
    std::optional<std::stop_source> task_;
    std::optional<int64_t> choiceRun_;
    bool selectionTouched_ = false;
    bool chosenTouched_ = false;
    int64_t generation_ = 0;
    // The run whose ideas arrived in this process.
    std::optional<int64_t> freshIdeasRun_;
    // Held by the jobs a run posts from its own thread, which do nothing once the model is gone.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace quorvel
