// The XDG folder rule and the shared preferences file, in a temporary configuration home.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/PreferencesFile.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Strings/Errors.h"
#include "support/CapturedStream.h"
#include "support/Eventually.h"
#include "support/FailingPreferencesWriter.h"
#include "support/FileText.h"
#include "support/FileTimes.h"
#include "support/ScopedVariable.h"
#include "support/SpecialFiles.h"
#include "support/UnreadablePreferences.h"

namespace quorvel {
namespace PreferencesFileTests {

namespace fs = std::filesystem;

using quorvel::testing::ScopedVariable;

ino_t inode(const fs::path& file) {
    struct stat status {};
    EXPECT_EQ(::lstat(file.c_str(), &status), 0) << file;
    return status.st_ino;
}

mode_t permissions(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// The preferences' waits on a clock of the test's, for as long as it lives. Frozen: the waits' clock
// stands still (a wait never ends by its bound) and each pause sleeps a moment. Moving: each pause
// moves both clocks on by its span at once. `datedAt` holds the clock that
// dates the files at that instant instead. The waits' clock moves by the pauses alone; the one that
// dates the files keeps the real time too, as the files' own times do. Every pause is counted.
class TestClock {
  public:
    enum class Kind { frozen, moving };
    explicit TestClock(Kind kind,
                       std::optional<std::chrono::system_clock::time_point> datedAt = std::nullopt) {
        const auto started = std::chrono::steady_clock::now();
        previous_ = quorvel::PreferencesFile::replaceClock(
            {.now = [this,
                     datedAt] { return datedAt ? *datedAt : std::chrono::system_clock::now() + moved(); },
             .elapsed = [this, kind, started] { return kind == Kind::frozen ? started : started + moved(); },
             .pause =
                 [this, kind](std::chrono::milliseconds span) {
                     ++pauses_;
                     if (kind == Kind::frozen)
                         std::this_thread::sleep_for(std::chrono::milliseconds(1));
                     else
                         moved_ += std::chrono::duration_cast<std::chrono::microseconds>(span).count();
                 }});
    }
    ~TestClock() { quorvel::PreferencesFile::replaceClock(std::move(previous_)); }
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    int pauses() const { return pauses_; }
    // How far the pauses moved the clocks.
    std::chrono::microseconds waited() const { return moved(); }

  private:
    std::chrono::microseconds moved() const { return std::chrono::microseconds(moved_.load()); }

    quorvel::PreferencesFile::Clock previous_;
    std::atomic<int> pauses_{0};
    std::atomic<int64_t> moved_{0};
};

// A fresh configuration home (and home folder) for each test.
class PreferencesFile : public ::testing::Test {
  protected:
    PreferencesFile()
        : root_(makeRoot()),
          home_("HOME", (root_ / "home").string()),
          config_("XDG_CONFIG_HOME", (root_ / "config").string()) {}
    ~PreferencesFile() override { fs::remove_all(root_); }

    static fs::path makeRoot() {
        std::string pattern = (fs::temp_directory_path() / "texts-prefs-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp");
        return pattern;
    }

    static constexpr const char* domain = "test.domain";

    fs::path root_;
    ScopedVariable home_;
    ScopedVariable config_;
    const fs::path file = root_ / "config" / domain / "preferences.json";
};

TEST(LinuxXDG, AbsoluteValuesOnly) {
    ScopedVariable home("HOME", "/home/someone");
    struct Case {
        std::optional<std::string> value;
        fs::path expected;
    } cases[] = {
        {"/srv/config", "/srv/config"},        {std::nullopt, "/home/someone/.config"},
        {"", "/home/someone/.config"},         {"relative/config", "/home/someone/.config"},
        {"~/config", "/home/someone/.config"},
    };
    for (const Case& c : cases) {
        ScopedVariable variable("XDG_CONFIG_HOME", c.value);
        EXPECT_EQ(Linux::xdg("XDG_CONFIG_HOME", ".config"), c.expected) << c.value.value_or("(unset)");
    }
}

TEST_F(PreferencesFile, FileSitsInTheDomainsFolder) {
    EXPECT_EQ(Linux::preferencesFile(domain), file);
    ScopedVariable relative("XDG_CONFIG_HOME", "relative");
    EXPECT_EQ(Linux::preferencesFile(domain), root_ / "home" / ".config" / domain / "preferences.json");
}

TEST_F(PreferencesFile, MissingFileReadsNothingAndCreatesNoFile) {
    EXPECT_EQ(Linux::string("language", domain), std::nullopt);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(permissions(file.parent_path()), 0700u);
    EXPECT_EQ(permissions(file.string() + ".lock"), 0600u);  // a read takes the lock too
}

TEST_F(PreferencesFile, SetStoresCompactTextsAndRemoves) {
    Linux::set("language", "fr", domain);
    Linux::set("health.failedDays", R"({"2024-03-05":"offline"})", domain);
    EXPECT_EQ(Linux::string("language", domain), "fr");
    EXPECT_EQ(Linux::string("health.failedDays", domain), R"({"2024-03-05":"offline"})");
    EXPECT_EQ(testfiles::text(file),
              R"({"health.failedDays":"{\"2024-03-05\":\"offline\"}","language":"fr"})");
    EXPECT_EQ(permissions(file), 0600u);

    Linux::set("language", std::nullopt, domain);
    EXPECT_EQ(Linux::string("language", domain), std::nullopt);
    EXPECT_EQ(testfiles::text(file), R"({"health.failedDays":"{\"2024-03-05\":\"offline\"}"})");
    EXPECT_EQ(Linux::string("language", "other.domain"), std::nullopt);
}

// Removing an absent key, setting a key to the text it has, and reading all leave the file alone.
TEST_F(PreferencesFile, NoChangeMeansNoWrite) {
    Linux::set("language", "en", domain);
    const std::string before = testfiles::text(file);
    const ino_t written = inode(file);

    Linux::set("absent", std::nullopt, domain);
    Linux::set("language", "en", domain);
    EXPECT_EQ(Linux::string("language", domain), "en");

    EXPECT_EQ(testfiles::text(file), before);
    EXPECT_EQ(inode(file), written);
}

// A file that is not a JSON object at all reads as what it still shows; the change that replaces it
// keeps a copy of it aside first. The programs never write a file of no bytes or of one line feed:
// either is a cut write, and is damaged as the others are.
TEST_F(PreferencesFile, ContentThatIsNoObjectReadsWhatItShowsAndIsKeptAsideBeforeTheNextChange) {
    const fs::path aside = file.string() + ".unreadable";
    for (const char* broken : {"[1,2]", "\"fr\"", "not json", R"({"language":"fr")", "", "\n"}) {
        const bool showsFrench = std::string_view(broken).starts_with("{");
        fs::remove(aside);
        testfiles::write(file, broken);
        const ino_t original = inode(file);
        EXPECT_EQ(Linux::string("language", domain),
                  showsFrench ? std::optional<std::string>("fr") : std::nullopt)
            << broken;
        EXPECT_EQ(testfiles::text(file), broken) << "a read never writes";
        EXPECT_EQ(inode(file), original);
        EXPECT_FALSE(fs::exists(aside)) << "a read keeps nothing aside";

        CapturedStream err(STDERR_FILENO);
        Linux::set("backup.enabled", "true", domain);
        // Started anew with the change, and a mark of when that was.
        const std::optional<std::string> startedAnew = Linux::string(Linux::startedAnewKey, domain);
        ASSERT_TRUE(startedAnew) << broken;
        EXPECT_TRUE(parseISO8601(*startedAnew)) << *startedAnew;
        EXPECT_EQ(testfiles::text(file), std::string(R"({"backup.enabled":"true",)") +
                                             (showsFrench ? R"("language":"fr",)" : "") +
                                             R"("preferences.startedAnew":")" + *startedAnew + R"("})")
            << broken;
        EXPECT_EQ(testfiles::text(aside), broken);
        EXPECT_EQ(permissions(aside), 0600u);
        EXPECT_NE(err.text().find("kept aside as " + aside.string()), std::string::npos) << broken;
    }
}

// A cut file keeps every value that still reads, the switches as the language; what does not read is
// named, the switches as reset and off, the other keys as not kept, each until it is set again.
TEST_F(PreferencesFile, ACutFileKeepsWhatStillReadsAndNamesWhatItCannotKeep) {
    struct Cut {
        const char* text;
        // The file after one change (set "x" to "1"), but for its startedAnew mark.
        const char* after;
    };
    const std::vector<Cut> cuts = {
        {R"({"language":"fr","backup.enabled":"0","overview.days":"3)",
         R"({"backup.enabled":"0","language":"fr","preferences.notKept":"overview.days","x":"1"})"},
        {R"({"language":"fr","overview.days":"30","backup.ena)",
         R"({"backup.enabled":"0","language":"fr","overview.days":"30","preferences.switchesReset":"backup.enabled","x":"1"})"},
        // Two values of one key: which one the user meant cannot be told.
        {R"({"language":"fr","backup.enabled":"1","language":"en","backup.enabled":"1","x":"0)",
         R"({"backup.enabled":"1","preferences.notKept":"language","x":"1"})"},
        // A reset list that does not read may name the switch.
        {R"({"language":"fr","backup.enabled":"1","preferences.switchesReset":"back)",
         R"({"backup.enabled":"0","language":"fr","preferences.switchesReset":"backup.enabled","x":"1"})"},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.text);
        fs::remove(file.string() + ".unreadable");
        testfiles::write(file, cut.text);
        const JSON after = parseJSON(cut.after);
        EXPECT_EQ(Linux::string("language", domain),
                  after.contains("language") ? std::optional<std::string>("fr") : std::nullopt);
        EXPECT_EQ(Linux::switchRead("backup.enabled", domain), std::nullopt) << "a cut file is no consent";
        CapturedStream err(STDERR_FILENO);
        Linux::set("x", "1", domain);
        JSON stored = parseJSON(testfiles::text(file));
        stored.erase(std::string(Linux::startedAnewKey));
        EXPECT_EQ(stored, after);
        EXPECT_EQ(testfiles::text(file.string() + ".unreadable"), cut.text);
        if (after.contains(std::string(Linux::notKeptKey))) {
            const std::string lost = after[std::string(Linux::notKeptKey)].get<std::string>();
            EXPECT_NE(err.text().find(lost), std::string::npos) << err.text();
            EXPECT_TRUE(Linux::wasNotKept(lost, domain));
            EXPECT_FALSE(Linux::wasNotKept("x", domain));
            // Set again, it is no longer named as lost.
            Linux::set(lost, "set again", domain);
            EXPECT_FALSE(parseJSON(testfiles::text(file)).contains(std::string(Linux::notKeptKey)));
            EXPECT_FALSE(Linux::wasNotKept(lost, domain));
        }
    }
}

