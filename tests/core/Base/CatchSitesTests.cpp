// The places of the sources allowed to catch std::exception. A catch of any std::exception answers for
// every library's and every bug's exception too, so each one is listed here with what it is for. A
// site whose block calls logUnexpected (what is not one of our errors goes to the log before the
// generic text) is counted apart from one that does something else, which says why in its row. A new
// site, or one that stops logging, fails until it is listed; a listed one that is gone leaves the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/TestPaths.h"

namespace CatchSitesTests {

namespace fs = std::filesystem;

// Where the programs' own code lives (the tests and the page are not searched).
const std::vector<std::string> searchedFolders = {"QuorvelCore", "QuorvelModels", "desktop", "agent-main",
                                                  "mcp-main",    "server-main",   "bench",   "fuzz"};

// Part of the key sites are counted under, so one file can have sites of both kinds, each with its
// own count.
enum class Kind {
    logs,   // the block calls logUnexpected
    other,  // it does something else, which the row says
};

// One row for each file and kind. The file is relative to the source root with forward slashes, as
// sitesOfTheSources writes it, and the count is exact, not an upper limit.
struct Allowed {
    std::string file;
    Kind kind;
    int count;
    std::string reason;
};

constexpr Kind logs = Kind::logs;
constexpr Kind other = Kind::other;

// What a user's action answers when its work throws: a notice or a kept text.
const std::string action = "a user's action: its failure becomes the text shown";

// A site that changes kind shows up twice. LocalWordsModel+Actions.cpp has 4 that log and 1 that
// does not; if one stops logging, the search finds 3 and 2, and both rows fail.
const std::vector<Allowed> allowed = {
    // The core.
    {"QuorvelCore/AI/Proposer.cpp", logs, 1, "a repair the AI could not make becomes a finding"},
    {"QuorvelCore/Agent/AgentLaunch.cpp", other, 1,
     "the agent's log folder: one that cannot be made leaves both streams and says why on them"},
    {"QuorvelCore/Agent/AgentLog.cpp", other, 1,
     "out of memory for the record: the line is written all the same"},
    {"QuorvelCore/Alerts/WebhookSettings.cpp", logs, 2,
     "the secret a save replaces, and the kept one shown while the marks do not read: one that does not "
     "open is not needed"},
    {"QuorvelCore/Base/Error.cpp", logs, 1,
     "logUnexpected itself: a caught exception_ptr that is a std::exception"},
    {"QuorvelCore/Base/Error.cpp", other, 2,
     "logUnexpected itself: a line that cannot be made never fails it"},
    {"QuorvelCore/Base/Log.cpp", other, 1,
     "the log itself: a line that cannot be made never fails its caller"},
    {"QuorvelCore/Base/MainTask.cpp", other, 1,
     "a task nobody awaits: every error but a cancellation is logged"},
    {"QuorvelCore/Database/ProposalStore.cpp", other, 1,
     "skips the rows that do not read and rethrows the rest"},
    {"QuorvelCore/DeveloperAccounts/ReviewsJob.cpp", logs, 1,
     "after our own errors: the app's reviews are marked failed"},
    {"QuorvelCore/GooglePlay/GooglePlayPublisher.cpp", other, 1,
     "keeps the commit's failure to rethrow once it has looked whether the commit landed"},
    {"QuorvelCore/Listings/KeepWords.cpp", logs, 2, "the keep list's failure becomes its note"},
    {"QuorvelCore/Listings/ListingRead.cpp", other, 1, "an alert that cannot be written is logged with why"},
    {"QuorvelCore/MCP/MCPProgram.cpp", logs, 1, "keldra-mcp's start: the reason goes to standard error"},
    {"QuorvelCore/MCP/MCPServer+Protocol.cpp", logs, 1, "a tool call's failure is the tool's error answer"},
    {"QuorvelCore/Measurement/FailureNotice.cpp", other, 1,
     "telling the user of a failure never fails in turn: every error is logged"},
    {"QuorvelCore/Runtime/Runtime.cpp", other, 1, "an alert that cannot be written is logged with why"},
    {"QuorvelCore/Search/RawArchive.cpp", logs, 1, "a raw answer that cannot be kept is counted with why"},
    {"QuorvelCore/Secrets/Keychain.cpp", logs, 3, "the secret store's own failure stands for any other"},
    {"QuorvelCore/Strings/Errors.cpp", other, 1, "plain: sorts a caught exception into its text"},
    {"QuorvelCore/Web/CircuitBreaker.cpp", other, 2,
     "the hosts' state store: a failure leaves the states in memory and is logged once"},
    {"QuorvelCore/Web/Fetcher.cpp", logs, 1, "sorts a failed request into a retry, offline or a failure"},
    // The screen models.
    {"QuorvelModels/AppModel/AppModel+Apps.cpp", logs, 6, action},
    {"QuorvelModels/AppModel/AppModel+Archive.cpp", logs, 1,
     "the web archive's reading ends with what it read"},
    {"QuorvelModels/AppModel/AppModel+Astro.cpp", logs, 2, action},
    {"QuorvelModels/AppModel/AppModel+Catalogue.cpp", logs, 1, action},
    {"QuorvelModels/AppModel/AppModel+Follow.cpp", logs, 3, action},
    {"QuorvelModels/AppModel/AppModel+NameWatch.cpp", logs, 1, action},
    {"QuorvelModels/AppModel/AppModel+Plan.cpp", logs, 2, action},
    {"QuorvelModels/AppModel/AppModel+Track.cpp", logs, 1, action},
    {"QuorvelModels/AppModel/AppModel.cpp", other, 1,
     "a database that cannot be opened is the problem shown, and is logged"},
    {"QuorvelModels/Apps/AppsState.cpp", logs, 1, action},
    {"QuorvelModels/LocalWords/LocalWordsModel+Actions.cpp", logs, 4, action},
    {"QuorvelModels/LocalWords/LocalWordsModel+Actions.cpp", other, 1,
     "keeps the failure: what is not the AI's is logged just after, then shown"},
    {"QuorvelModels/LocalWords/LocalWordsModel+Checks.cpp", logs, 1, "a check not stored is asked again"},
    {"QuorvelModels/LocalWords/LocalWordsModel+Loading.cpp", logs, 1, action},
    {"QuorvelModels/NextSteps/StepActions.cpp", logs, 1, action},
    {"QuorvelModels/Server/ServerSession.cpp", other, 1,
     "the request loop: a handler's failure is logged and answered, and the loop goes on"},
    {"QuorvelModels/Settings/SettingsKeys+Ads.cpp", logs, 2, action},
    {"QuorvelModels/Settings/SettingsKeys+Play.cpp", logs, 3, action},
    {"QuorvelModels/Settings/SettingsKeys+Stores.cpp", logs, 3, action},
    {"QuorvelModels/Settings/SettingsKeys+Webhook.cpp", logs, 2, action},
    {"QuorvelModels/Settings/SettingsKeys.cpp", logs, 2, action},
    {"QuorvelModels/Shared/LocalWordNote.cpp", logs, 2, "after our own errors: the note is a hint, left out"},
    {"QuorvelModels/TheirKeywords/TheirKeywordsModel.cpp", logs, 3, action},
    // The programs.
    {"desktop/AssetPacker.cpp", other, 1, "a build tool: the reason goes to standard error"},
    {"desktop/main.cpp", other, 1, "the window's main: the reason it stopped goes to standard error"},
};

// Two folders up from the fixtures. The path is resolved here so that it holds no ".." when
// relative paths are taken from it.
fs::path sourceRoot() {
    return fs::weakly_canonical(fs::path(quorvel::testpaths::fixtures()) / "../..");
}

// Binary mode keeps the bytes as they are. A file that does not open reads as empty text and so
// has no sites.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The block that starts at the first "{" from `from`, braces inside strings, characters and comments
// left out.
std::string blockFrom(const std::string& text, size_t from) {
    // With no brace at all the block is empty, which sitesIn sorts as other.
    const size_t open = text.find('{', from);
    if (open == std::string::npos)
        return {};
    // The loop starts on the opening brace itself, which brings the depth to 1; the brace that
    // brings it back to 0 ends the block.
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            // Runs to the matching quote, and a backslash takes the next character with it, so the
            // \" in "a \"}\" b" does not end the string. The outer loop then steps past the
            // closing quote.
            for (++i; i < text.size() && text[i] != c; ++i)
                if (text[i] == '\\')
                    ++i;
        } else if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
            // Leaving here is needed: npos plus the loop's increment wraps to 0, and the scan
            // would start again at the top of the text.
            if (i == std::string::npos)
                break;
        } else if (text.compare(i, 2, "/*") == 0) {
            // The search starts past the opening two characters, so the star in them cannot also
            // serve as the start of the end mark.
            i = text.find("*/", i + 2);
            if (i == std::string::npos)
                break;
            // The find stops on the star; this moves to the slash, and the loop's increment moves
            // past it.
            ++i;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            return text.substr(open, i + 1 - open);
        }
    }
    // The braces never balanced, so everything from the opening one counts as the block.
    return text.substr(open);
}

