// Copying and saving the shown page's table, and saving the whole history: which page offers a
// table, what the notice and the failure say, and what reaches the clipboard and the file.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/ReviewStore.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/TableActions.h"
#include "support/AppModelRig.h"
#include "support/Eventually.h"
#include "support/FileText.h"
#include "support/MainAwait.h"
#include "support/PythonCSV.h"
#include "support/RecordBuilders.h"
#include "support/ScopedVariable.h"
#include "support/Values.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// An own app on the reviews page with two stored reviews, loaded; English throughout.
class Tables : public ::testing::Test {
  protected:
    // Declared before the rig, since members are built in order: the language is set before the
    // model exists and put back only after it is gone.
    ScopedVariable language{"QUORVEL_LANGUAGE", "en"};
    AppModelRig rig;
    TrackedApp app = rig.follow(Store::appStore, "100", "Tides", true);
    std::filesystem::path bin = rig.folder.path() / "bin";

    // Leaves the model on a loaded reviews page with a table of two rows. The second review is a
    // copy of the first but for its id and title; the title "=1+1" is there to look like a
    // spreadsheet formula.
    void SetUp() override {
        StoreReview first;
        first.id = "a";
        first.rating = 5;
        first.title = "=1+1";
        first.body = "Lovely";
        first.date = testvalues::at("2025-03-01 10:00:00.000");
        StoreReview second = first;
        second.id = "b";
        second.title = "Fine";
        // Stored before the page is opened, since the page's load is what brings them into the
        // table.
        ReviewStore::saveReviews(rig.db(), {first, second}, *app.id, {});
        rig.model->products = {product("Tides", true, {app})};
        rig.model->lastProductID = "mine|Tides";
        rig.model->page = Page::reviews();
        rig.settle();
        // Left empty here: a test that points PATH at it decides which programs can be found.
        std::filesystem::create_directories(bin);
    }
    // No notice and an empty one read the same here, so comparing with "" means that nothing was
    // said.
    std::string notice() { return rig.model->notice.untracked().value_or(""); }
    std::string failure() { return rig.model->failure.untracked().value_or(""); }
};

}  // namespace

TEST_F(Tables, ThePagesOfferTheirTableOnlyOnceLoaded) {
    // Setup has let the page's load end, so the table is there with one row for each stored
    // review.
    const std::optional<DataTable> table = rig.model->currentTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows.size(), 2u);
    rig.model->page = Page::competitors();
    rig.settle();
    EXPECT_FALSE(rig.model->currentTable());
    rig.model->page = Page::ideas();  // no search yet
    rig.settle();
    EXPECT_FALSE(rig.model->currentTable());
    rig.model->page = Page::storeHistory();
    rig.settle();
    EXPECT_TRUE(rig.model->currentTable());
}

// It asks the user to install a program: a failure that stays until closed, not a passing notice.
TEST_F(Tables, CopyingSaysWhenNoClipboardProgramIsThere) {
    // PATH holds nothing but the empty folder, so a clipboard program installed on the machine
    // cannot be found either.
    ScopedVariable path{"PATH", bin.string()};
    TableActions::copyTable(*rig.model);
    EXPECT_EQ(failure(), Strings::Notice::notCopied());
    EXPECT_EQ(notice(), "");
}

TEST_F(Tables, CopyingPutsTheTabSeparatedTableOnTheClipboard) {
    const std::filesystem::path copied = rig.folder.path() / "copied";
    testfiles::write(bin / "wl-copy", "#!/bin/sh\ncat > '" + copied.string() + ".part' && mv '" +
                                          copied.string() + ".part' '" + copied.string() + "'\n");
    // The script needs its execute bit to be run as a program.
    std::filesystem::permissions(bin / "wl-copy", std::filesystem::perms::owner_all);
    ScopedVariable path{"PATH", bin.string() + ":/usr/bin:/bin"};
    TableActions::copyTable(*rig.model);
    EXPECT_EQ(notice(), Strings::Notice::copied(2));
    // The program is a process of its own and may still be writing after the notice is set, so its
    // file is waited for.
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(copied); }));
    const std::string text = testfiles::text(copied);
    EXPECT_NE(text.find('\t'), std::string::npos);
    EXPECT_NE(text.find("'=1+1"), std::string::npos);  // a formula is marked
}