// A reset list that is no text may name any sending switch: each reads as not known, written off, as a
// value that does not read.
TEST_F(PreferencesFile, AResetListThatIsNoTextNamesTheSendingSwitches) {
    for (const char* list : {"5", "[]", "null", "true", R"({"backup.enabled":"1"})"}) {
        for (const char* switchValue : {"", R"("backup.enabled":"1",)"}) {
            const std::string text = std::string("{") + switchValue +
                                     R"("language":"en","preferences.switchesReset":)" + list + "}";
            SCOPED_TRACE(text);
            testfiles::write(file, text);
            EXPECT_EQ(Linux::switchRead("backup.enabled", domain), std::nullopt);
            EXPECT_FALSE(Linux::switchOn("backup.enabled", domain));
            EXPECT_TRUE(Linux::switchWasReset("backup.enabled", domain));
            Linux::set("x", "1", domain);
            const JSON stored = parseJSON(testfiles::text(file));
            EXPECT_EQ(stored.value("backup.enabled", std::string()), "0") << stored.dump();
            EXPECT_EQ(stored.value(std::string(Linux::switchesResetKey), std::string()), "backup.enabled")
                << stored.dump();
        }
    }
}

// A file this program read or wrote and that is gone is not a new user's: the switches are not known,
// and the next change starts it anew with them off and named. A new user reads the defaults.
TEST_F(PreferencesFile, AFileGoneWhereOneWasIsNoConsent) {
    EXPECT_EQ(Linux::switchRead("backup.enabled", domain), std::optional<bool>(true)) << "a new user";
    Linux::set("language", "fr", domain);
    fs::remove(file);
    EXPECT_EQ(Linux::switchRead("backup.enabled", domain), std::nullopt);
    EXPECT_FALSE(Linux::switchOn("backup.enabled", domain));
    EXPECT_EQ(Linux::string("language", domain), std::nullopt);
    CapturedStream err(STDERR_FILENO);
    Linux::set("x", "1", domain);
    const JSON stored = parseJSON(testfiles::text(file));
    EXPECT_EQ(stored.value("backup.enabled", std::string()), "0") << stored.dump();
    EXPECT_EQ(stored.value(std::string(Linux::switchesResetKey), std::string()), "backup.enabled");
    EXPECT_TRUE(stored.contains(std::string(Linux::startedAnewKey)));
    EXPECT_NE(err.text().find("was gone: started anew"), std::string::npos) << err.text();
}

