// Where the application lies, the plan of its move into an applications folder and the move itself on
// a temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "QuorvelCore/Records/Runtime/AppMove.h"
#include "QuorvelCore/Records/Runtime/AppPlacement.h"
#include "support/TempFolder.h"

namespace quorvel {
namespace AppMoveTests {

namespace fs = std::filesystem;

// The placement is judged from the path after it is normalised: "Downloads/../Desktop" counts as
// Desktop, and "." or a trailing slash changes nothing. elsewhere carries the name of the folder
// that directly holds the bundle, and another user's Applications folder is elsewhere too.
TEST(AppPlacement, OfABundlePath) {
    const fs::path home = "/home/ann";
    struct Case {
        std::string path;
        AppPlacement placement;
    };
    // "/ApplicationsOld" shows that whole path components are compared, not the first letters. The
    // order of the checks matters as well: an AppTranslocation component wins over /Applications,
    // and a missing .app extension makes the program unbundled even inside that folder.
    const std::vector<Case> cases = {
        {"/Applications/Keldra.app", AppPlacement::applications()},
        {"/Applications/Keldra.app/", AppPlacement::applications()},
        {"/Applications/Tools/Keldra.app", AppPlacement::applications()},
        {"/home/ann/Applications/Keldra.app", AppPlacement::applications()},
        {"/home/ann/./Applications/Keldra.app", AppPlacement::applications()},
        {"/home/ann/Downloads/Keldra.app", AppPlacement::elsewhere("Downloads")},
        {"/home/ann/Downloads/../Desktop/Keldra.app", AppPlacement::elsewhere("Desktop")},
        {"/home/bob/Applications/Keldra.app", AppPlacement::elsewhere("Applications")},
        {"/ApplicationsOld/Keldra.app", AppPlacement::elsewhere("ApplicationsOld")},
        // No "app" extension: unbundled, even in the applications folder.
        {"/Applications/keldra", AppPlacement::unbundled()},
        {"/usr/lib/keldra/quorvel-server", AppPlacement::unbundled()},
        {"/Applications/Keldra.apps", AppPlacement::unbundled()},
        // A translocated copy, even under /Applications/.
        {"/private/var/folders/x/AppTranslocation/1234/d/Keldra.app", AppPlacement::translocated()},
        {"/Applications/AppTranslocation/Keldra.app", AppPlacement::translocated()},
    };
    for (const Case& test : cases)
        EXPECT_EQ(AppPlacement::of(test.path, home), test.placement) << test.path;
    // The home folder may end in a slash too, without changing the answer.
    EXPECT_EQ(AppPlacement::of("/Applications/Keldra.app", "/home/ann/"), AppPlacement::applications());
    EXPECT_EQ(AppPlacement::current(), AppPlacement::applications());
}

// An offer needs a release build, a bundle outside its place and false as the third argument. The
// second and third checks differ in that argument alone, and true is enough to withdraw the offer.
// An unbundled program gets none, as there is no bundle to move.
TEST(AppMove, OffersOnlyOutsideItsPlaceInAReleaseBuild) {
    EXPECT_TRUE(AppMove::offers(BuildKind::release, AppPlacement::elsewhere("Downloads"), false));
    EXPECT_TRUE(AppMove::offers(BuildKind::release, AppPlacement::translocated(), false));
    EXPECT_FALSE(AppMove::offers(BuildKind::release, AppPlacement::translocated(), true));
    EXPECT_FALSE(AppMove::offers(BuildKind::release, AppPlacement::unbundled(), false));
    EXPECT_FALSE(AppMove::offers(BuildKind::release, AppPlacement::current(), false));
    EXPECT_FALSE(AppMove::offers(BuildKind::owner, AppPlacement::elsewhere("Downloads"), false));
}

// A file system made of the writable folders and the identifiers of the items that lie somewhere.
struct FakeDisk {
    std::vector<fs::path> writable;
    std::map<fs::path, std::string> items;
    // Records the folders in the order they were asked about, so a test can prove that the search
    // stopped early.
    std::vector<fs::path> asked;