// With both kinds of clipboard program installed, the one of the session's display gets the text:
// wl-copy cannot reach an X11 session's clipboard.
TEST_F(Tables, TheCopyGoesToTheClipboardProgramOfTheSessionsDisplay) {
    for (const char* tool : {"wl-copy", "xclip"}) {
        const std::filesystem::path copied = rig.folder.path() / tool;
        testfiles::write(bin / tool, "#!/bin/sh\ncat > '" + copied.string() + ".part' && mv '" +
                                         copied.string() + ".part' '" + copied.string() + "'\n");
        std::filesystem::permissions(bin / tool, std::filesystem::perms::owner_all);
    }
    ScopedVariable path{"PATH", bin.string() + ":/usr/bin:/bin"};
    struct Session {
        std::optional<std::string> wayland;
        std::optional<std::string> x11;
        std::string tool;
    };
    // A Wayland display decides for wl-copy even when an X11 one is set too; xclip is taken only
    // when X11 stands alone, and with neither variable the choice falls back to wl-copy.
    const std::vector<Session> sessions = {
        {"wayland-0", std::nullopt, "wl-copy"},
        {std::nullopt, ":0", "xclip"},
        {"wayland-0", ":0", "wl-copy"},  // Xwayland: the compositor's own clipboard
        {std::nullopt, std::nullopt, "wl-copy"},
    };
    for (const Session& session : sessions) {
        SCOPED_TRACE(session.tool + " " + session.wayland.value_or("-") + " " + session.x11.value_or("-"));
        // A copy left by the session before would satisfy the wait below at once, or count as a
        // run of the wrong program.
        for (const char* tool : {"wl-copy", "xclip"})
            std::filesystem::remove(rig.folder.path() / tool);
        ScopedVariable wayland{"WAYLAND_DISPLAY", session.wayland};
        ScopedVariable x11{"DISPLAY", session.x11};
        TableActions::copyTable(*rig.model);
        EXPECT_EQ(notice(), Strings::Notice::copied(2));
        EXPECT_TRUE(eventually([&] { return std::filesystem::exists(rig.folder.path() / session.tool); }));
        // Looked at only after the expected program's file has arrived, when the copy has had time
        // to reach a program.
        const char* other = session.tool == "xclip" ? "wl-copy" : "xclip";
        EXPECT_FALSE(std::filesystem::exists(rig.folder.path() / other));
    }
}

TEST_F(Tables, SavingWritesTheCSVWithTheSystemsDecimalSeparatorOrKeepsTheFailure) {
    const std::filesystem::path file = rig.folder.path() / "reviews.csv";
    // The file is there beforehand, so this save replaces one rather than making a new one.
    testfiles::write(file, "old");
    TableActions::exportTable(*rig.model, file);
    EXPECT_EQ(notice(), "Saved: reviews.csv");
    const std::string text = testfiles::text(file);
    EXPECT_NE(text.find("Fine"), std::string::npos);
    // The formula gets the same leading apostrophe in the file as on the clipboard, so that a
    // spreadsheet takes it for text.
    EXPECT_NE(text.find("'=1+1"), std::string::npos);

    const std::filesystem::path nowhere = rig.folder.path() / "missing" / "reviews.csv";
    TableActions::exportTable(*rig.model, nowhere);
    // rfind with position 0 matches only at the start, so this compares the beginning and leaves
    // the system's own reason open.
    EXPECT_EQ(failure().rfind("Couldn’t save: ", 0), 0u) << failure();
    // A missing folder is an error to report, not one to create on the way.
    EXPECT_FALSE(std::filesystem::exists(nowhere.parent_path()));

    // A file the user made read-only stays as it is, as a folder they may not write does.
    std::filesystem::permissions(file, std::filesystem::perms(0444));
    // Mode 0444 is expected to refuse the save for every user, root included, though the kernel
    // would let root write to such a file.
    TableActions::exportTable(*rig.model, file);
    EXPECT_EQ(failure(), "Couldn’t save: " + file.string() + " is read-only");
    EXPECT_EQ(testfiles::text(file), text);

    rig.model->page = Page::competitors();  // no table: nothing written, nothing said
    rig.settle();
    // The first save's notice is still set; without clearing it the last check could not tell
    // silence from an old message.
    rig.model->notice = std::nullopt;
    TableActions::exportTable(*rig.model, rig.folder.path() / "none.csv");
    EXPECT_FALSE(std::filesystem::exists(rig.folder.path() / "none.csv"));
    EXPECT_EQ(notice(), "");
}

