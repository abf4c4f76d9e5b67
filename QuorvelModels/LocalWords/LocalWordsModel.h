#pragma once
// The local-words sheet's model, held by the application model while the sheet is open. It folds the
// core's needs into rows (one keyword in one country) and groups (one keyword across countries),
// merges the stored local-word records, checks candidates against the stores' suggestions, asks the
// AI service and carries out the user's choices; the core's local-words operations write everything.
// Main thread only: reads, checks, writes and the AI request go off it, and every operation that
// waits holds the model through a shared_ptr, so work started on a closed sheet finishes on it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/LocalWords/LocalWordNeed.h"
#include "QuorvelCore/Records/AI/AIQuota.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/LocalWords/LocalWordRecord.h"

namespace quorvel {

class ProposalAI;
class QuorvelDatabase;
class SearchService;
struct LocalWordPair;
struct Runtime;

class LocalWordsModel : public std::enable_shared_from_this<LocalWordsModel> {
  public:
    // What the sheet reaches outside itself. today and agent may be called from any thread.
    struct Services {
        std::shared_ptr<QuorvelDatabase> db;
        std::function<Day()> today;
        // None: the store checks answer only from suggestion lists already stored for the day.
        std::shared_ptr<const SearchService> search;
        // The AI client; onWait is told each warm-up wait. Throws AIError or another error.
        std::function<std::shared_ptr<ProposalAI>(std::function<void(double)> onWait)> agent;

        // The runtime's database and calendar, the self-checks' separate fetch stack (none under
        // QUORVEL_SNAPSHOT or QUORVEL_PERF, whatever their value) and the live AI client.
        static Services live(const Runtime& runtime);
    };

    struct Phase {
        enum class Kind { loading, ready, asking, failed };
        Kind kind = Kind::loading;
        std::string message{};  // failed only

        static Phase loading() { return {}; }
        static Phase ready() { return {Kind::ready, {}}; }
        static Phase asking() { return {Kind::asking, {}}; }
        static Phase failed(std::string message) { return {Kind::failed, std::move(message)}; }
        bool operator==(const Phase&) const = default;
    };

    // One proposed local word of a row. Its text is given once: the key is worked out then, since
    // the view compares keys many times per row.
    struct Candidate {
        Candidate(std::string text, LocalCandidate::Source source, std::map<Store, StoreCheck> checks = {});

        std::string text;
        LocalCandidate::Source source = LocalCandidate::Source::agent;
        std::map<Store, StoreCheck> checks{};  // a store without an entry was not checked yet

        const std::string& id() const { return id_; }  // LocalWords::key of the text
        bool suggested() const;                        // some check suggests it
        // Every given store has a check and none suggests it; true for no stores.
        bool refused(const std::vector<Store>& on) const;
        bool operator==(const Candidate& other) const {
            return text == other.text && source == other.source && checks == other.checks;
        }

      private:
        std::string id_;
    };

    // One keyword in one country: a phrase per store.
    struct Row {
        struct State {
            enum class Kind { kept, used, notAsked, proposed, nothing };
            Kind kind = Kind::notAsked;
            std::string text{};      // kept: the reason; used: the word
            std::optional<Day> day;  // used: from when the word is tracked

            static State kept(std::string reason) { return {Kind::kept, std::move(reason), std::nullopt}; }
            static State used(std::string word, Day day) { return {Kind::used, std::move(word), day}; }
            static State notAsked() { return {}; }
            static State proposed() { return {Kind::proposed, {}, std::nullopt}; }
            static State nothing() { return {Kind::nothing, {}, std::nullopt}; }
            bool operator==(const State&) const = default;
        };

        std::string id;  // concept "|" key of the word "|" country
        std::string word;
        std::string concept_;
        std::string country;
        std::vector<std::string> languages;  // searched in that country
        std::vector<std::string> from;       // searched where the keyword was copied from; may be empty
        bool foreign = false;
        std::map<Store, Phrase> phrases{};
        State state{};
        std::vector<Candidate> candidates{};
        std::optional<std::string> selected{};  // a candidate id, set as given
        bool picked = false;                    // the user chose the selection

        // The selection starts on the first candidate, not picked.
        Row(std::string id, std::string word, std::string concept_, std::string country,
            std::vector<std::string> languages, std::vector<std::string> from, bool foreign,
            std::map<Store, Phrase> phrases, State state, std::vector<Candidate> candidates);

        std::vector<Store> stores() const;       // the stores with a phrase, in store order
        std::vector<int64_t> phraseIDs() const;  // their phrases' ids, in that order
        // The selected candidate, else the first; none without candidates.
        std::optional<Candidate> choice() const;
        bool isOpen() const;  // notAsked, proposed or nothing
        // The choice when suggested, else the first suggested candidate.
        std::optional<Candidate> suggested() const;
        // The same two without a copy: the candidate in the row, or null.
        const Candidate* chosen() const;
        const Candidate* suggestion() const;
        bool operator==(const Row&) const = default;
    };

    // One keyword across countries.
    struct Group {
        std::string word;
        std::string concept_;
        std::vector<std::string> from;
        bool foreign = false;
        std::vector<Row> rows;