// One catch found in the sources. The line is that of the word catch, counted from 1, and serves
// only to point to it in a failure's message.
struct Site {
    std::string file;
    int line;
    Kind kind;
};

// Finds the catches by pattern and sorts each by the text of its own block. The pattern takes
// const on either side of the type and ends at the ampersand, so the variable's name is optional.
// Catches of other types, such as CancellationError, do not match.
std::vector<Site> sitesIn(const std::string& file, const std::string& text) {
    static const std::regex catchAll(R"(catch\s*\(\s*(const\s+)?std::exception\s*(const\s*)?&)");
    std::vector<Site> sites;
    // The pattern cannot match without this literal text, so the plain search spares most of the
    // work on files that lack it.
    if (text.find("std::exception") == std::string::npos)
        return sites;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), catchAll); it != std::sregex_iterator();
         ++it) {
        const size_t at = static_cast<size_t>(it->position());
        const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + it->position(), '\n'));
        // Starting after the match makes the first brace found the one that opens this catch's
        // body.
        const std::string block = blockFrom(text, at + static_cast<size_t>(it->length()));
        sites.push_back({file, line, block.find("logUnexpected(") != std::string::npos ? logs : other});
    }
    return sites;
}

// Walks the searched folders and gathers the sites of every C++ and Objective-C++ file in them. A
// folder that does not exist is passed over, so the caller checks the root first.
std::vector<Site> sitesOfTheSources() {
    const fs::path root = sourceRoot();
    std::vector<Site> sites;
    for (const std::string& folder : searchedFolders) {
        if (!fs::is_directory(root / folder))
            continue;
        // The iterator is written out because skipping a folder is a call on the iterator itself,
        // which a range-based loop would hide.
        for (auto it = fs::recursive_directory_iterator(root / folder);
             it != fs::recursive_directory_iterator(); ++it) {
            const fs::directory_entry& entry = *it;
            const fs::path& path = entry.path();
            const std::string relative = path.lexically_relative(root).generic_string();
            if (relative == "desktop/web") {
                // Takes effect at the next increment, so it has to come before the continue;
                // without it the walk would go down into the page's folder.
                it.disable_recursion_pending();
                continue;
            }
            const std::string extension = path.extension().string();
            // The type is checked as well as the extension, so a folder whose name ends in .cpp is
            // not read as a file.
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h" && extension != ".mm"))
                continue;
            for (Site& site : sitesIn(relative, contents(path)))
                sites.push_back(std::move(site));
        }
    }
    return sites;
}