TEST(TableDecimalSeparator, FollowsTheSystemLocaleNotTheInterfaceLanguage) {
    {
        // LC_ALL outranks LC_NUMERIC and LANG, so it settles the locale alone, whatever the
        // machine running the test has set.
        ScopedVariable all{"LC_ALL", "fr_FR.UTF-8"};
        EXPECT_EQ(TableActions::systemDecimalSeparator(), ",");
    }
    {
        ScopedVariable all{"LC_ALL", "en_GB.UTF-8"};
        EXPECT_EQ(TableActions::systemDecimalSeparator(), ".");
    }
}

// The history saved from the settings is the measured table, read back by Python's reader: in the
// interface language, with the system locale's separator and the byte order mark, by day, app, country
// and phrase.
TEST_F(Tables, TheHistoryIsTheMeasuredTableInTheLanguageAndTheSystemsSeparator) {
    const Concept tides = rig.db().addConcept("Tides");
    const Phrase us =
        rig.db().addPhrase(*tides.id, Market::make(Store::appStore, "us", "en", "143441"), "tide chart");
    const Phrase fr =
        rig.db().addPhrase(*tides.id, Market::make(Store::appStore, "fr", "fr", "143442"), "marées");
    const Instant at = testvalues::at("2025-03-02 06:00:00.000");
    // Recorded out of order on purpose of the sort: the earlier day comes third, and the United
    // States before France. Ranks 8, 6, 9 give "8" with a spread of "6 to 9"; 3, 3, 3 have no
    // spread to show, so that cell is empty; a phrase not ranked within 250 gives ">250". The last
    // observation, of rank 1, carries 0 in place of RankObservation::final and appears in no
    // expected row.
    ObservationStore::record(
        rig.db(), {observationOf(testvalues::day("2025-03-02"), *app.id, *us.id, RankObservation::final,
                                 ObservationStatus::measured(8, 6, 9), at),
                   observationOf(testvalues::day("2025-03-02"), *app.id, *fr.id, RankObservation::final,
                                 ObservationStatus::measured(3, 3, 3), at),
                   observationOf(testvalues::day("2025-03-01"), *app.id, *fr.id, RankObservation::final,
                                 ObservationStatus::notRanked(250), at),
                   observationOf(testvalues::day("2025-03-02"), *app.id, *fr.id, 0,
                                 ObservationStatus::measured(1), at)});
    struct Case {
        UILanguage language;
        std::string locale;
        char delimiter;
        std::vector<std::vector<std::string>> rows;
    };
    // The delimiter goes with the locale: where the comma is the decimal separator, as in French,
    // fields are parted by semicolons. The row order is the same in both languages: France stays
    // ahead of États-Unis, although sorting the shown names by French rules would turn them round.
    const std::vector<Case> cases{
        {UILanguage::en,
         "en_GB.UTF-8",
         ',',
         {{"Day", "App", "Store", "Country", "Keyword", "Meaning", "Rank", "Day’s Spread"},
          {"2025-03-01", "Tides", "App Store", "France", "marées", "Tides", ">250", ""},
          {"2025-03-02", "Tides", "App Store", "France", "marées", "Tides", "3", ""},
          {"2025-03-02", "Tides", "App Store", "United States", "tide chart", "Tides", "8", "6 to 9"}}},
        {UILanguage::fr,
         "fr_FR.UTF-8",
         ';',
         {{"Jour", "App", "Store", "Pays", "Mot", "Sens", "Position", "Écart du jour"},
          {"2025-03-01", "Tides", "App Store", "France", "marées", "Tides", ">250", ""},
          {"2025-03-02", "Tides", "App Store", "France", "marées", "Tides", "3", ""},
          {"2025-03-02", "Tides", "App Store", "États-Unis", "tide chart", "Tides", "8", "6 à 9"}}},
    };
    const std::filesystem::path file = rig.folder.path() / "history.csv";
    for (const Case& c : cases) {
        // Set apart from the interface language, which the scope below gives: the locale decides
        // the delimiter, the language the words.
        ScopedVariable locale{"LC_ALL", c.locale};
        rig.model->notice = std::nullopt;
        // The wait is inside the scope, so the export starts and ends with the case's language in
        // force, and the text it writes later is in that language too.
        ASSERT_TRUE(Strings::scoped.withValue(c.language, [&] {
            return awaitOnMain(rig.queue, TableActions::exportHistory(*rig.model, file));
        }));
        EXPECT_EQ(notice(), Strings::scoped.withValue(c.language,
                                                      [] { return Strings::Notice::saved("history.csv"); }));
        const std::string text = testfiles::text(file);
        // The three bytes are UTF-8's byte order mark, by which spreadsheets know the encoding.
        // The first heading must follow it directly, with the case's delimiter between the
        // headings.
        EXPECT_EQ(text.rfind("\xEF\xBB\xBF" + c.rows[0][0] + c.delimiter + "App" + c.delimiter, 0), 0u)
            << text;
        EXPECT_NE(text.find("\r\n"), std::string::npos);
        // Nothing comes back when Python is missing. The checks on the raw text above have run by
        // then for the first case, and the rest of the test is skipped.
        const auto read = testfiles::pythonCSVRows(file, c.delimiter);
        if (!read)
            GTEST_SKIP() << "python3 is not installed";
        EXPECT_EQ(*read, c.rows) << c.locale;
    }
}

