#pragma once
// Niche readings written through the database's own niche queries into a fresh data folder, phrases
// built from a few figures, and a niche model over that database with a fixed today.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Catalogue/NicheFinder.h"
#include "QuorvelCore/Database/NicheStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelModels/Niche/NicheModel.h"
#include "support/MainAwait.h"
#include "support/TempFolder.h"
#include "support/Values.h"
#include "support/WaitLimit.h"

namespace quorvel::testing {

// What a test says of one phrase; absent figures stay unknown.
struct PhraseSeed {
    std::string term;
    std::optional<int64_t> popularity{};
    std::optional<int64_t> median{};  // median ratings of the top 10: the phrase was searched
    std::optional<int64_t> score{};
    std::optional<std::string> corrected{};
    bool estimated = false;
};

// A searched phrase of the given figures, as the openings list reads it.
inline NicheFinder::Phrase phraseOf(int64_t ordinal, const PhraseSeed& seed) {
    NicheFinder::Phrase phrase;
    phrase.ordinal = ordinal;
    phrase.term = seed.term;
    phrase.corrected = seed.corrected;
    if (seed.median)
        phrase.facts = NicheFinder::Facts{10, 10, 0, seed.median, std::nullopt};
    phrase.popularity = seed.popularity;
    if (seed.popularity)
        phrase.popularityIsEstimate = seed.estimated;
    phrase.score = seed.score;
    return phrase;
}

inline std::vector<NicheFinder::Phrase> phrasesOf(const std::vector<PhraseSeed>& seeds) {
    std::vector<NicheFinder::Phrase> phrases;
    for (size_t i = 0; i < seeds.size(); ++i)
        phrases.push_back(phraseOf(static_cast<int64_t>(i), seeds[i]));
    return phrases;
}

struct NicheRig {
    TempFolder folder{"keldra-niche"};
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::open(folder.path() / "quorvel.sqlite", 15);
    Day today = testvalues::day("2026-03-10");
    Instant clock = testvalues::at("2026-03-10 08:00:00.000");
    // Declared before the model: the queue ends the model's tasks still waiting when it goes.
    MainQueue queue;
    std::unique_ptr<NicheModel> model;

    explicit NicheRig(std::optional<std::string> country = "us") { remake(std::move(country)); }

    NicheModel::Services services() {
        NicheModel::Services made;
        made.db = db;
        made.today = [this] { return today; };
        made.now = [this] { return clock; };
        return made;
    }
    void remake(std::optional<std::string> country, std::function<void(NicheModel::Services&)> change = {}) {
        NicheModel::Services made = services();
        if (change)
            change(made);
        model = std::make_unique<NicheModel>(std::move(made), std::move(country));
    }

    static NicheFinder::Niche niche(const std::string& country, int64_t genre) {
        return *NicheFinder::Niche::make(Store::appStore, country, genre);
    }

    // A stored run of the niche on the day with these phrases (ordinals from 0), ended as given.
    NicheFinder::Run seed(const std::string& country, int64_t genre, Day day,
                          std::optional<NicheFinder::Run::End> end, const std::vector<PhraseSeed>& phrases,
                          std::optional<int64_t> apps = 120) const {
        const Instant at = testvalues::at(day.string() + " 07:00:00.000");
        const NicheFinder::Run run = NicheStore::startNicheRun(*db, niche(country, genre), day, at);
        std::vector<NicheFinder::Candidate> candidates;
        for (const PhraseSeed& seed : phrases)
            candidates.push_back(NicheFinder::Candidate{seed.term, NicheFinder::Source::names, 2});
        if (apps)
            NicheStore::saveNicheCandidates(*db, candidates, run.id, *apps);
        for (size_t i = 0; i < phrases.size(); ++i) {
            const PhraseSeed& seed = phrases[i];
            const auto ordinal = static_cast<int64_t>(i);
            if (seed.median || seed.corrected) {
                const NicheFinder::Phrase built = phraseOf(ordinal, seed);
                NicheStore::saveNicheSearch(*db, run.id, ordinal, seed.corrected, {}, built.facts, at);
            }
            if (seed.popularity || seed.score)
                NicheStore::saveNichePopularity(
                    *db, run.id, ordinal, seed.popularity,
                    seed.popularity ? std::optional(seed.estimated) : std::nullopt, seed.score);
        }
        if (end)
            NicheStore::endNicheRun(*db, run.id, *end, at + std::chrono::minutes(3));
        return *NicheStore::nicheRun(*db, run.id);
    }

    // Runs a main-actor task to its end.
    void await(MainTask<void> task) {
        if (!awaitOnMain(queue, std::move(task)))
            throw std::runtime_error("a main-actor task did not end");
    }
    // Runs plain main-actor work once, on the queue.
    void onMain(const std::function<void()>& work) {
        bool done = false;
        queue.post([&] {
            work();
            done = true;
        });
        if (!queue.runUntil([&] { return done; }, waitLimit))
            throw std::runtime_error("the work on the main queue did not end");
    }
    // Serves the queue until the condition holds.
    bool until(const std::function<bool()>& condition) { return queue.runUntil(condition, waitLimit); }
};

// Phrases of a reading with four openings, ranked habit tracker, mood diary, focus timer, daily
// planner, and one searched phrase that scores nothing.
inline std::vector<PhraseSeed> planner() {
    return {
        {"daily planner", 40, 300, 20}, {"habit tracker", 60, 50, 45}, {"mood diary", 55, 20, 30},
        {"to do list", 70, 90000, 0},   {"focus timer", 50, 900, 25},
    };
}

}  // namespace quorvel::testing