    // The function keeps a pointer to this disk and adds to asked, so the disk must stay alive,
    // and in place, as long as the function is used.
    AppMove::IsWritable isWritable() {
        return [this](const fs::path& folder) {
            asked.push_back(folder);
            return std::find(writable.begin(), writable.end(), folder) != writable.end();
        };
    }
    // Three answers are possible: nullopt when nothing lies at the path, "" for an item without an
    // identifier, and the identifier otherwise. The plan needs the first two kept apart, since one
    // leaves the place free and the other blocks it.
    AppMove::IdentifierAt identifierAt() const {
        return [this](const fs::path& path) -> std::optional<std::string> {
            const auto found = items.find(path);
            if (found == items.end())
                return std::nullopt;
            return found->second;
        };
    }
};

TEST(AppMove, PlansIntoTheFirstWritableFolder) {
    using Result = std::variant<AppMove, AppMove::Refusal>;
    const fs::path source = "/home/ann/Downloads/Keldra.app";
    const fs::path home = "/home/ann";
    const std::string id = "org.keldra.app";
    struct Case {
        std::string name;
        FakeDisk disk;
        std::string bundleID;
        Result result;
    };
    // The last member of an AppMove tells whether it replaces a copy: true only where the item
    // there has the same identifier. A different identifier refuses the move at once, even with
    // the home folder writable. Two empty identifiers do not count as the same application, so an
    // unknown item is never replaced.
    const std::vector<Case> cases = {
        {"system folder",
         {{"/Applications", "/home/ann/Applications"}, {}, {}},
         id,
         AppMove{source, "/Applications/Keldra.app", false}},
        {"home folder",
         {{"/home/ann/Applications"}, {}, {}},
         id,
         AppMove{source, "/home/ann/Applications/Keldra.app", false}},
        {"nowhere", {{}, {}, {}}, id, AppMove::Refusal::nowhereToWrite()},
        {"same application there",
         {{"/Applications"}, {{"/Applications/Keldra.app", id}}, {}},
         id,
         AppMove{source, "/Applications/Keldra.app", true}},
        {"another application there, the home folder not tried",
         {{"/Applications", "/home/ann/Applications"}, {{"/Applications/Keldra.app", "com.other"}}, {}},
         id,
         AppMove::Refusal::anotherAppIsThere("/Applications/Keldra.app")},
        {"an item without identifier",
         {{"/Applications"}, {{"/Applications/Keldra.app", ""}}, {}},
         id,
         AppMove::Refusal::anotherAppIsThere("/Applications/Keldra.app")},
        {"an item without identifier, no identifier here",
         {{"/Applications"}, {{"/Applications/Keldra.app", ""}}, {}},
         "",
         AppMove::Refusal::anotherAppIsThere("/Applications/Keldra.app")},
    };
    // Takes a copy of each case, because isWritable changes the disk and the table is const.
    for (Case test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(
            AppMove::plan(source, home, test.bundleID, test.disk.isWritable(), test.disk.identifierAt()),
            test.result);
    }
    // The system folder is asked first, and a usable one ends the search.
    FakeDisk disk{{"/Applications", "/home/ann/Applications"}, {}, {}};
    (void)AppMove::plan("/home/ann/Downloads/Keldra.app/", home, id, disk.isWritable(), disk.identifierAt());
    EXPECT_EQ(disk.asked, (std::vector<fs::path>{"/Applications"}));
}

class AppMovePerform : public ::testing::Test {
  protected:
    // Must stay the first member: the paths below are built from it in order of declaration, and
    // it is destroyed after them.
    TempFolder temp{"keldra-move"};
    fs::path source = temp.path() / "Downloads" / "Keldra.app";
    // SetUp does not create this folder, so each test decides whether it exists before the move.
    fs::path folder = temp.path() / "Applications";
    fs::path destination = folder / "Keldra.app";