const char* nameOf(Kind kind) {
    return kind == logs ? "logs" : "other";
}

TEST(CatchSites, TheSearchFindsACatchAndSortsItByWhatItsBlockDoes) {
    // A raw string of another delimiter than "cpp", which clang-format would reformat as code.
    const std::string text = R"sample(
void f() {
    try {
        g();
    } catch (const std::exception& error) {
        if (isCancellation(error)) { throw; }
        logUnexpected("a step");  // "}" in a comment
    } catch (const CancellationError&) {
    }
    try {
        g();
    } catch (std::exception const& error) {
        Log::line(std::string("a '}' and a \"}\" in texts: ") + error.what());
        h([] { return 0; });
    }
    try { g(); } catch (const std::exception&) {}
    logUnexpected("after the block");
}
)sample";
    const std::vector<Site> sites = sitesIn("f.cpp", text);
    ASSERT_EQ(sites.size(), 3u);
    EXPECT_EQ(sites[0].line, 5);
    // The nested braces around throw must not end the block early, or the logUnexpected after them
    // would be missed.
    EXPECT_EQ(sites[0].kind, logs);
    EXPECT_EQ(sites[1].line, 12);
    EXPECT_EQ(sites[1].kind, other);
    EXPECT_EQ(sites[2].line, 16);
    // An empty block ends at once. Reading on past it would reach the logUnexpected that follows
    // and sort the site wrongly.
    EXPECT_EQ(sites[2].kind, other);
}

TEST(CatchSites, EveryCatchOfAnyStdExceptionIsOneTheTableAllows) {
    // A wrong root would find no sites and fail each row of the table; stopping here gives a
    // single failure that names the path.
    ASSERT_TRUE(fs::is_directory(sourceRoot() / "QuorvelCore")) << sourceRoot();
    // Keyed like the table's rows, so the number of lines under a key is the count to compare.
    std::map<std::pair<std::string, Kind>, std::vector<int>> found;
    for (const Site& site : sitesOfTheSources())
        found[{site.file, site.kind}].push_back(site.line);

    std::set<std::pair<std::string, Kind>> listed;
    for (const Allowed& row : allowed) {
        EXPECT_FALSE(row.reason.empty()) << row.file;
        // The insertion reports false for a pair already there, which catches a second row for the
        // same file and kind. The set also serves the loop after this one.
        EXPECT_TRUE(listed.emplace(row.file, row.kind).second)
            << row.file << " is listed twice as " << nameOf(row.kind);
        const auto it = found.find({row.file, row.kind});
        // No entry counts as 0, so a row whose sites are gone fails too instead of staying in the
        // table unnoticed.
        const int count = it == found.end() ? 0 : static_cast<int>(it->second.size());
        EXPECT_EQ(count, row.count) << row.file << ": " << count << " site(s) that " << nameOf(row.kind)
                                    << ", the table allows " << row.count << " (" << row.reason << ")";
    }
    // The other direction: sites with no row. Listed keys are skipped because a wrong count has
    // already been reported above.
    for (const auto& [key, lines] : found) {
        if (listed.contains(key))
            continue;
        std::string where;
        for (int line : lines)
            where += " " + key.first + ":" + std::to_string(line);
        // Does not stop the test, so one run names every group of sites that lacks a row.
        ADD_FAILURE() << "catch (const std::exception&) outside the table (" << nameOf(key.second)
                      << "):" << where
                      << ". Catch the family meant, or log what is not ours (logUnexpected) and add a row.";
    }
}

}  // namespace CatchSitesTests
