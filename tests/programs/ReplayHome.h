#pragma once
// A fresh home for whole background days: the data folder of the programs under a temporary
// XDG_DATA_HOME, a small day of tracked apps, phrases and markets that the recorded store answers
// cover, and agent-replay or quorvel-agent run as processes in that home.
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Agent/AgentReport.h"
#include "QuorvelCore/AppStore/AppStoreNativeSearch.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/GooglePlay/PlaySearch.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Search/SearchPage.h"
#include "programs/AgentProcess.h"
#include "support/RecordBuilders.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

namespace quorvel::testing {

inline std::filesystem::path replayProgram() {
    return std::filesystem::path(quorvel::testpaths::binaries()) / "agent-replay";
}

// One tracked app on one phrase, and the rank the recorded answer gives it (none: not in the answer).
struct ReplayPair {
    int64_t app = 0;
    int64_t phrase = 0;
    std::string storeID;
    std::string term;
    std::optional<int64_t> rank;
};

// The recorded Google Play page of "panda" or "where am i" as its reader reads it.
inline SearchPage recordedPlayPage(const std::string& term) {
    const std::string file = term == "panda" ? "panda-en-us-2026.html" : "where-am-i-en-us-2026.html";
    return PlaySearch::parse(
        testfiles::text(std::filesystem::path(quorvel::testpaths::storeFixtures()) / "play-search" / file),
        term);
}

// The result ids of a recorded answer, in the store's order.
inline std::vector<std::string> recordedIDs(Store store, const std::string& term) {
    if (store == Store::googlePlay)
        return recordedPlayPage(term).ids;
    const std::string file = term == "habit tracker" ? "search-small.json" : "search-250.json";
    return AppStoreNativeSearch::parse(testfiles::text(std::filesystem::path(quorvel::testpaths::fixtures()) /
                                                       "appstore-native" / file),
                                       term, "143441")
        .ids;
}

class ReplayHome {
  public:
    explicit ReplayHome(const std::string& prefix = "keldra-replay") : home_(prefix) {}

    const std::filesystem::path& path() const { return home_.path(); }
    std::filesystem::path dataFolder() const { return home_.path() / "data" / "app.keldra"; }
    std::filesystem::path database() const { return dataFolder() / "quorvel.sqlite"; }
    std::filesystem::path log() const { return dataFolder() / "Logs" / "agent.log"; }
    std::filesystem::path preferences() const {
        return home_.path() / "config" / "app.keldra" / "preferences.json";
    }

    std::map<std::string, std::string> environment(
        const std::map<std::string, std::string>& more = {}) const {
        std::map<std::string, std::string> variables = {
            {"HOME", home_.path().string()},
            {"XDG_DATA_HOME", (home_.path() / "data").string()},
            {"XDG_CONFIG_HOME", (home_.path() / "config").string()},
            {"TMPDIR", (home_.path() / "tmp").string()},
            {"QUORVEL_DATA_DIR", ""},
            {"TZ", "UTC"},
            {"LANG", "en_GB.UTF-8"},
            {"LC_ALL", ""},
            {"LANGUAGE", ""},
        };
        for (const auto& [name, value] : more)
            variables[name] = value;
        return variables;
    }

    std::vector<std::string> replayCommand() const { return {replayProgram().string(), "run"}; }
    // The environment of agent-replay with the runtime's clock starting at `start`, and the replay's
    // other variables (KELDRA_REPLAY_TRACE, KELDRA_REPLAY_HOLD_AT, KELDRA_REPLAY_NETWORK).
    std::map<std::string, std::string> replayEnvironment(Instant start,
                                                         std::map<std::string, std::string> more = {}) const {
        std::filesystem::create_directories(home_.path() / "tmp");
        more["KELDRA_REPLAY_START"] = iso8601(start);
        return environment(more);
    }
    std::filesystem::path terminal() const { return home_.path() / "terminal.txt"; }

