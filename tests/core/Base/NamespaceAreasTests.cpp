// Each namespace of the code lives in one area (a folder of QuorvelCore/ or QuorvelModels/): "where
// does X live" has one answer, and a name left behind where code moved from shows up here.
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

TEST(NamespaceAreas, EachNamespaceLivesInOneArea) {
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
    for (const auto& [name, areas] : areasOf) {
        if (areas.size() < 2)
            continue;
        std::string line = name + ":";
        for (const std::string& area : areas)
            line += " " + area;
        spread.push_back(line);
    }
    EXPECT_EQ(spread, std::vector<std::string>{});
}

}  // namespace NamespaceAreasTests
