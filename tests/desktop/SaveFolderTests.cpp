/*
 * Checks which folder a save dialog opens in and how the folder is taken from a saved path. The
 * choice is tried against real folders made under a temporary root, as it depends on what exists
 * on disk.
 */
#include "desktop/SaveFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "support/TempFolder.h"

namespace quorvel {
namespace {

// The dialog opens in the first folder that is still there, never in the working folder.
TEST(SaveFolder, TheLastSaveThenTheDocumentsThenHome) {
    TempFolder root{"keldra-save-folder"};
    const std::string last = (root.path() / "exports").string();
    const std::string documents = (root.path() / "Documents").string();
    const std::string home = (root.path() / "home").string();
    const std::string gone = (root.path() / "removed").string();
    // Only these two folders are made. The home folder is missing too, yet two rows expect it: the
    // last choice is given back even when it does not exist.
    std::filesystem::create_directories(last);
    std::filesystem::create_directories(documents);
    // This path exists but is no folder, so a check for existence alone would wrongly accept it.
    const std::string file = (root.path() / "a-file.csv").string();
    std::FILE* made = std::fopen(file.c_str(), "w");
    ASSERT_TRUE(made);
    std::fclose(made);
    struct Case {
        const char* name;
        std::optional<std::string> lastSave;
        std::optional<std::string> documents;
        std::string opened;
    };
    // The empty text is a value that is present, unlike nullopt, and is passed over all the same.
    const Case cases[] = {
        {"last save", last, documents, last},
        {"no save yet", std::nullopt, documents, documents},
        {"last save's folder removed", gone, documents, documents},
        {"a file, not a folder", file, documents, documents},
        {"empty text", std::string(), documents, documents},
        {"no documents folder named", std::nullopt, std::nullopt, home},
        {"documents folder missing", std::nullopt, gone, home},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveFolder::chosen(c.lastSave, c.documents, home), c.opened) << c.name;
}

// The path is cut at its last slash, except that a file directly under the root gives the slash
// itself and not an empty text.
TEST(SaveFolder, TheFolderOfASavedPath) {
    EXPECT_EQ(SaveFolder::of("/home/me/Documents/Keywords.csv"), "/home/me/Documents");
    EXPECT_EQ(SaveFolder::of("/report.csv"), "/");
}

}  // namespace
}  // namespace quorvel
