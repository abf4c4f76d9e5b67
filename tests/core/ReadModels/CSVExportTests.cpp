/*
 * Exports seeded readings as CSV, compares the text cell by cell, and then checks what a save does
 * to the disk. The finals export writes raw values between commas, while the history export writes
 * the worded table with a separator that suits the decimal sign. A save checks its target first,
 * appends to a temporary file and commits it into place, so a refusal or a cancel leaves the old
 * file as it was. Counting the entries of a folder shows that no temporary file stayed behind.
 * Tests that need root, the user "nobody", python3 or access lists skip themselves where these are
 * missing.
 */
#include "QuorvelCore/Database/NoteStore.h"
#include "QuorvelCore/ReadModels/CSVExport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <tuple>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/ExportTarget.h"
#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/ReadModels/DataTables+Screens.h"
#include "QuorvelCore/Records/Common/DataTable+Writers.h"
#include "QuorvelCore/Strings/Errors.h"
#include "support/FileText.h"
#include "support/PythonCSV.h"
#include "support/ReadModelRig.h"
#include "support/TempFolder.h"
#include "support/TextCases.h"

using namespace quorvel;
using quorvel::testing::ReadModelRig;
using testvalues::day;

namespace {

// The finals file has no byte order mark and ends its lines with a bare "\n", unlike the history
// file. Tests that read cells by number count from 0 in this order, so the note is 14 and the tags
// are 15.
const std::string header =
    "day,app,store,country,concept,phrase,status,rank,rank_min,rank_max,detail,samples,results,source,note,"
    "tags\n";

// Two apps on two markets over two days, with samples that are not finals, a tagged and noted concept
// and names a spreadsheet would run as formulas.
struct Seeded {
    ReadModelRig rig;
    Seeded() {
        const Market us = Market::make(Store::appStore, "us", "en", "143441");
        const Market fr = Market::make(Store::appStore, "fr", "fr", "143442");
        // The comma forces quotes and the leading "=" an apostrophe, so this one name tests both
        // rules together. The second name has quotes inside, which have to be doubled.
        const TrackedApp first = rig.app(Store::appStore, "7", "=Evil, Inc", true, "Label");
        const TrackedApp second = rig.app(Store::iPad, "12", "Say \"hi\"");
        const Phrase photo = rig.phraseOf("Photo", us, "photo");
        // U+FF1D is the full-width equals sign, which has to be marked just like the plain one.
        const Phrase collage = rig.phraseOf("\uFF1Dcollage", fr, "collage");
        const Phrase album = rig.phraseOf("Photo", us, "album");
        // The note and the tags belong to the concept, so the rows of "photo" and "album", both
        // under "Photo", carry them and those of "collage" don't. The line break inside the note
        // must survive in a quoted cell.
        NoteStore::setNote(*rig.db, "line\r\nbreak", photo.conceptID,
                           testvalues::at("2025-03-01 06:00:00.000"));
        // "Brand" is added first but exported second, as "app, Brand": neither the order of adding
        // nor plain byte order, which would put the capital first.
        NoteStore::addTag(*rig.db, "Brand", photo.conceptID);
        NoteStore::addTag(*rig.db, "app", photo.conceptID);
        for (const Phrase& phrase : {photo, collage, album}) {
            rig.track(first, phrase, "2025-03-01");
            rig.track(second, phrase, "2025-03-01");
        }
        // The readings go in with the second app first and the oldest day last, so the order of
        // the exported rows has to come from the export's own sorting.
        rig.observe(second, photo, "2025-03-02", ObservationStatus::measured(4, 3, 5));
        rig.observe(first, photo, "2025-03-02", ObservationStatus::measured(12));
        rig.observe(first, collage, "2025-03-02", ObservationStatus::notRanked(250));
        // The final 0 keeps this reading from being a final. Five readings go in, four rows come
        // out, and "album" has a row for 1 March alone.
        rig.observe(first, album, "2025-03-02", ObservationStatus::corrected("albums", 9), 0);  // a sample
        rig.observe(first, album, "2025-03-01", ObservationStatus::corrected("albums", 9));
    }
};

TEST(CSVExport, FinalsRunByDayAppCountryAndPhraseWithRawCells) {
    Seeded seeded;
    const std::string text = CSVExport::finals(*seeded.rig.db, day("2025-03-01"), day("2025-03-31"));
    // Each status fills other cells: measured(4, 3, 5) gives rank, minimum and maximum,
    // measured(12) leaves the last two empty, notRanked(250) puts the depth in the detail with no
    // rank, and the corrected one puts 9 in the rank and "albums" in the detail. An apostrophe
    // alone needs no quotes, so the "collage" cell has none.
    const std::string expected =
        header +
        "2025-03-01,\"'=Evil, Inc\",ios,us,Photo,album,corrected,9,,,albums,3,,appstore-native,"
        "\"line\r\nbreak\",\"app, Brand\"\n"
        "2025-03-02,\"'=Evil, Inc\",ios,fr,'\uFF1Dcollage,collage,notRanked,,,,250,3,,appstore-native,,\n"
        "2025-03-02,\"'=Evil, Inc\",ios,us,Photo,photo,measured,12,,,,3,,appstore-native,"
        "\"line\r\nbreak\",\"app, Brand\"\n"
        "2025-03-02,\"Say \"\"hi\"\"\",ipad,us,Photo,photo,measured,4,3,5,,3,,appstore-native,"
        "\"line\r\nbreak\",\"app, Brand\"\n";
    EXPECT_EQ(text, expected);
}

TEST(CSVExport, ANegativeNumberIsMarkedAndOthersAreWrittenAsTheyAre) {
    ReadModelRig rig;
    const TrackedApp app = rig.app(Store::appStore, "7", "Notes", true);
    const Phrase phrase = rig.phraseOf("Photo", Market::make(Store::appStore, "us", "en", "143441"), "photo");
    rig.track(app, phrase, "2025-03-01");
    // The largest 64-bit number must come out digit for digit. The -2 starts with a sign a
    // spreadsheet could take for a formula and becomes '-2, while the 0 is written out and not
    // treated as a missing value.
    rig.observe(app, phrase, "2025-03-01", ObservationStatus::measured(9223372036854775807, -2, 0));
    EXPECT_EQ(
        CSVExport::finals(*rig.db, day("2025-03-01"), day("2025-03-01")),
        header +
            "2025-03-01,Notes,ios,us,Photo,photo,measured,9223372036854775807,'-2,0,,3,,appstore-native,,\n");
}

TEST(CSVExport, AnEmptyOrBackwardSpanIsTheHeaderAlone) {
    Seeded seeded;
    EXPECT_EQ(CSVExport::finals(*seeded.rig.db, day("2024-01-01"), day("2024-12-31")), header);
    // The start lies after the end. That is not an error: it gives the same text as a span without
    // readings.
    EXPECT_EQ(CSVExport::finals(*seeded.rig.db, day("2025-03-31"), day("2025-03-01")), header);
}

TEST(CSVExport, TheFileHoldsTheSameTextAndReadsBackInPython) {
    Seeded seeded;
    TempFolder folder;
    const auto file = folder.path() / "ranks.csv";
    // Gives the export a file to replace, so the text compared below also shows that nothing of
    // the old contents remains.
    testfiles::write(file, "old contents");
    const int64_t rows =
        CSVExport::writeFinals(*seeded.rig.db, day("2025-03-01"), day("2025-03-31"), file, {}).rows;
    // The count is of readings and leaves out the header, which is why Python reads five rows
    // further down.
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(testfiles::text(file), CSVExport::finals(*seeded.rig.db, day("2025-03-01"), day("2025-03-31")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);  // no temporary left

    const auto read = testfiles::pythonCSVRows(file);
    // The skip comes after the checks on the text, so those still run on a machine without
    // python3.
    if (!read)
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_EQ(read->size(), 5u);
    // The apostrophe is part of the cell and is still there after reading, while the quotes around
    // the cell belong to the format and are gone.
    EXPECT_EQ((*read)[1][1], "'=Evil, Inc");
    EXPECT_EQ((*read)[1][14], "line\r\nbreak");
    EXPECT_EQ((*read)[1][15], "app, Brand");
    EXPECT_EQ((*read)[4][1], "Say \"hi\"");
    EXPECT_EQ((*read)[2][4], "'\uFF1Dcollage");
}

TEST(CSVExport, ACancelledExportLeavesTheOldFile) {
    Seeded seeded;
    TempFolder folder;
    const auto file = folder.path() / "ranks.csv";
    testfiles::write(file, "old contents");
    // The context has to be in place before the cancel, which acts on the current one.
    TaskContext::Scope scope(TaskContext{});
    Task::cancelCurrent();
    EXPECT_THROW(CSVExport::writeFinals(*seeded.rig.db, day("2025-03-01"), day("2025-03-31"), file, {}),
                 CancellationError);
    // The old text is still whole, so a cancelled export never writes into the target itself.
    EXPECT_EQ(testfiles::text(file), "old contents");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

// One path the export has to refuse. The path is built by a function because the temporary folder
// is known only when the test runs, and "{}" in the message stands for the full path.
struct TargetCase {
    std::string name;
    std::function<std::filesystem::path(const std::filesystem::path&)> target;
    ExportTargetError::Kind kind;
    std::string english;
};

TEST(CSVExport, RefusesPathsItCannotReplaceSafely) {
    Seeded seeded;
    TempFolder folder;
    testfiles::write(folder.path() / "plain", "x");
    // The link leads to a read-only file, so a refusal of the link shows that the check looks at
    // the file behind it.
    testfiles::write(folder.path() / "kept.csv", "mine");
    std::filesystem::permissions(folder.path() / "kept.csv", std::filesystem::perms(0444));
    std::filesystem::create_symlink(folder.path() / "kept.csv", folder.path() / "to-kept.csv");
    std::filesystem::create_directory(folder.path() / "folder");
    // The folders passed as the last argument are closed to exports; here it is one, and it is
    // empty so that a stray file would show.
    const std::vector<std::filesystem::path> own{folder.path() / "own"};
    std::filesystem::create_directory(own.front());
    std::vector<TargetCase> cases{
        {"relative", [](const auto&) { return std::filesystem::path("ranks.csv"); },
         ExportTargetError::Kind::relative, "ranks.csv is not a full path from the root folder"},
        {"missing folder", [](const auto& root) { return root / "missing" / "ranks.csv"; },
         ExportTargetError::Kind::parentNotFolder, "the folder of {} does not exist"},
        {"file as folder", [](const auto& root) { return root / "plain" / "ranks.csv"; },
         ExportTargetError::Kind::parentNotFolder, "the folder of {} does not exist"},
        {"a folder", [](const auto& root) { return root / "folder"; },
         ExportTargetError::Kind::notRegularFile, "{} is not a file that can be replaced"},
        {"a device", [](const auto&) { return std::filesystem::path("/dev/null"); },
         ExportTargetError::Kind::notRegularFile, "{} is not a file that can be replaced"},
        {"a file made read-only", [](const auto& root) { return root / "kept.csv"; },
         ExportTargetError::Kind::readOnly, "{} is read-only"},
        {"a link to a file made read-only", [](const auto& root) { return root / "to-kept.csv"; },
         ExportTargetError::Kind::readOnly, "{} is read-only"},
        {"the programs' own folder", [](const auto& root) { return root / "own" / "ranks.csv"; },
         ExportTargetError::Kind::programsOwn, "{} is among Keldra’s own files: save it in another folder"},
    };
    // A file the user may write but not replace where it lies, and another user's file (which the
    // user's group may write): root may replace any file, so only one of the two can be set up.
    const struct passwd* nobody = ::getpwnam("nobody");
    // Permission bits don't hold root back, so the closed folder is of use only to an ordinary
    // user, and giving a file away takes root.
    if (::geteuid() != 0) {
        testfiles::write(folder.path() / "shut" / "theirs.csv", "shared");
        // The folder is closed after the file has been written into it. The link to it lies in a
        // folder that can be written, so it is the folder of the real file that decides.
        std::filesystem::permissions(folder.path() / "shut", std::filesystem::perms(0555));
        std::filesystem::create_symlink(folder.path() / "shut" / "theirs.csv", folder.path() / "to-shut.csv");
        cases.push_back({"a link into a folder that can't be written",
                         [](const auto& root) { return root / "to-shut.csv"; },
                         ExportTargetError::Kind::readOnly, "{} is read-only"});
    } else if (nobody != nullptr) {
        testfiles::write(folder.path() / "theirs.csv", "shared");
        // The mode lets the group write, so the refusal has to come from who owns the file and not
        // from its permissions.
        std::filesystem::permissions(folder.path() / "theirs.csv", std::filesystem::perms(0664));
        ASSERT_EQ(::chown((folder.path() / "theirs.csv").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        cases.push_back({"another user's file", [](const auto& root) { return root / "theirs.csv"; },
                         ExportTargetError::Kind::otherOwner,
                         "{} belongs to another user: save it under another name"});
    }
    for (const TargetCase& c : cases) {
        const std::filesystem::path target = c.target(folder.path());
        try {
            CSVExport::writeFinals(*seeded.rig.db, day("2025-03-01"), day("2025-03-31"), target, own);
            // Reached only when nothing was thrown. The failure is recorded without ending the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << c.name << " was written";
        } catch (const ExportTargetError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.name;
            std::string english = c.english;
            // The message for a relative path has no "{}" and is compared as it stands.
            if (const auto at = english.find("{}"); at != std::string::npos)
                english.replace(at, 2, target.string());
            // current_exception() gives the caught error only inside the handler, so this check
            // can't move below it.
            EXPECT_EQ(Strings::Errors::plain(std::current_exception()), english) << c.name;
        }
    }
    // From here on the refused targets must be as they were: the contents, the link, the read-only
    // mode and the empty folder.
    EXPECT_EQ(testfiles::text(folder.path() / "plain"), "x");
    EXPECT_EQ(testfiles::text(folder.path() / "kept.csv"), "mine");
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "to-kept.csv"));
    EXPECT_EQ(std::filesystem::status(folder.path() / "kept.csv").permissions(),
              std::filesystem::perms(0444));
    EXPECT_TRUE(std::filesystem::is_empty(own.front()));
    // At most one of the two files was set up, depending on who runs the test, hence the look at
    // what exists.
    for (const auto& kept : {folder.path() / "theirs.csv", folder.path() / "shut" / "theirs.csv"}) {
        if (std::filesystem::exists(kept)) {
            EXPECT_EQ(testfiles::text(kept), "shared") << kept;
        }
    }
    // Opened again so that the temporary folder can be emptied: an ordinary user can't delete a
    // file from a folder without write permission.
    if (std::filesystem::exists(folder.path() / "shut"))
        std::filesystem::permissions(folder.path() / "shut", std::filesystem::perms(0755));
}

// A link is followed only when it is the user's own or root's, whoever owns the folder it lies in:
// one another user put there, at the chosen name or on the way to it, would have the export replace a
// file of the user's that they pointed it at. The user is root here, the other user "nobody".
TEST(CSVExport, FollowsOnlyTheLinksOfTheUserOrOfRoot) {
    const struct passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || nobody == nullptr || nobody->pw_uid == ::geteuid())
        GTEST_SKIP() << "a link of another user needs root and a user \"nobody\"";
    Seeded seeded;
    TempFolder folder;
    // The links in all cases lead to this file or to its folder, so its text tells whether a save
    // went through the link.
    const std::filesystem::path notes = folder.path() / "home" / "notes.txt";
    // Of the modes, 01777 is a sticky folder open to everyone, 02775 one that its group may write
    // to as well, and 0755 one that only its owner writes to. The last two fields default to
    // false, so a case names them only when it needs them.
    const struct Case {
        const char* what;
        std::filesystem::perms mode;  // of the folder the link lies in
        bool othersLink;
        bool onTheWay;  // the link names a folder on the way, not the file
        bool followed;
        bool othersFolder = false;    // the folder is the other user's too
        bool throughOwnLink = false;  // the folder is reached through a link of the user's
    } cases[] = {
        {"another user's link in a sticky folder", std::filesystem::perms(01777), true, false, false},
        {"another user's link in a team folder", std::filesystem::perms(02775), true, false, false},
        {"another user's link to a folder on the way", std::filesystem::perms(01777), true, true, false},
        {"another user's link in a folder only the user writes", std::filesystem::perms(0755), true, false,
         false},
        {"another user's link in their own team folder", std::filesystem::perms(02775), true, false, false,
         true},
        {"another user's link in their own sticky folder", std::filesystem::perms(01777), true, false, false,
         true},
        {"another user's link in their own folder, reached through the user's link",
         std::filesystem::perms(0755), true, false, false, true, true},
        {"the user's own link in a sticky folder", std::filesystem::perms(01777), false, false, true},
        {"the user's own link to a folder on the way", std::filesystem::perms(02775), false, true, true},
        {"the user's own link in another user's team folder", std::filesystem::perms(02775), false, false,
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path shared = folder.path() / "shared";
        const std::filesystem::path mine = folder.path() / "mine";
        std::filesystem::remove_all(shared);
        // Removes the link itself and not what it points at, so it doesn't matter that its folder
        // has just been deleted.
        std::filesystem::remove(mine);
        std::filesystem::create_directories(shared);
        if (c.othersFolder) {
            ASSERT_EQ(::chown(shared.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        std::filesystem::permissions(shared, c.mode);
        // Written anew for each case, because a case whose link is followed has replaced the text.
        testfiles::write(notes, "the user's notes");
        // With `onTheWay` the link is shared/team and leads to the folder "home", so the target
        // becomes shared/team/notes.txt. Otherwise the link is shared/report.csv and leads to the
        // file itself.
        const std::filesystem::path link = shared / (c.onTheWay ? "team" : "report.csv");
        std::filesystem::create_symlink(c.onTheWay ? notes.parent_path() : notes, link);
        if (c.othersLink) {
            // lchown changes the owner of the link. A plain chown would follow it and give away
            // the user's file or folder instead.
            ASSERT_EQ(::lchown(link.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        std::filesystem::path chosen = link;
        if (c.throughOwnLink) {
            // The path now runs through two links, mine/report.csv: the first is the user's own
            // and may be followed, the second is still the other user's and has to stop the save.
            std::filesystem::create_symlink(shared, mine);
            chosen = mine / link.filename();
        }
        const std::filesystem::path target = c.onTheWay ? chosen / "notes.txt" : chosen;
        try {
            CSVExport::writeFinals(*seeded.rig.db, day("2025-03-01"), day("2025-03-31"), target, {});
            EXPECT_TRUE(c.followed) << "written through the link";
        } catch (const ExportTargetError& e) {
            EXPECT_FALSE(c.followed) << e.what();
            EXPECT_EQ(e.kind(), ExportTargetError::Kind::othersLink);
            EXPECT_EQ(Strings::Errors::plain(std::current_exception()),
                      target.string() + " leads through a link of another user: save it elsewhere");
        }
        // Both sides are yes or no: the text is unchanged exactly when the link was not to be
        // followed.
        EXPECT_EQ(testfiles::text(notes) == "the user's notes", !c.followed);
        // A followed link stays a link; the file behind it is what gets replaced.
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        // One entry in each folder, the link here and the notes below, so a temporary file was
        // left in neither, whether the save went through or was refused.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared), {}), 1);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(notes.parent_path()), {}), 1);
    }
}

// Root's links are the system's own (a folder moved and linked from where it was), followed for any
// user. The save runs as "nobody" in a child, on a file of theirs reached through root's link in a
// folder root owns and everyone may add names to.
TEST(CSVExport, ALinkOfRootIsFollowedForAnyUser) {
    const struct passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || nobody == nullptr || nobody->pw_uid == 0)
        GTEST_SKIP() << "another user's save needs root and a user \"nobody\"";
    TempFolder folder;
    // "nobody" has to pass through the temporary folder to reach what lies in it.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    const std::filesystem::path home = folder.path() / "home";
    const std::filesystem::path notes = home / "report.csv";
    testfiles::write(notes, "old");
    // The folder is given away along with the file, because putting a new file in place of the old
    // one takes write permission on the folder.
    ASSERT_EQ(::chown(home.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(::chown(notes.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    const std::filesystem::path shared = folder.path() / "shared";
    std::filesystem::create_directory(shared);
    std::filesystem::permissions(shared, std::filesystem::perms(01777));
    // Both links belong to root, who runs this part: one sits at the chosen name, the other stands
    // for a folder on the way.
    std::filesystem::create_symlink(notes, shared / "report.csv");
    std::filesystem::create_symlink(home, shared / "home");

    // 0: saved; 1: could not become "nobody"; 2: refused; 3: another failure. Nothing may unwind out of
    // the forked child into the test's own frames: every failure there is its exit code.
    const auto savedAsNobody = [&](const std::filesystem::path& target) {
        const pid_t child = ::fork();
        if (child == 0) {
            // The order matters: the groups have to go while the process is still root, because
            // after setuid it may no longer change them.
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
                ::setuid(nobody->pw_uid) != 0)
                ::_exit(1);
            // The child has copies of the test's objects, the temporary folder's among them.
            // Leaving through _exit runs neither their destructors nor the exit handlers, so the
            // parent's files stay where they are.
            try {
                // The check runs in the child, so the files and links are judged as "nobody" and
                // not as root.
                const ExportTarget checked = checkExportTarget(target, {});
                Files::AtomicFile file(checked.path(), checked.entry());
                file.append("new");
                file.commit();
            } catch (const ExportTargetError&) {
                ::_exit(2);
            } catch (...) {
                ::_exit(3);
            }
            ::_exit(0);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        // A child ended by a signal has no exit code; -1 keeps that apart from the four codes
        // above.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    for (const std::filesystem::path& target : {shared / "report.csv", shared / "home" / "report.csv"}) {
        SCOPED_TRACE(target.string());
        // Put back before each save, or the "new" left by the first target would let the second
        // pass without having written anything.
        testfiles::write(notes, "old");
        EXPECT_EQ(savedAsNobody(target), 0);
        EXPECT_EQ(testfiles::text(notes), "new");
    }
}

// The save goes into the folder the check resolved, whatever is renamed or linked along the path
// after the check: a folder moved away and a link put in its place, or a link put at the name itself,
// lead the save nowhere else.
TEST(CSVExport, WhatIsSwappedAlongThePathAfterTheCheckLeadsTheSaveNowhereElse) {
    TempFolder folder;
    const std::filesystem::path notes = folder.path() / "home" / "notes.txt";
    testfiles::write(notes, "the user's notes");
    const std::filesystem::path shared = folder.path() / "shared";
    const std::filesystem::path moved = folder.path() / "moved";
    testfiles::write(shared / "report.csv", "old");

    // What the check found is held in `checked` from here on, and the save below uses that and
    // does not look the path up again.
    const ExportTarget checked = checkExportTarget(shared / "report.csv", {});
    // The checked folder moves away, and a new one under the old name holds a link to the user's
    // notes. A save that followed the path once more would replace the notes.
    std::filesystem::rename(shared, moved);
    std::filesystem::create_directory(shared);
    std::filesystem::create_symlink(notes, shared / "report.csv");
    Files::AtomicFile first(checked.path(), checked.entry());
    first.append("first");
    first.commit();
    // The save followed the folder to its new name, and the link at the old path was not touched.
    EXPECT_EQ(testfiles::text(moved / "report.csv"), "first");
    EXPECT_TRUE(std::filesystem::is_symlink(shared / "report.csv"));

    // The second swap is at the file name: the folder stays, and after the check the report gives
    // way to a link to the notes.
    const ExportTarget again = checkExportTarget(moved / "report.csv", {});
    std::filesystem::remove(moved / "report.csv");
    std::filesystem::create_symlink(notes, moved / "report.csv");
    Files::AtomicFile second(again.path(), again.entry());
    second.append("second");
    second.commit();
    // The commit put the new file in place of the link instead of writing through it, so the name
    // holds a plain file and the notes keep their text.
    EXPECT_FALSE(std::filesystem::is_symlink(moved / "report.csv"));
    EXPECT_EQ(testfiles::text(moved / "report.csv"), "second");
    EXPECT_EQ(testfiles::text(notes), "the user's notes");
}

// The access list a file is shared through, as the kernel keeps it in the file's attribute: the
// owner, one colleague (uid 1001) and the owner's group, and a mask; each entry a tag, a permission
// and an id (none for the file's owner, group, mask and others).
std::string sharedWithAColleague() {
    std::string list;
    // Appends a number with its lowest byte first, so put(2, 4) gives the bytes 2, 0, 0, 0.
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            list += char((value >> (8 * i)) & 0xff);
    };
    put(2, 4);  // the format's version
    const uint32_t none = 0xffffffff;
    // The entries are, in turn, the owner with read and write (6), the colleague with the same,
    // the group with read (4), the mask with 6 and the others with nothing. Each takes 2 + 2 + 4
    // bytes, so the whole list is 4 + 5 × 8 = 44 bytes.
    for (const auto& [tag, permission, id] : {std::tuple<uint32_t, uint32_t, uint32_t>{0x01, 6, none},
                                              {0x02, 6, 1001},
                                              {0x04, 4, none},
                                              {0x10, 6, none},
                                              {0x20, 0, none}}) {
        put(tag, 2);
        put(permission, 2);
        put(id, 4);
    }
    return list;
}

// Gives nullopt for whatever makes the call fail: the attribute is missing, the file system has
// none, or the value is longer than the 4096 bytes held ready.
std::optional<std::string> attribute(const std::filesystem::path& file, const char* name) {
    std::string value(4096, '\0');
    const ssize_t size = ::getxattr(file.c_str(), name, value.data(), value.size());
    if (size < 0)
        return std::nullopt;
    // Cuts the buffer to the bytes that were read; the zeros after them would make the comparison
    // with the expected value fail.
    value.resize(static_cast<size_t>(size));
    return value;
}

// A report shared through an access list and carrying the user's own attributes keeps both when an
// export replaces it, so the colleague the list lets in still opens it.
TEST(CSVExport, AReplacedFileKeepsItsAccessListAndTheUsersAttributes) {
    Seeded seeded;
    TempFolder folder;
    const std::filesystem::path file = folder.path() / "report.csv";
    testfiles::write(file, "old");
    // The mode starts as 0640 and is expected to be 0660 at the end: setting the list puts its
    // mask, 6, in the place of the group bits.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    const std::string list = sharedWithAColleague();
    if (::setxattr(file.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0)
        GTEST_SKIP() << "the temporary folder's file system keeps no access lists: " << std::strerror(errno);
    // The 6 is the length of "weekly", which is stored without a closing zero.
    if (::setxattr(file.c_str(), "user.origin", "weekly", 6, 0) != 0)
        GTEST_SKIP() << "the temporary folder's file system keeps no user attributes: "
                     << std::strerror(errno);

    const CSVExport::Written written =
        CSVExport::writeFinals(*seeded.rig.db, day("2025-03-01"), day("2025-03-31"), file, {});
    EXPECT_TRUE(written.accessKept);
    EXPECT_EQ(written.rows, 4);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // new file begins with the header.
    EXPECT_EQ(testfiles::text(file).rfind(header, 0), 0u);
    EXPECT_EQ(attribute(file, "system.posix_acl_access"), list);
    EXPECT_EQ(attribute(file, "user.origin"), "weekly");
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, mode_t(0660));  // the group bits are the list's mask
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

}  // namespace

namespace csvexporttests {

using Rows = std::vector<std::vector<std::string>>;

// The history of two apps whose names a spreadsheet would split or run, on two markets over two
// days: a reading with a spread and one without, a not-ranked one, a corrected one, and a sample
// that is no final.
struct History {
    // The folder must be declared before the file, whose path is built from it.
    ReadModelRig rig;
    TempFolder folder;
    std::filesystem::path file = folder.path() / "history.csv";
    History() {
        const Market us = Market::make(Store::appStore, "us", "en", "143441");
        const Market fr = Market::make(Store::appStore, "fr", "fr", "143442");
        const TrackedApp first = rig.app(Store::appStore, "7", "Tom, Jerry; Co", true);
        const TrackedApp second = rig.app(Store::iPad, "12", "=HYPERLINK(\"x\")");
        const Phrase photo = rig.phraseOf("Photo", us, "photo");
        // "@" can start a formula too, so the phrase gets an apostrophe, while the quotes in the
        // concept's name have to be doubled.
        const Phrase collage = rig.phraseOf("Collage \"fun\"", fr, "@collage");
        const Phrase album = rig.phraseOf("Photo", us, "album");
        rig.observe(second, photo, "2025-03-02", ObservationStatus::measured(4, 3, 5));
        // The minimum and maximum are equal, so the column for the spread stays empty, while 4, 3
        // and 5 on the line above give "3 to 5".
        rig.observe(first, photo, "2025-03-02", ObservationStatus::measured(12, 12, 12));
        rig.observe(first, collage, "2025-03-02", ObservationStatus::notRanked(250));
        rig.observe(first, album, "2025-03-02", ObservationStatus::corrected("albums", 9), 0);
        rig.observe(first, album, "2025-03-01", ObservationStatus::corrected("albums", 9));
    }
    // Writes from 2000, long before the first reading, so the whole history is taken. The count
    // returned leaves out the header.
    int64_t write(std::string_view decimalSeparator) const {
        return CSVExport::writeHistory(*rig.db, day("2000-01-01"), day("2025-03-31"), decimalSeparator, file,
                                       {})
            .rows;
    }
};

TEST(CSVExportHistory, TheFileIsTheHistoryTableAsCSVInEachLanguageAndSeparator) {
    History history;
    // Two languages with two separators make four files, each written over the last. The table to
    // compare with is built inside the same language block, since its headings and cells are
    // worded when it is made.
    for (const UILanguage language : {UILanguage::en, UILanguage::fr}) {
        for (const std::string separator : {".", ","}) {
            textcases::in(language, [&] {
                EXPECT_EQ(history.write(separator), 4);
                const DataTable table =
                    DataTables::history(*history.rig.db, day("2000-01-01"), day("2025-03-31"));
                EXPECT_EQ(testfiles::text(history.file), csv(table, separator)) << separator;
            });
        }
    }
}

TEST(CSVExportHistory, EnglishWithAPointHasCommasBetweenMarkedAndQuotedCells) {
    History history;
    textcases::in(UILanguage::en, [&] { history.write("."); });
    // The file opens with the UTF-8 byte order mark and ends its lines with "\r\n". The rank
    // column holds text as well as numbers: a correction is worded out, and a rank beyond the
    // depth becomes ">250".
    EXPECT_EQ(
        testfiles::text(history.file),
        "\xEF\xBB\xBF"
        "Day,App,Store,Country,Keyword,Meaning,Rank,Day’s Spread\r\n"
        "2025-03-01,\"Tom, Jerry; Co\",App Store,United States,album,Photo,corrected to “albums” (9),\r\n"
        "2025-03-02,\"Tom, Jerry; Co\",App Store,France,'@collage,\"Collage \"\"fun\"\"\",>250,\r\n"
        "2025-03-02,\"Tom, Jerry; Co\",App Store,United States,photo,Photo,12,\r\n"
        "2025-03-02,\"'=HYPERLINK(\"\"x\"\")\",App Store · iPad,United States,photo,Photo,4,3 to 5\r\n");
    const auto read = testfiles::pythonCSVRows(history.file);
    if (!read)
        GTEST_SKIP() << "python3 is not installed";
    // The first heading reads back as plain "Day", without the mark, and the apostrophes are still
    // part of their cells.
    EXPECT_EQ(
        *read,
        (Rows{{"Day", "App", "Store", "Country", "Keyword", "Meaning", "Rank", "Day’s Spread"},
              {"2025-03-01", "Tom, Jerry; Co", "App Store", "United States", "album", "Photo",
               "corrected to “albums” (9)", ""},
              {"2025-03-02", "Tom, Jerry; Co", "App Store", "France", "'@collage", "Collage \"fun\"", ">250",
               ""},
              {"2025-03-02", "Tom, Jerry; Co", "App Store", "United States", "photo", "Photo", "12", ""},
              {"2025-03-02", "'=HYPERLINK(\"x\")", "App Store · iPad", "United States", "photo", "Photo", "4",
               "3 to 5"}}));
}

TEST(CSVExportHistory, FrenchWithACommaHasSemicolonsAndTheByteOrderMark) {
    History history;
    textcases::in(UILanguage::fr, [&] { history.write(","); });
    const std::string text = testfiles::text(history.file);
    // With a comma as the decimal sign, semicolons have to part the cells. Just the start of the
    // file is compared, mark included.
    EXPECT_EQ(text.rfind("\xEF\xBB\xBFJour;App;Store;Pays;Mot;Sens;Position;Écart du jour\r\n", 0), 0u);
    const auto read = testfiles::pythonCSVRows(history.file, ';');
    if (!read)
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_EQ(read->size(), 5u);
    EXPECT_EQ((*read)[0], (std::vector<std::string>{"Jour", "App", "Store", "Pays", "Mot", "Sens", "Position",
                                                    "Écart du jour"}));
    // The name "Tom, Jerry; Co" holds both possible separators, so it comes back in one piece only
    // if it was quoted for the semicolon as well.
    EXPECT_EQ((*read)[2], (std::vector<std::string>{"2025-03-02", "Tom, Jerry; Co", "App Store", "France",
                                                    "'@collage", "Collage \"fun\"", ">250", ""}));
    EXPECT_EQ((*read)[4], (std::vector<std::string>{"2025-03-02", "'=HYPERLINK(\"x\")", "App Store · iPad",
                                                    "États-Unis", "photo", "Photo", "4", "3 à 5"}));
}

TEST(CSVExportHistory, ACancelledOrRefusedExportLeavesTheOldFile) {
    History history;
    testfiles::write(history.file, "old contents");
    {
        // Kept to a block of its own so that the cancel is over before the second half, which has
        // to fail for another reason.
        TaskContext::Scope scope(TaskContext{});
        Task::cancelCurrent();
        EXPECT_THROW(history.write("."), CancellationError);
    }
    // The very folder the file lies in is named as closed to exports, so the save is refused
    // although the file could be replaced.
    const std::vector<std::filesystem::path> own{history.folder.path()};
    EXPECT_THROW(CSVExport::writeHistory(*history.rig.db, day("2000-01-01"), day("2025-03-31"), ".",
                                         history.file, own),
                 ExportTargetError);
    // Checked once after both failures: neither the cancel nor the refusal changed the file, and
    // the count below shows that neither left another one beside it.
    EXPECT_EQ(testfiles::text(history.file), "old contents");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(history.folder.path()), {}), 1);
}

}  // namespace csvexporttests
