// A record is the data alone: how a table's row becomes one is the database's own (RecordRows). The
// include check sees an include of the database's headers; a forward declaration of its row type, or
// a decoder declared beside the record, it does not see, so this test reads the record headers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestPaths.h"

namespace RecordsKnowNoStorageTests {

namespace fs = std::filesystem;

fs::path recordsFolder() {
    return fs::weakly_canonical(fs::path(quorvel::testpaths::fixtures()) / "../../QuorvelCore/Records");
}

std::string textOf(const fs::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(RecordsKnowNoStorage, NoRecordHeaderNamesTheDatabasesRowsOrDecodesThem) {
    const std::regex storage(R"(\bSQLite\w*|\bfromRow\b|QuorvelCore/Database/)");
    std::vector<std::string> found;
    int headers = 0;
    for (const auto& entry : fs::recursive_directory_iterator(recordsFolder())) {
        if (entry.path().extension() != ".h")
            continue;
        ++headers;
        std::string text = textOf(entry.path());
        std::smatch match;
        if (std::regex_search(text, match, storage))
            found.push_back(fs::relative(entry.path(), recordsFolder()).generic_string() + ": " +
                            match.str());
    }
    ASSERT_GT(headers, 0) << "no record header under " << recordsFolder();
    EXPECT_EQ(found, std::vector<std::string>{});
}

}  // namespace RecordsKnowNoStorageTests
