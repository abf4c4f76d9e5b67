// The texts of the heavier reading tools on a busy seeded database, byte for byte: the answers kept
// under tests/fixtures/mcp/ are what the tools wrote before their reads were made lighter, so any
// change of what they read shows as a changed answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/CompetitorStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "core/MCP/MCPRig.h"
#include "support/Fixtures.h"

namespace quorvel::testing {
namespace {

// Two own apps and three others on the App Store, eight keywords in three countries tracked by all
// but the last other, 30 days of finals that wander, correct and fail, today's samples and some
// finals, and stored result pages today and yesterday (some phrases have only yesterday's, some
// entries have no name or a padded subtitle). One keyword is tracked only from tomorrow.
class MCPAnswerTexts : public ::testing::Test {
  protected:
    void SetUp() override {
        ReadModelRig& rig = mcp.rig;
        const std::vector<TrackedApp> apps = {
            rig.app(Store::appStore, "6443100001", "Pocket Ledger", true),
            rig.app(Store::appStore, "6443100002", "Ledger Lite", true),
            rig.app(Store::appStore, "6443200001", "Coin Keeper"),
            rig.app(Store::appStore, "6443200002", "Budget Bee"),
            rig.app(Store::appStore, "6443200003", "Not Followed"),
        };
        CompetitorStore::recordCompetitor(*mcp.db, *apps[2].id, *apps[0].id, Day{2025, 5, 1});
        CompetitorStore::recordCompetitor(*mcp.db, *apps[3].id, *apps[0].id, Day{2025, 5, 1});
        const std::vector<std::string> countries = {"us", "fr", "de"};
        std::vector<Phrase> phrases;
        for (int k = 0; k < 8; ++k)
            for (const std::string& country : countries) {
                const std::string text = k == 3 ? "Budget Planner" : "keyword " + std::to_string(k);
                const Phrase phrase =
                    rig.phraseOf("concept " + std::to_string(k % 5), Market::appStore(country, "en"), text);
                phrases.push_back(phrase);
                for (size_t a = 0; a < 4; ++a)
                    rig.track(apps[a], phrase, k == 7 && a == 0 ? "2025-07-01" : "2025-05-01");
            }

        const Day today = mcp.day;
        for (size_t a = 0; a < 4; ++a)
            for (size_t p = 0; p < phrases.size(); ++p)
                for (int back = 29; back >= 0; --back) {
                    const std::string day = today.adding(-back).string();
                    const ObservationStatus status = statusOf(int(a), int(p), back);
                    if (back == 0) {
                        rig.observe(apps[a], phrases[p], day, status, 0, "05:00:00.000", 1);
                        if (p % 3 != 0)
                            continue;
                    }
                    rig.observe(apps[a], phrases[p], day, status);
                }

        for (size_t p = 0; p < phrases.size(); ++p)
            for (int back : {0, 1}) {
                if (back == 0 && p % 4 == 1)
                    continue;
                std::vector<SearchEntry> entries;
                for (int r = 0; r < 12; ++r) {
                    const int pick = int(p * 5 + r * 3 + back) % 17;
                    const std::string id = pick < 2   ? "644310000" + std::to_string(pick + 1)
                                           : pick < 5 ? "644320000" + std::to_string(pick - 1)
                                                      : "77" + std::to_string(pick);
                    if (std::any_of(entries.begin(), entries.end(),
                                    [&](const SearchEntry& e) { return e.id == id; }))
                        continue;
                    const std::string name = pick % 6 == 5 ? "" : "Entry " + std::to_string(pick);
                    const std::optional<std::string> subtitle =
                        pick % 4 == 0
                            ? std::nullopt
                            : std::optional<std::string>(pick % 4 == 1
                                                             ? "  Padded " + std::to_string(pick) + " "
                                                         : pick % 4 == 2 ? "   "
                                                                         : "Plain");
                    entries.push_back(SearchEntry{id, name, subtitle});
                }
                ObservationStore::saveSerp(*mcp.db, today.adding(-back), *phrases[p].id, entries);
            }
        std::vector<StoreApp> described;
        for (int pick = 5; pick < 17; ++pick)
            for (const std::string& country : countries)
                if (pick % 3 != 0 || country != "us")
                    described.push_back(StoreApp{Store::appStore, "77" + std::to_string(pick), country,
                                                 "Stored " + std::to_string(pick) + " " + country,
                                                 AppFace{std::nullopt, 4.5, 100 + pick},
                                                 testvalues::at("2025-06-29 06:00:00.000")});
        StoreAppStore::saveStoreApps(*mcp.db, described);
    }

    // A rank that wanders with the day, now and then not ranked, corrected or failed.
    static ObservationStatus statusOf(int app, int phrase, int back) {
        const int seed = app * 7 + phrase * 11 + back * (1 + phrase % 4);
        if (seed % 23 == 0)
            return ObservationStatus::notRanked(200);
        if ((phrase % 6 == 2 && (back == 0 || back == 1 || back == 7)) || (phrase % 6 == 4 && back == 8))
            return ObservationStatus::corrected(phrase % 2 == 0 ? "keyword fixed" : "Keyword Fixed",
                                                back == 0 ? std::optional<int64_t>(4) : std::nullopt);
        if (seed % 19 == 0)
            return ObservationStatus::failed(FailureReason::transient);
        const int rank = 1 + (seed * 13) % 60;
        return seed % 5 == 0 ? ObservationStatus::measured(rank)
                             : ObservationStatus::measured(rank, std::max(1, rank - 1), rank + 2);
    }

    MCPRig mcp;
};

TEST_F(MCPAnswerTexts, TheHeavierReadingToolsWriteTheirKeptAnswers) {
    struct Case {
        const char* tool;
        const char* fixture;
    };
    for (const Case& c : std::vector<Case>{{"today", "today.json"}, {"competitors", "competitors.json"}}) {
        const MCPRig::ToolAnswer answer = mcp.tool(c.tool);
        EXPECT_FALSE(answer.isError) << c.tool;
        EXPECT_EQ(answer.text, fixtures::handMade("mcp", c.fixture)) << c.tool;
    }
}

}  // namespace
}  // namespace quorvel::testing