// Saving into a folder the user may not make a file in says that the folder cannot be written, for
// a table and for the history, and names no file of the program's own.
TEST_F(Tables, SavingIntoAFolderThatCannotBeWrittenSaysSo) {
    std::filesystem::path folder = rig.folder.path() / "shut";
    // Permission bits do not stop root, so a read-only folder would prove nothing for it and a
    // folder of the kernel is used instead.
    if (::geteuid() == 0) {
        // Root writes into any folder of a disk; the kernel's own files refuse it a new one.
        folder = "/sys";
        if (!std::filesystem::is_directory(folder))
            GTEST_SKIP() << "no folder refuses root a new file here";
    } else {
        std::filesystem::create_directories(folder);
        // Read and search stay allowed and only writing is taken away, so the folder can be found
        // and entered but takes no new file.
        std::filesystem::permissions(folder, std::filesystem::perms(0555));
    }
    const std::string expected = "Couldn’t save: the folder " + folder.string() + " can’t be written";
    TableActions::exportTable(*rig.model, folder / "reviews.csv");
    EXPECT_EQ(failure(), expected);
    // Cleared so that the history's check cannot pass on the message the table's export left.
    rig.model->failure = std::nullopt;
    // The assertion says only that the task came to its end; whether the save worked is told by
    // the failure.
    ASSERT_TRUE(awaitOnMain(rig.queue, TableActions::exportHistory(*rig.model, folder / "history.csv")));
    EXPECT_EQ(failure(), expected);
    EXPECT_FALSE(std::filesystem::exists(folder / "reviews.csv"));
    EXPECT_FALSE(std::filesystem::exists(folder / "history.csv"));
}

TEST_F(Tables, SavingTheHistoryWhereItCannotBeWrittenKeepsTheFailureAndNoFile) {
    const std::filesystem::path nowhere = rig.folder.path() / "missing" / "history.csv";
    // The folder "missing" is never made, so the file has nowhere to go. As with the folder that
    // cannot be written, the task still ends normally and reports through the model.
    ASSERT_TRUE(awaitOnMain(rig.queue, TableActions::exportHistory(*rig.model, nowhere)));
    EXPECT_EQ(failure().rfind("Couldn’t save: ", 0), 0u) << failure();
    EXPECT_EQ(notice(), "");
}