// Another program rewrites the file over and over while this one reads and changes it. However it
// writes (removing the file and writing it anew in pieces, replacing it by a rename, truncating it,
// a few bytes at a time), every read sees its whole text, no change sets it aside, and at the end it
// holds what the other program wrote.
TEST_F(PreferencesFile, AFileAnotherProgramRewritesIsReadWhole) {
    const std::string bytes = R"({"backup.enabled":"0","language":"fr","overview.days":"30"})";
    const auto pause = [] { std::this_thread::sleep_for(std::chrono::microseconds(500)); };
    const auto writeIn = [&](int fd, size_t piece) {
        for (size_t at = 0; at < bytes.size(); at += piece) {
            ASSERT_TRUE(Files::writeAll(fd, std::string_view(bytes).substr(at, piece)));
            pause();
        }
    };
    struct Way {
        const char* what;
        std::function<void()> rewrite;
    };
    const std::vector<Way> ways = {
        {"removed and written anew",
         [&] {
             fs::remove(file);
             pause();
             const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
             writeIn(fd, bytes.size() / 2 + 1);
             ::close(fd);
         }},
        {"renamed over",
         [&] {
             const fs::path next = file.string() + ".next";
             testfiles::write(next, bytes);
             fs::rename(next, file);
         }},
        {"truncated",
         [&] {
             const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
             writeIn(fd, bytes.size() / 2 + 1);
             ::close(fd);
         }},
        {"a few bytes at a time",
         [&] {
             const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
             writeIn(fd, 3);
             ::close(fd);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        Linux::set("language", "fr", domain);
        testfiles::write(file, bytes);
        std::atomic<bool> stop{false};
        std::thread other([&] {
            while (!stop)
                way.rewrite();
            way.rewrite();
        });
        for (int round = 0; round < 100; ++round) {
            const std::optional<bool> on = Linux::switchRead("backup.enabled", domain);
            const std::optional<std::string> language = Linux::string("language", domain);
            if (on != std::optional<bool>(false) || language != std::optional<std::string>("fr")) {
                ADD_FAILURE() << "round " << round << ": the switch "
                              << (on ? (*on ? "on" : "off") : "not known") << ", the language "
                              << language.value_or("none");
                break;
            }
            Linux::set("health.failureNotified", "2027-01-0" + std::to_string(round % 9 + 1), domain);
        }
        stop = true;
        other.join();
        EXPECT_EQ(testfiles::text(file), bytes);
        EXPECT_FALSE(fs::exists(file.string() + ".unreadable"));
    }
}

// No change leaves a file past the read limit, which no program would read again: a file exactly at
// the limit reads, and a change that would grow it is refused with a text and leaves it byte for byte.
TEST_F(PreferencesFile, AChangeThatWouldPassTheReadLimitIsRefusedAndTheFileKept) {
    const std::string head = R"({"language":"fr","pad":")";
    const std::string full = head + std::string(Files::smallFileLimit - head.size() - 2, 'x') + "\"}";
    ASSERT_EQ(full.size(), Files::smallFileLimit);
    testfiles::write(file, full);
    EXPECT_EQ(Linux::string("language", domain), "fr");

    for (const char* key : {"health.agentReport", "language"}) {
        try {
            Linux::set(key, std::string("{\"kind\":\"started\",\"at\":\"2026-12-29T12:00:00Z\"}"), domain);
            ADD_FAILURE() << key << ": a file past the limit was written";
        } catch (const Linux::PreferencesTooLarge& error) {
            EXPECT_EQ(error.path(), file);
            EXPECT_EQ(Strings::Errors::plain(error), Strings::Errors::preferencesTooLarge(file));
        }
        EXPECT_EQ(testfiles::text(file), full) << key;
    }
    // A change that keeps it within the limit is made.
    Linux::set("pad", std::nullopt, domain);
    EXPECT_EQ(testfiles::text(file), R"({"language":"fr"})");
}

// A change over a file that exists but does not read says which file and why.
TEST_F(PreferencesFile, AChangeOverAFileThatDoesNotReadSaysWhichFileAndWhy) {
    testfiles::write(file, R"({"language":"fr","pad":")" + std::string(Files::smallFileLimit, 'x') + "\"}");
    try {
        Linux::set("language", std::string("de"), domain);
        ADD_FAILURE() << "written over a file that does not read";
    } catch (const FileError& error) {
        EXPECT_EQ(Strings::Errors::plain(error), Strings::Errors::preferencesUnreadable(file, EFBIG));
        EXPECT_NE(Strings::Errors::plain(error).find(file.string()), std::string::npos);
    }
    EXPECT_EQ(Linux::preferencesState(domain),
              (Linux::PreferencesState{Linux::PreferencesState::Kind::unreadable, file, EFBIG}));
    testfiles::write(file, "{\"language\":");
    EXPECT_EQ(Linux::preferencesState(domain).kind, Linux::PreferencesState::Kind::damaged);
    testfiles::write(file, "");
    EXPECT_EQ(Linux::preferencesState(domain).kind, Linux::PreferencesState::Kind::damaged);
}