        std::string id() const;  // concept "|" key of the word
        bool operator==(const Group&) const = default;
    };

    struct Progress {
        int64_t done = 0;
        int64_t total = 0;
        bool operator==(const Progress&) const = default;
    };

    // One planned store check.
    struct Job {
        std::string row;   // the row id
        std::string word;  // the candidate id
        std::string text;  // the candidate text
        Market market;     // of the row's phrase in the store checked
        int64_t phraseID = 0;
    };

    // Starts nothing. A model without services loads, checks, asks and acts on nothing.
    LocalWordsModel(std::optional<Services> services, std::optional<std::string> focus,
                    std::optional<std::set<int64_t>> scope, std::optional<std::string> appName);
    LocalWordsModel(const LocalWordsModel&) = delete;
    LocalWordsModel& operator=(const LocalWordsModel&) = delete;

    ObservationRegistrar registrar;
    Observed<Phase> phase{registrar, Phase::loading()};
    Observed<std::vector<Row>> rows{registrar, {}};
    Observed<std::optional<AIQuota>> quota{registrar, std::nullopt};
    Observed<std::optional<std::string>> waitNote{registrar, std::nullopt};
    Observed<std::optional<Progress>> checking{registrar, std::nullopt};
    // Row id "|" candidate id of the checks under way.
    Observed<std::set<std::string>> checkingWords{registrar, {}};
    // Row ids whose use or keep is being written.
    Observed<std::set<std::string>> working{registrar, {}};
    Observed<bool> usingAll{registrar, false};
    Observed<std::optional<std::string>> problem{registrar, std::nullopt};
    Observed<int64_t> usedCount{registrar, 0};
    Observed<std::set<std::string>> expanded{registrar, {}};             // group ids
    Observed<std::map<std::string, std::string>> drafts{registrar, {}};  // own word typed, by row id

    const std::optional<Services> services;
    const std::optional<std::string> focus;  // a concept label listed first
    // The apps of the product shown when the sheet opened: only needs of the user's own apps in it.
    const std::optional<std::set<int64_t>> scope;
    const std::optional<std::string> appName;

    std::vector<LocalWordNeed> needs;  // as last loaded
    std::vector<TrackedApp> apps;      // the user's own, as last loaded
    bool askingNow = false;
    bool checkAgain = false;

    // The needs folded into rows, the focus concept's rows first. Pure.
    static std::vector<Row> rowsOf(const std::vector<LocalWordNeed>& needs,
                                   const std::optional<std::string>& focus);
    // The rows folded into groups, in the order of their first rows.
    std::vector<Group> groups() const;
    // One pair per keyword and country of the rows not asked yet.
    std::vector<LocalWordPair> toAsk() const;
    bool isAsking() const { return phase.get().kind == Phase::Kind::asking; }
    // Open rows with a suggested candidate.
    int64_t suggestedCount() const;
    // The row's selection becomes the text as given, picked; an unknown row changes nothing.
    void select(const std::string& candidate, const std::string& row);
    // Candidates a store suggests first, then those some store has not checked, then those every
    // store refused, each stable; the selection kept only while picked and still there. Pure.
    static Row reordered(Row row);

    // Reads the needs, the stored records and the own apps, builds the rows, then checks. Never throws.
    static MainTask<void> load(std::shared_ptr<LocalWordsModel> model);
    // Merges the stored records, by phrase id, into the open rows.
    void apply(const std::map<int64_t, LocalWordRecord>& records);
    // Checks every open candidate not yet checked in a store of its row; a call during a pass makes
    // that pass check again. Never throws.
    static MainTask<void> checkPending(std::shared_ptr<LocalWordsModel> model);

    // Asks the AI service about the rows not asked yet; one request at a time. Never throws.
    static MainTask<void> ask(std::shared_ptr<LocalWordsModel> model);
    // Puts the row's chosen word to use; one write per row at a time. Never throws.
    static MainTask<void> use(std::shared_ptr<LocalWordsModel> model, std::string row);
    // Uses every open row's suggested word, one row after the other. Never throws.
    static MainTask<void> useAllSuggested(std::shared_ptr<LocalWordsModel> model);
    // Keeps the row's keyword as written. Never throws.
    static MainTask<void> keep(std::shared_ptr<LocalWordsModel> model, std::string row);
    // Adds the row's draft as the user's own candidate and checks it. Never throws.
    static MainTask<void> addOwn(std::shared_ptr<LocalWordsModel> model, std::string row);

    // The first row with this id, if any (a copy).
    std::optional<Row> row(const std::string& id) const;

  private:
    void took(const Job& job, const std::optional<StoreCheck>& check);
    std::vector<Job> plan() const;
    // Replaces the row with this id through change; false when it is gone.
    template <typename F>
    bool changeRow(const std::string& id, F&& change);
};

template <typename F>
bool LocalWordsModel::changeRow(const std::string& id, F&& change) {
    const std::vector<Row>& all = rows.untracked();
    for (size_t at = 0; at < all.size(); ++at)
        if (all[at].id == id) {
            rows.mutate([&](std::vector<Row>& changed) { change(changed[at]); });
            return true;
        }
    return false;
}

}  // namespace quorvel