    void SetUp() override {
        fs::create_directories(source / "Contents");
        write(source / "Contents" / "program", "new");
    }
    // Creates the file but not its folders, so these have to exist first. A failed write gives no
    // error here and shows up only when the text is read back.
    static void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
    // A missing file reads as an empty text, so comparing with "new" also proves that the file is
    // there.
    static std::string read(const fs::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Lists the names that start with a dot, which is how the move names its temporaries. An empty
    // list after a move means it has cleaned up after itself.
    std::vector<std::string> hidden() const {
        std::vector<std::string> names;
        // Iterating a folder that does not exist would throw, and a failed move may leave none
        // behind.
        if (!fs::exists(folder))
            return names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("."))
                names.push_back(name);
        }
        return names;
    }
};

TEST_F(AppMovePerform, CopiesIntoAFolderItCreates) {
    AppMove{source, destination, false}.perform();
    EXPECT_EQ(read(destination / "Contents" / "program"), "new");
    // The move is a copy: the bundle it started from stays where it was.
    EXPECT_TRUE(fs::exists(source));
    EXPECT_TRUE(hidden().empty());
}

TEST_F(AppMovePerform, ReplacesTheEarlierCopyAndHandsItToTheTrash) {
    fs::create_directories(destination / "Contents");
    write(destination / "Contents" / "program", "old");
    std::vector<std::string> trashed;
    // The earlier copy is read inside the callback, while it is still there. It must hold "old" at
    // that moment, so it was set aside whole and not overwritten by the new one.
    AppMove{source, destination, true}.perform(
        [&](const fs::path& earlier) { trashed.push_back(read(earlier / "Contents" / "program")); });
    EXPECT_EQ(read(destination / "Contents" / "program"), "new");
    EXPECT_EQ(trashed, (std::vector<std::string>{"old"}));
    EXPECT_TRUE(hidden().empty());
}

TEST_F(AppMovePerform, AFailingTrashIsIgnored) {
    fs::create_directories(destination);
    // The new copy counts for more than the trash: the exception must not leave perform, and the
    // earlier copy must still be gone from the folder, as the empty hidden list shows.
    AppMove{source, destination, true}.perform([](const fs::path& earlier) {
        throw fs::filesystem_error("no trash", earlier, std::make_error_code(std::errc::permission_denied));
    });
    EXPECT_EQ(read(destination / "Contents" / "program"), "new");
    EXPECT_TRUE(hidden().empty());
}

// Leftovers are known by the bundle's own name at the start, with any ending after "incoming-" or
// "earlier-". The item of Other.app has the same form but belongs to another application, so it
// must stay.
TEST_F(AppMovePerform, ClearsLeftoversOfInterruptedMoves) {
    fs::create_directories(folder / ".Keldra.app.incoming-1234" / "Contents");
    fs::create_directories(folder / ".Keldra.app.earlier-5678" / "Keldra.app");
    write(folder / ".Other.app.incoming-1", "kept");
    AppMove{source, destination, false}.perform();
    EXPECT_EQ(hidden(), (std::vector<std::string>{".Other.app.incoming-1"}));
}

TEST_F(AppMovePerform, AFailedCopyLeavesNoTemporary) {
    // A named pipe cannot be copied: the copy fails part-way, after the temporary was begun.
    write(source / "Contents" / "a-file", "x");
    ASSERT_EQ(::mkfifo((source / "Contents" / "pipe").c_str(), 0600), 0);
    // The parentheses around the braced list are needed: the preprocessor splits macro arguments
    // at commas inside braces, but not at those inside parentheses.
    EXPECT_THROW(AppMove({source, destination, false}).perform(), fs::filesystem_error);
    EXPECT_TRUE(hidden().empty());
    // The destination must not appear at all, since a half-copied bundle there could be taken for
    // a finished one.
    EXPECT_FALSE(fs::exists(destination));
}

TEST_F(AppMovePerform, AFailedRenameLeavesWhatIsThere) {
    // Not a replacement, yet an item is in the way: the rename fails and the item stays.
    fs::create_directories(destination / "Contents");
    // The file matters: on POSIX systems a directory can be renamed over an empty one, so without
    // it the rename could succeed and the test would prove nothing.
    write(destination / "Contents" / "program", "theirs");
    EXPECT_THROW(AppMove({source, destination, false}).perform(), fs::filesystem_error);
    EXPECT_EQ(read(destination / "Contents" / "program"), "theirs");
    EXPECT_TRUE(hidden().empty());
}

TEST_F(AppMovePerform, ToTrashRemovesTheItem) {
    // Is given the folder that holds the bundle, so a whole tree with its contents has to go, not
    // just a single file.
    AppMove::toTrash(source.parent_path());
    EXPECT_FALSE(fs::exists(source));
}

}  // namespace AppMoveTests
}  // namespace quorvel