// A value that is not a text (hand-written, or from a newer version) hides nothing else and is
// kept as it is through every change.
TEST_F(PreferencesFile, MembersThatAreNotTextsAreKeptThroughEveryChange) {
    testfiles::write(file, R"({"backup.enabled":false,"language":"fr","schedule":{"hour":7},"count":3,)"
                           R"("webhook.shown":"yes","gone":null})");
    EXPECT_EQ(Linux::string("language", domain), "fr");
    EXPECT_EQ(Linux::string("webhook.shown", domain), "yes");
    EXPECT_EQ(Linux::string("backup.enabled", domain), std::nullopt);
    EXPECT_EQ(Linux::string("count", domain), std::nullopt);

    Linux::set("alerts.choices", "{}", domain);
    Linux::set("webhook.shown", std::nullopt, domain);
    EXPECT_EQ(testfiles::text(file), R"({"alerts.choices":"{}","backup.enabled":false,"count":3,"gone":null,)"
                                     R"("language":"fr","schedule":{"hour":7}})");
    // A text stored under the name of such a member replaces it.
    Linux::set("backup.enabled", "true", domain);
    EXPECT_EQ(Linux::string("backup.enabled", domain), "true");
    EXPECT_EQ(testfiles::text(file),
              R"({"alerts.choices":"{}","backup.enabled":"true","count":3,"gone":null,)"
              R"("language":"fr","schedule":{"hour":7}})");
    EXPECT_FALSE(fs::exists(file.string() + ".unreadable"));
}

