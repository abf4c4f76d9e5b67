// The database folder's files are named after what they hold, so that `ls` finds a query family: a
// header that declares a namespace carries its name (NoteStore in NoteStore.h), and a source named
// "Name+Part.cpp" defines part of Name (QuorvelDatabase+Apps.cpp holds members of the class itself).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestPaths.h"

namespace FamilyNamesTests {

namespace fs = std::filesystem;

fs::path databaseFolder() {
    return fs::weakly_canonical(fs::path(quorvel::testpaths::fixtures()) / "../../QuorvelCore/Database");
}

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> filesEndingIn(const std::string& extension) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(databaseFolder()))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The namespaces a file opens inside quorvel, "detail" left out.
std::set<std::string> namespacesOpened(const std::string& text) {
    static const std::regex opened(R"(^namespace (?:quorvel::)?([A-Za-z_][A-Za-z0-9_]*) \{)",
                                   std::regex::multiline);
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), opened); it != std::sregex_iterator();
         ++it) {
        const std::string name = (*it)[1];
        if (name != "quorvel" && name != "detail")
            names.insert(name);
    }
    return names;
}

TEST(FamilyNames, AHeaderIsNamedAfterTheNamespaceItDeclares) {
    const std::vector<fs::path> headers = filesEndingIn(".h");
    ASSERT_FALSE(headers.empty()) << databaseFolder();
    std::vector<std::string> misnamed;
    for (const fs::path& header : headers) {
        const std::set<std::string> names = namespacesOpened(contents(header));
        if (!names.empty() && names != std::set<std::string>{header.stem().string()})
            misnamed.push_back(header.filename().string() + " declares " + *names.begin());
    }
    EXPECT_TRUE(misnamed.empty()) << ::testing::PrintToString(misnamed);
}

TEST(FamilyNames, APartOfASourceDefinesWhatItsNameSays) {
    std::vector<std::string> misnamed;
    int parts = 0;
    for (const fs::path& source : filesEndingIn(".cpp")) {
        const std::string stem = source.stem().string();
        const size_t plus = stem.find('+');
        if (plus == std::string::npos)
            continue;
        ++parts;
        const std::string owner = stem.substr(0, plus);
        const std::string text = contents(source);
        if (text.find(owner + "::") == std::string::npos && !namespacesOpened(text).contains(owner))
            misnamed.push_back(source.filename().string());
    }
    EXPECT_GT(parts, 0);
    EXPECT_TRUE(misnamed.empty()) << ::testing::PrintToString(misnamed);
}

}  // namespace FamilyNamesTests
