// Every request the page's code names is one the server answers: a control of the page that sends a
// name no table has would answer "unknown method" to the user's click.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "QuorvelModels/Server/ServerTables.h"
#include "QuorvelModels/Window/ScreenTables.h"
#include "support/TestPaths.h"

using namespace quorvel;

namespace {

const std::filesystem::path pageSources =
    std::filesystem::path(quorvel::testpaths::fixtures()) / "../../desktop/web/src";

bool isPageSource(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    if (name.find(".test.") != std::string::npos)
        return false;
    return path.extension() == ".ts" || path.extension() == ".svelte";
}

// The method names the page passes as a literal to its server calls (`send`, `call`, `callText`),
// with the first file that names each.
std::map<std::string, std::string> namedByThePage() {
    static const std::regex literalCall(R"(\b(?:send|call|callText)\(\s*['"]([A-Za-z]+)['"])");
    std::map<std::string, std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(pageSources)) {
        if (!entry.is_regular_file() || !isPageSource(entry.path()))
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), literalCall), end; it != end; ++it)
            names.emplace((*it)[1].str(), std::filesystem::relative(entry.path(), pageSources).string());
    }
    return names;
}

}  // namespace

TEST(PageRequests, EveryNameThePageSendsIsServed) {
    ASSERT_TRUE(std::filesystem::is_directory(pageSources)) << pageSources;
    const std::vector<std::string> tableNames = ScreenTables::standard().methods.names();
    const std::set<std::string> served(tableNames.begin(), tableNames.end());
    const std::map<std::string, std::string> named = namedByThePage();
    // The page's own calls are many; an empty or tiny list means the pattern stopped matching.
    ASSERT_GT(named.size(), 50u);
    for (const auto& [name, file] : named)
        EXPECT_TRUE(served.contains(name))
            << file << " sends \"" << name << "\", which the server does not answer";
}