// A file that exists but cannot be read may hold other programs' keys: it is never overwritten, and
// the change says it was not kept.
TEST_F(PreferencesFile, UnreadableFileIsNotOverwritten) {
    fs::create_directories(file.parent_path());
    fs::create_symlink(file.filename(), file);  // a link to itself: every open fails with ELOOP
    EXPECT_EQ(Linux::string("language", domain), std::nullopt);
    try {
        Linux::set("language", "fr", domain);
        ADD_FAILURE() << "a change of a file that cannot be read is not kept";
    } catch (const FileError& error) {
        EXPECT_EQ(error.code(), ELOOP);
        EXPECT_EQ(error.path(), file);
    }
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
    EXPECT_EQ(fs::read_symlink(file), file.filename());
}

// A FIFO or a zero device at the file is never read: every program goes on at once (the FIFO would
// hold it up for ever, the device fill its memory), reads no key, and refuses a change, saying why.
TEST_F(PreferencesFile, AFIFOOrAZeroDeviceAtTheFileIsRefusedWithoutWaiting) {
    namespace special = quorvel::testing::specialfiles;
    fs::create_directories(file.parent_path());
    const fs::path zero = special::zeroDevice(root_);
    struct Case {
        const char* what;
        std::function<void()> put;
    };
    const std::vector<Case> cases = {
        {"a FIFO", [&] { special::makeFifo(file); }},
        {"a link to a zero device", [&] { fs::create_symlink(zero, file); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        fs::remove(file);
        each.put();
        const mode_t before = special::modeAt(file);
        std::optional<std::string> language = "unset";
        bool ran = true;
        std::optional<std::string> refused;
        EXPECT_TRUE(special::returnsWithoutWaiting(file, [&] {
            language = Linux::string("language", domain);
            ran = Linux::withReadPreferences(domain, [](Linux::Preferences&) {});
            try {
                Linux::set("language", "fr", domain);
            } catch (const FileError& error) {
                EXPECT_EQ(error.code(), FileError::notAFile);
                refused = error.what();
            }
        }));
        EXPECT_EQ(language, std::nullopt);
        EXPECT_FALSE(ran);
        EXPECT_EQ(refused, file.string() + " isn't used: it is not a file");
        EXPECT_EQ(special::modeAt(file), before);
    }
}

// A change that cannot be written (the disk full, the folder read-only) throws with the reason, and
// the file keeps what it held.
TEST_F(PreferencesFile, AChangeThatCannotBeWrittenThrowsAndTheFileKeepsWhatItHeld) {
    Linux::set("backup.enabled", "1", domain);
    const std::string before = testfiles::text(file);
    for (const int code : {ENOSPC, EACCES}) {
        quorvel::testing::FailingPreferencesWriter failing(code);
        try {
            Linux::set("backup.enabled", "0", domain);
            ADD_FAILURE() << "a change that cannot be written is not kept";
        } catch (const FileError& error) {
            EXPECT_EQ(error.code(), code);
        }
        EXPECT_NO_THROW(Linux::set("language", std::nullopt, domain)) << "no change, no write";
        EXPECT_EQ(Linux::string("backup.enabled", domain), "1");
        EXPECT_EQ(testfiles::text(file), before);
    }
    if (::geteuid() != 0) {
        // Root writes into a read-only folder all the same; the writer above stands in for it there.
        fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_THROW(Linux::set("backup.enabled", "0", domain), FileError);
        fs::permissions(file.parent_path(), fs::perms::owner_all);
        EXPECT_EQ(testfiles::text(file), before);
    }
    Linux::set("backup.enabled", "0", domain);
    EXPECT_EQ(Linux::string("backup.enabled", domain), "0");
}

// A body that must tell a key not kept from a key not read runs only over a file that was read or
// is missing; over a file that cannot be read it does not run, and nothing is written.
TEST_F(PreferencesFile, AReadOnlyBodyRunsOnlyOverAFileThatWasRead) {
    const auto keys = [&] {
        std::optional<size_t> count;
        const bool ran = Linux::withReadPreferences(domain, [&](Linux::Preferences& preferences) {
            count = preferences.size();
            preferences["touched"] = "yes";
        });
        EXPECT_EQ(ran, count.has_value());
        return count;
    };
    EXPECT_EQ(keys(), 0u) << "a missing file holds no key";
    fs::remove(file);
    const std::string good = R"({"language":"fr","webhook.shown":"{}"})";
    testfiles::write(file, good);
    EXPECT_EQ(keys(), 2u);
    for (const auto& unreadable : quorvel::testing::UnreadablePreferences::cases()) {
        quorvel::testing::UnreadablePreferences::restore(file, good);
        unreadable.damage(file, good);
        EXPECT_EQ(keys(), std::nullopt) << unreadable.what;
        EXPECT_FALSE(fs::exists(file.string() + ".unreadable")) << unreadable.what;
    }
    quorvel::testing::UnreadablePreferences::restore(file, good);
}

TEST_F(PreferencesFile, WithPreferencesReturnsTheBodysResult) {
    Linux::set("a", "1", domain);
    const size_t count = Linux::withPreferences(domain, [](Linux::Preferences& preferences) {
        preferences["b"] = "2";
        return preferences.size();
    });
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(testfiles::text(file), R"({"a":"1","b":"2"})");

    EXPECT_THROW(Linux::withPreferences(domain,
                                        [](Linux::Preferences& preferences) {
                                            preferences["c"] = "3";
                                            throw std::runtime_error("body failed");
                                        }),
                 std::runtime_error);
    EXPECT_EQ(testfiles::text(file), R"({"a":"1","b":"2"})");
}

// Programs that change different keys at the same time keep every change.
TEST_F(PreferencesFile, ConcurrentProcessesKeepEachOthersKeys) {
    constexpr int writers = 4;
    constexpr int keysEach = 25;
    std::vector<pid_t> children;
    for (int w = 0; w < writers; ++w) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int k = 0; k < keysEach; ++k) {
                Linux::set("w" + std::to_string(w) + ".k" + std::to_string(k), std::to_string(k), domain);
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const auto all =
        Linux::withPreferences(domain, [](Linux::Preferences& preferences) { return preferences; });
    EXPECT_EQ(all.size(), static_cast<size_t>(writers * keysEach));
    for (int w = 0; w < writers; ++w) {
        for (int k = 0; k < keysEach; ++k) {
            auto found = all.find("w" + std::to_string(w) + ".k" + std::to_string(k));
            ASSERT_NE(found, all.end()) << w << "." << k;
            EXPECT_EQ(found->second, std::to_string(k));
        }
    }
}

// Every read, as every change, waits while another program holds the lock, and then sees what that
// program changed under it. The test's clock does not move, so the read waits until the lock is let go.
TEST_F(PreferencesFile, EveryReadWaitsWhileAnotherProgramHoldsTheLock) {
    struct Read {
        const char* what;
        std::function<std::string()> read;
        // What the other program writes while it holds the lock, and what the read then answers.
        std::string written;
        std::string answer;
    };
    const auto shown = [](std::optional<bool> on) { return on ? (*on ? "on" : "off") : "not known"; };
    const std::vector<Read> reads = {
        {"a key", [] { return Linux::string("language", domain).value_or("none"); },
         R"({"backup.enabled":"1","language":"fr"})", "fr"},
        {"a switch", [&] { return shown(Linux::switchRead("backup.enabled", domain)); },
         R"({"backup.enabled":"0","language":"en"})", "off"},
        {"a switch's reset", [] { return Linux::switchWasReset("backup.enabled", domain) ? "reset" : "set"; },
         R"({"backup.enabled":"0","preferences.switchesReset":"backup.enabled"})", "reset"},
        {"the file's state",
         [] {
             return Linux::preferencesState(domain).kind == Linux::PreferencesState::Kind::damaged ? "damaged"
                                                                                                   : "fine";
         },
         "not JSON at all", "damaged"},
    };
    Linux::set("language", "en", domain);
    const fs::path lockFile = file.string() + ".lock";
    for (const Read& each : reads) {
        SCOPED_TRACE(each.what);
        Files::writeAtomically(file, R"({"backup.enabled":"1","language":"en"})");
        const TestClock clock(TestClock::Kind::frozen);
        const int held = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        std::future<std::string> answer = std::async(std::launch::async, each.read);
        const bool waited = quorvel::testing::eventually([&] { return clock.pauses() > 0; });
        Files::writeAtomically(file, each.written);
        ::flock(held, LOCK_UN);
        ::close(held);
        EXPECT_TRUE(waited);
        EXPECT_EQ(answer.get(), each.answer);
    }
}

// A lock another program holds and does not let go (stopped while it held it) holds no access past
// quorvel::PreferencesFile::lockWait: the access goes on without it, says so in the log once, and reads no
// consent from a sending switch; later accesses wait stuckLockWait only, until one takes the lock.
TEST_F(PreferencesFile, ALockHeldPastTheWaitIsSaidAndGivesNoConsent) {
    Linux::set("language", "fr", domain);
    Linux::setSwitch("backup.enabled", true, domain);
    const fs::path lockFile = file.string() + ".lock";
    {
        // The neighbour: a free lock is taken at once, and the switch reads on.
        const TestClock clock(TestClock::Kind::moving);
        EXPECT_EQ(Linux::switchRead("backup.enabled", domain), std::optional<bool>(true));
        EXPECT_EQ(clock.pauses(), 0);
    }
    const TestClock clock(TestClock::Kind::moving);
    const int held = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    CapturedStream err(STDERR_FILENO);
    // Run aside, so that a read that waits without end fails the test instead of holding it.
    std::future<std::optional<bool>> first =
        std::async(std::launch::async, [] { return Linux::switchRead("backup.enabled", domain); });
    const bool answered = quorvel::testing::eventually(
        [&] { return first.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    if (!answered)
        ::flock(held, LOCK_UN);
    ASSERT_TRUE(answered) << "the read still waits for the lock";
    EXPECT_EQ(first.get(), std::nullopt) << "a switch read without the lock";
    EXPECT_GE(clock.waited(), quorvel::PreferencesFile::lockWait);
    EXPECT_LT(clock.waited(), quorvel::PreferencesFile::lockWait + std::chrono::milliseconds(10));

    const auto waitedBefore = clock.waited();
    EXPECT_EQ(Linux::string("language", domain), "fr") << "a key is read without the lock";
    Linux::set("language", "en", domain);
    EXPECT_EQ(Linux::string("language", domain), "en") << "a change is made without the lock";
    EXPECT_GE(clock.waited() - waitedBefore, 3 * quorvel::PreferencesFile::stuckLockWait);
    EXPECT_LT(clock.waited() - waitedBefore,
              3 * (quorvel::PreferencesFile::stuckLockWait + std::chrono::milliseconds(10)));
    const std::string said = err.text();
    const std::string line = lockFile.string() + " was held by another program for 3 s";
    EXPECT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(line), said.rfind(line)) << "said once: " << said;

    ::flock(held, LOCK_UN);
    EXPECT_EQ(Linux::switchRead("backup.enabled", domain), std::optional<bool>(true)) << "taken again";
    // Held again after it was taken: said again, and waited for in full.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    CapturedStream again(STDERR_FILENO);
    const auto waitedThen = clock.waited();
    EXPECT_EQ(Linux::switchRead("backup.enabled", domain), std::nullopt);
    EXPECT_GE(clock.waited() - waitedThen, quorvel::PreferencesFile::lockWait);
    EXPECT_NE(again.text().find(line), std::string::npos);
    ::flock(held, LOCK_UN);
    ::close(held);
}

// A lock file that cannot be opened (a folder at its name) is said in the log, and a switch read
// without it is not known; the key is still read.
TEST_F(PreferencesFile, ALockThatCannotBeTakenIsSaidAndGivesNoConsent) {
    Linux::set("language", "fr", domain);
    const fs::path lockFile = file.string() + ".lock";
    fs::remove(lockFile);
    fs::create_directory(lockFile);
    CapturedStream err(STDERR_FILENO);
    EXPECT_EQ(Linux::switchRead("backup.enabled", domain), std::nullopt);
    EXPECT_EQ(Linux::string("language", domain), "fr");
    const std::string said = err.text();
    EXPECT_NE(said.find(lockFile.string() + " couldn't be taken"), std::string::npos) << said;
    EXPECT_NE(said.find("no sending switch counts as on"), std::string::npos) << said;
}

// A time ahead of the clock (the clock set back since the file was written) is not "written just
// now": a cut file so dated, or a missing one whose folder is, is read once. A cut file written just
// now is read again for the settling span; however often it is touched, no read waits past
// quorvel::PreferencesFile::settleLimit.
TEST_F(PreferencesFile, AFileDatedAheadOfTheClockIsReadAtOnce) {
    using std::chrono::milliseconds;
    const std::string cutOff = R"({"language":"fr","backup.enabled":"1)";
    struct Case {
        const char* what;
        bool missing;
        // How far ahead of the clock the file (or, when missing, its folder) is dated.
        std::chrono::seconds ahead;
        // The dating clock stays at the file's time: it is touched again and again.
        bool touchedThroughout;
        milliseconds atLeast;
        milliseconds below;
    } cases[] = {
        {"a cut file dated an hour ahead", false, std::chrono::hours(1), false, milliseconds(0),
         milliseconds(1)},
        {"a cut file dated a second ahead", false, std::chrono::seconds(1), false, milliseconds(0),
         milliseconds(1)},
        {"a missing file whose folder is dated an hour ahead", true, std::chrono::hours(1), false,
         milliseconds(0), milliseconds(1)},
        {"a cut file written just now", false, std::chrono::seconds(0), false, milliseconds(100),
         milliseconds(1100)},
        {"a missing file whose folder changed just now", true, std::chrono::seconds(0), false,
         milliseconds(100), milliseconds(1100)},
        {"a cut file touched throughout", false, std::chrono::seconds(0), true,
         quorvel::PreferencesFile::settleLimit, quorvel::PreferencesFile::settleLimit + milliseconds(10)},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        Linux::set("language", "en", domain);
        testfiles::write(file, cutOff);
        if (each.missing)
            fs::remove(file);
        const fs::path dated = each.missing ? file.parent_path() : file;
        const auto stamp = std::chrono::system_clock::now() + each.ahead;
        ASSERT_TRUE(quorvel::testing::setModified(dated, stamp));
        const TestClock clock(TestClock::Kind::moving,
                              each.touchedThroughout ? std::optional(stamp) : std::nullopt);
        EXPECT_EQ(Linux::string("language", domain),
                  each.missing ? std::nullopt : std::optional<std::string>("fr"));
        EXPECT_GE(clock.waited(), each.atLeast);
        EXPECT_LT(clock.waited(), each.below);
        EXPECT_EQ(Linux::switchRead("backup.enabled", domain), std::nullopt) << "neither gives consent";
    }
}

// A file removed by another program where the folder shows it was there (a name went from it after
// the lock file was made, and after every name it holds) gives no consent, though this program never
// read it; its state says it is gone, not damaged, and nothing is said to be reset until a change
// starts it anew: then the switch is off and named as reset because it was gone. A new user's folder,
// and a secret key made in it after the lock file, still read the defaults.
TEST_F(PreferencesFile, AFileAnotherProgramRemovedGivesNoConsentUntilOneIsWritten) {
    const fs::path lockFile = file.string() + ".lock";
    const fs::path folder = file.parent_path();
    const auto makeLock = [&] {
        fs::create_directories(folder);
        const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    };
    const auto state = [&] { return Linux::preferencesState(domain).kind; };
    using Kind = Linux::PreferencesState::Kind;

    // A new user: no folder at all, then the lock file alone, then a key made beside it.
    EXPECT_EQ(Linux::switchRead("backup.enabled", domain), std::optional<bool>(true)) << "no folder";
    EXPECT_EQ(state(), Kind::fine);
    EXPECT_EQ(Linux::switchRead("backup.enabled", domain), std::optional<bool>(true)) << "the lock alone";
    testfiles::write(folder / "secrets.key", std::string(32, 'k'));
    EXPECT_EQ(Linux::switchRead("backup.enabled", domain), std::optional<bool>(true)) << "a key made after";

    fs::remove_all(folder);
    makeLock();
    // The file comes and goes a moment after the lock was made, as a user's does long after: made
    // with the lock, its folder's change is one moment with the lock's making.
    quorvel::testing::passOneMomentAfter(lockFile);
    // Another program's file, never read here, then removed.
    testfiles::write(file, R"({"backup.enabled":"0","language":"fr"})");
    fs::remove(file);
    EXPECT_EQ(Linux::switchRead("backup.enabled", domain), std::nullopt);
    EXPECT_EQ(state(), Kind::gone);
    EXPECT_FALSE(Linux::switchWasReset("backup.enabled", domain)) << "nothing was started anew yet";
    EXPECT_EQ(Linux::string("language", domain), std::nullopt);
    EXPECT_FALSE(fs::exists(file)) << "a read writes nothing";

    CapturedStream err(STDERR_FILENO);
    Linux::set("health.failureNotified", "2027-01-02", domain);
    const JSON stored = parseJSON(testfiles::text(file));
    EXPECT_EQ(stored.value("backup.enabled", std::string()), "0") << stored.dump();
    EXPECT_EQ(stored.value(std::string(Linux::switchesResetKey), std::string()), "backup.enabled");
    EXPECT_EQ(stored.value(std::string(Linux::switchesGoneKey), std::string()), "backup.enabled");
    const std::string said = err.text();
    EXPECT_NE(said.find("was gone: started anew"), std::string::npos) << said;
    EXPECT_NE(said.find("as the missing preferences didn't show them"), std::string::npos) << said;
    EXPECT_EQ(Linux::switchRead("backup.enabled", domain), std::nullopt)
        << "a program's change is no consent";
    EXPECT_TRUE(Linux::switchWasReset("backup.enabled", domain));
    EXPECT_TRUE(Linux::switchResetAsGone("backup.enabled", domain));
    EXPECT_EQ(state(), Kind::fine);

    // The user's own change is the consent.
    Linux::setSwitch("backup.enabled", true, domain);
    EXPECT_EQ(Linux::switchRead("backup.enabled", domain), std::optional<bool>(true));
    EXPECT_FALSE(Linux::switchWasReset("backup.enabled", domain));
    EXPECT_FALSE(Linux::switchResetAsGone("backup.enabled", domain));

    // A process told the user is not new (their data shows runs) takes a missing file for one that
    // was there, whatever the folder shows.
    const char* told = "told.domain";
    EXPECT_EQ(Linux::switchRead("backup.enabled", told), std::optional<bool>(true)) << "as a new user's";
    Linux::preferencesWereThere(told);
    EXPECT_EQ(Linux::switchRead("backup.enabled", told), std::nullopt);
    EXPECT_EQ(Linux::preferencesState(told).kind, Kind::gone);

    // Gone again, and the user's change comes first: the switch is what the user set, not named.
    fs::remove(file);
    Linux::setSwitch("backup.enabled", false, domain);
    EXPECT_EQ(Linux::switchRead("backup.enabled", domain), std::optional<bool>(false));
    EXPECT_FALSE(Linux::switchWasReset("backup.enabled", domain));
}

}  // namespace PreferencesFileTests
}  // namespace quorvel