    // agent-replay run to its end, with the job's clock starting at `start`.
    AgentExit replay(Instant start, double limit = 60) const {
        return runProcess(replayCommand(), replayEnvironment(start), terminal(), limit);
    }

    // The tracked day: Google Play "us" with two phrases, the App Store "us" with two, and on each
    // market one app found in the recorded answer; on "panda" also an app the answer does not hold.
    // A small day keeps one phrase of each market.
    std::vector<ReplayPair> seed(Day since, bool small = false) const {
        std::filesystem::create_directories(dataFolder());
        const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::open(database(), 10);
        std::vector<ReplayPair> pairs;
        const Market play = Market::make(Store::googlePlay, "us", "en");
        const Market appStore = Market::make(Store::appStore, "us", "en", "143441");
        const auto add = [&](const Market& market, const std::string& term, const std::string& storeID) {
            const TrackedPair tracked = trackApp(*db, market, storeID, term, since);
            const std::vector<std::string> ids = recordedIDs(market.store, term);
            std::optional<int64_t> rank;
            for (size_t i = 0; i < ids.size() && !rank; ++i) {
                if (ids[i] == storeID)
                    rank = static_cast<int64_t>(i) + 1;
            }
            pairs.push_back(ReplayPair{tracked.app, tracked.phrase, storeID, term, rank});
        };
        add(play, "panda", recordedIDs(Store::googlePlay, "panda").at(2));
        add(play, "panda", "com.example.notthere");
        add(appStore, "habit tracker", recordedIDs(Store::appStore, "habit tracker").at(1));
        if (!small) {
            add(play, "where am i", recordedIDs(Store::googlePlay, "where am i").at(0));
            add(appStore, "photo editor", recordedIDs(Store::appStore, "photo editor").at(9));
        }
        return pairs;
    }

    // The rows of a query, each row's columns joined by "|", from a read-only connection of its own;
    // nothing when the database cannot be opened or the query fails.
    std::optional<std::vector<std::string>> rows(const std::string& sql) const {
        std::optional<std::vector<std::string>> result;
        sqlite3* connection = nullptr;
        if (sqlite3_open_v2(database().c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(connection, 5000);
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
                std::vector<std::string> found;
                int step = SQLITE_ROW;
                while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
                    std::string row;
                    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                        const unsigned char* text = sqlite3_column_text(statement, column);
                        row += (column ? "|" : "") +
                               std::string(text ? reinterpret_cast<const char*>(text) : "");
                    }
                    found.push_back(row);
                }
                if (step == SQLITE_DONE)
                    result = std::move(found);
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(connection);
        return result;
    }
    // One integer; -1 when the query fails.
    int64_t number(const std::string& sql) const {
        const std::optional<std::vector<std::string>> found = rows(sql);
        return found && !found->empty() ? std::stoll(found->front()) : -1;
    }
    std::string integrity() const {
        const std::optional<std::vector<std::string>> found = rows("PRAGMA integrity_check");
        if (!found)
            return "unreadable";
        std::string text;
        for (const std::string& line : *found)
            text += line;
        return text;
    }

    // The lines of agent.log, each without the " [<process id>]" the launch ends it with.
    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        std::ifstream in(log());
        for (std::string line; std::getline(in, line);) {
            line.resize(untaggedLength(line));
            lines.push_back(line);
        }
        return lines;
    }

    // The launch report the agent left in the preferences; none when there is none or it does not read.
    std::optional<AgentReport> agentReport() const {
        const JSON stored = parseJSON(testfiles::text(preferences()));
        if (!stored.contains(std::string(AgentReports::markKey)))
            return std::nullopt;
        return AgentReports::parse(stored.at(std::string(AgentReports::markKey)).get<std::string>());
    }

  private:
    TempFolder home_;
};

// Early on the current UTC day, so a whole day of samples (two waits of 1205 s) stays on it.
inline Instant earlyToday() {
    const auto day = std::chrono::floor<std::chrono::days>(now());
    return std::chrono::time_point_cast<Instant::duration>(day + std::chrono::minutes(30));
}

}  // namespace quorvel::testing
