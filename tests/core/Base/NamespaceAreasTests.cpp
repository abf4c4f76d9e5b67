// Each namespace of the code lives in one area (a folder of QuorvelCore/ or QuorvelModels/): "where
// does X live" has one answer, and a name left behind where code moved from shows up here. The few
// namespaces that name a family of functions whose members each sit with the data they read are
// opened in several areas; those are listed with their areas, so a new one is a decision too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestPaths.h"

namespace NamespaceAreasTests {

namespace fs = std::filesystem;

fs::path sourceRoot() {
    return fs::weakly_canonical(fs::path(quorvel::testpaths::fixtures()) / "../..");
}

// Namespaces every header may open for itself, by convention.
const std::set<std::string> everywhere = {
    "detail",  // a template's implementation details, kept beside it
};

// The namespaces opened in more than one area, each with all its areas.
const std::map<std::string, std::set<std::string>> spanning = {
    // the export tables, each beside the data it writes
    {"DataTables",
     {"QuorvelCore/AI", "QuorvelCore/DeveloperAccounts", "QuorvelCore/NextSteps", "QuorvelCore/ReadModels"}},
    // the facts pack: its texts with the listings, the estimate's with the estimates, the pack's read
    {"FactsBuilder", {"QuorvelCore/Listings", "QuorvelCore/ReadModels", "QuorvelCore/Search"}},
    // a phrase's written words, below every area that compares words
    {"LocalWords", {"QuorvelCore/LocalWords", "QuorvelCore/Vocabulary"}},
    // the market letters below the local words, the search-word test below the AI's checks
    {"NextSteps", {"QuorvelCore/AI", "QuorvelCore/NextSteps", "QuorvelCore/Vocabulary"}},
    // a niche run's kept ideas, a record
    {"NicheIdeas", {"QuorvelCore/Catalogue", "QuorvelCore/Records"}},
    // the proposal prepared from a next step's draft, beside the next steps
    {"Proposer", {"QuorvelCore/AI", "QuorvelCore/NextSteps"}},
    // the country order, below every list of countries
    {"ReadModels", {"QuorvelCore/ReadModels", "QuorvelCore/Vocabulary"}},
    // a store's logo, beside the glyphs below the screens that draw it
    {"StoreSegments", {"QuorvelModels/Chrome", "QuorvelModels/Glyphs"}},
    // a competitor's term sources and searches, records
    {"TheirKeywords", {"QuorvelCore/Competitors", "QuorvelCore/Records"}},
};

std::string line(const std::string& name, const std::set<std::string>& areas) {
    std::string written = name + ":";
    for (const std::string& area : areas)
        written += " " + area;
    return written;
}

std::string textOf(const fs::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The namespaces directly under quorvel that a source opens: "namespace quorvel::X" and a
// "namespace X {" at the start of a line (the code nests them in quorvel without indenting).
std::set<std::string> namespacesOf(const std::string& text) {
    static const std::regex opened(R"((?:^|\n)namespace (?:quorvel::)?(\w+)(?:::\w+)*\s*\{)");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), opened); it != std::sregex_iterator();
         ++it) {
        const std::string name = (*it)[1];
        if (name != "quorvel" && name != "std" && !everywhere.contains(name))
            names.insert(name);
    }
    return names;
}

TEST(NamespaceAreas, EachNamespaceLivesInOneAreaButTheListedOnes) {
    std::map<std::string, std::set<std::string>> areasOf;
    for (const char* tree : {"QuorvelCore", "QuorvelModels"}) {
        for (const auto& entry : fs::recursive_directory_iterator(sourceRoot() / tree)) {
            const fs::path& path = entry.path();
            if (path.extension() != ".h" && path.extension() != ".cpp")
                continue;
            const fs::path relative = fs::relative(path, sourceRoot());
            const std::string area =
                (*relative.begin()).string() + "/" + (*std::next(relative.begin())).string();
            for (const std::string& name : namespacesOf(textOf(path)))
                areasOf[name].insert(area);
        }
    }
    ASSERT_FALSE(areasOf.empty()) << "no source under " << sourceRoot();
    std::vector<std::string> spread;
    for (const auto& [name, areas] : areasOf)
        if (areas.size() > 1)
            spread.push_back(line(name, areas));
    std::vector<std::string> listed;
    for (const auto& [name, areas] : spanning)
        listed.push_back(line(name, areas));
    EXPECT_EQ(spread, listed);
}

}  // namespace NamespaceAreasTests