// Hidden files of the user's, named as temporaries once were and older than an hour, beside a saved
// table and a saved history: all stay.
TEST_F(Tables, SavingKeepsTheUsersHiddenFilesBesideTheExport) {
    const std::filesystem::path home = rig.folder.path() / "home";
    std::filesystem::create_directories(home);
    const std::vector<std::string> hidden{".bashrc.backup", ".places.sqlite", ".env.sample"};
    for (const std::string& name : hidden) {
        testfiles::write(home / name, "the user's " + name);
        // Two hours puts them past the hour, so a clean-up that went by name and age would take
        // them.
        std::filesystem::last_write_time(
            home / name, std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    }
    TableActions::exportTable(*rig.model, home / "reviews.csv");
    EXPECT_EQ(notice(), "Saved: reviews.csv");
    ASSERT_TRUE(awaitOnMain(rig.queue, TableActions::exportHistory(*rig.model, home / "history.csv")));
    EXPECT_EQ(notice(), "Saved: history.csv");
    for (const std::string& name : hidden)
        EXPECT_EQ(testfiles::text(home / name), "the user's " + name) << name;
    // Three hidden files and two exports make five: the user's files are all there and no
    // temporary of the exports is left beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home), {}), 5);
}

// A link another user put in a folder, pointing at a file of the user's: neither export follows it,
// whoever owns the folder, and the failure says why; the file it points at is left as it was.
TEST_F(Tables, NeitherExportFollowsAnotherUsersLink) {
    const struct passwd* nobody = ::getpwnam("nobody");
    // Only root can give a link to someone else, and getpwnam gives null where no such user
    // exists, so that is tested before its id is read.
    if (::geteuid() != 0 || nobody == nullptr || nobody->pw_uid == ::geteuid())
        GTEST_SKIP() << "a link of another user needs root and a user \"nobody\"";
    const std::filesystem::path notes = rig.folder.path() / "home" / "notes.txt";
    // The folder's mode and owner vary because the kernel's own guard on links covers only some of
    // them: it looks at sticky folders that everyone may write, and lets a link through when its
    // owner also owns the folder. The refusal must be the same in every case. In the last one the
    // path first passes a link of the user's own, and only then the other user's.
    const struct Case {
        const char* what;
        std::filesystem::perms mode;
        bool othersFolder;
        bool throughOwnLink;
    } cases[] = {
        {"a sticky folder", std::filesystem::perms(01777), false, false},
        {"a team folder the other user owns", std::filesystem::perms(02775), true, false},
        {"a sticky folder the other user owns", std::filesystem::perms(01777), true, false},
        {"the other user's own folder, reached through the user's link", std::filesystem::perms(0755), true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testfiles::write(notes, "the user's notes");
        const std::filesystem::path shared = rig.folder.path() / "shared";
        const std::filesystem::path mine = rig.folder.path() / "mine";
        std::filesystem::remove_all(shared);
        // Removes the link itself, not the folder it points at; each case begins without what the
        // one before set up.
        std::filesystem::remove(mine);
        std::filesystem::create_directories(shared);
        if (c.othersFolder) {
            ASSERT_EQ(::chown(shared.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        // Set after the folder is made, since the umask would take bits from a mode given at
        // creation.
        std::filesystem::permissions(shared, c.mode);
        const std::filesystem::path link = shared / "keywords.csv";
        std::filesystem::create_symlink(notes, link);
        // lchown changes the owner of the link; chown would follow it and give away the notes
        // instead.
        ASSERT_EQ(::lchown(link.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        std::filesystem::path chosen = link;
        if (c.throughOwnLink) {
            std::filesystem::create_symlink(shared, mine);
            chosen = mine / "keywords.csv";
        }
        // The message names the path as the user chose it, not the file or folder that its links
        // lead to.
        const std::string refused =
            "Couldn’t save: " + chosen.string() + " leads through a link of another user: save it elsewhere";
        rig.model->notice = std::nullopt;
        rig.model->failure = std::nullopt;
        TableActions::exportTable(*rig.model, chosen);
        EXPECT_EQ(failure(), refused);
        EXPECT_EQ(notice(), "");
        // Cleared between the exports, so that each has to give the refusal itself.
        rig.model->failure = std::nullopt;
        ASSERT_TRUE(awaitOnMain(rig.queue, TableActions::exportHistory(*rig.model, chosen)));
        EXPECT_EQ(failure(), refused);
        EXPECT_EQ(notice(), "");
        EXPECT_EQ(testfiles::text(notes), "the user's notes");
        // The link is still a link: the refused export has not put a file in its place either.
        EXPECT_TRUE(std::filesystem::is_symlink(link));
    }
}

// Where the replaced file's own attributes cannot be carried over (a file the user may write but not
// read keeps its user attributes from them), the file is saved and the user is told what it lost.
TEST_F(Tables, ASaveThatCannotKeepTheAccessListSaysSo) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every attribute: what cannot be kept needs another user";
    const std::filesystem::path file = rig.folder.path() / "reviews.csv";
    const std::string lost = "Saved: reviews.csv, without the access list the file had";
    for (const bool history : {false, true}) {
        SCOPED_TRACE(history ? "the history" : "the table");
        // The second pass starts from a new file, without the mode and attributes the first one
        // left.
        std::filesystem::remove(file);
        testfiles::write(file, "old");
        // The length 6 is that of "weekly" without its end mark. A file system that has no user
        // attributes refuses the call, and then there is nothing to lose and nothing to test.
        if (::setxattr(file.c_str(), "user.origin", "weekly", 6, 0) != 0)
            GTEST_SKIP() << "the temporary folder's file system keeps no user attributes";
        // Write without read: reading a user attribute needs read permission on the file, so the
        // save can go through while the attribute stays out of reach.
        ASSERT_EQ(::chmod(file.c_str(), 0200), 0);
        rig.model->failure = std::nullopt;
        if (history)
            ASSERT_TRUE(awaitOnMain(rig.queue, TableActions::exportHistory(*rig.model, file)));
        else
            TableActions::exportTable(*rig.model, file);
        // Told as a failure, which stays until closed, even though the file was saved.
        EXPECT_EQ(failure(), lost);
        // Read permission has to come back before the test can look at the text; anything but
        // "old" shows that the save did take place.
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
        EXPECT_NE(testfiles::text(file), "old");
    }
}

// The program's own files are no export's target: the database stays a database.
TEST_F(Tables, NeitherExportGoesOverTheDatabaseNorIntoTheDataFolder) {
    // The path the running model itself uses, so the exports are aimed at a real database that is
    // open at the time.
    const std::filesystem::path database = rig.model->runtime()->paths.database();
    const std::string keldras = " is among Keldra’s own files: save it in another folder";
    ASSERT_TRUE(awaitOnMain(rig.queue, TableActions::exportHistory(*rig.model, database)));
    EXPECT_EQ(failure(), "Couldn’t save: " + database.string() + keldras);
    EXPECT_EQ(notice(), "");
    TableActions::exportTable(*rig.model, database);
    EXPECT_EQ(failure(), "Couldn’t save: " + database.string() + keldras);
    // A name that is not taken yet: the whole folder is refused, not just the files already in it.
    const std::filesystem::path beside = database.parent_path() / "reviews.csv";
    TableActions::exportTable(*rig.model, beside);
    EXPECT_EQ(failure(), "Couldn’t save: " + beside.string() + keldras);
    EXPECT_FALSE(std::filesystem::exists(beside));
    // Every SQLite 3 database file begins with these words, so an export written over it would
    // show here; the reviews read next show that the content is still there too.
    EXPECT_EQ(testfiles::text(database).rfind("SQLite format 3", 0), 0u);
    EXPECT_EQ(ReviewStore::reviews(rig.db(), *app.id).size(), 2u);
}
