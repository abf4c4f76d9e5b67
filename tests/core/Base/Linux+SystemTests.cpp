// The machine id, the distribution's name, free space and the file-creation mask, read from fixture
// files where the real ones would differ from one computer to the next.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "QuorvelCore/Base/Linux.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

namespace quorvel {
namespace Linux_SystemTests {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture object for each test, so what file() writes into the folder
// doesn't carry over from one test to another.
class LinuxSystem : public ::testing::Test {
  protected:
    // With nullopt nothing is written and the path is still returned, which lets a caller name a
    // file that doesn't exist. An empty string is a different case: it creates an empty file.
    fs::path file(const std::string& name, const std::optional<std::string>& contents) {
        fs::path path = folder.path() / name;
        // The stream is a temporary, closed at the end of its statement, so the contents are on
        // disk before the path goes back to the caller.
        if (contents)
            std::ofstream(path, std::ios::binary) << *contents;
        return path;
    }
    TempFolder folder;
};

// The candidates count in the order given. One that is missing, blank once trimmed or not UTF-8
// gives way to the next, and nullopt is left for when none of them holds an id.
TEST_F(LinuxSystem, MachineIDIsTrimmedAndFallsBack) {
    struct Case {
        const char* label;
        std::optional<std::string> etc;
        std::optional<std::string> dbus;
        std::optional<std::string> expected;
    } cases[] = {
        {"first file", "0123abcd\n", "ffff\n", "0123abcd"},
        {"spaces both ends", " \t0123abcd \r\n", std::nullopt, "0123abcd"},
        {"only a line break", "\n", "fallback-id\n", "fallback-id"},
        {"first missing", std::nullopt, "fallback-id", "fallback-id"},
        {"first not UTF-8", "\xff\xfe", "fallback-id", "fallback-id"},
        {"both empty", "", " \n", std::nullopt},
        {"both missing", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // A folder for each row, not the fixture's: a file left by an earlier row would give an id
        // to a row that needs it missing.
        TempFolder each;
        const fs::path etc = each.path() / "machine-id";
        const fs::path dbus = each.path() / "dbus-machine-id";
        if (c.etc)
            std::ofstream(etc, std::ios::binary) << *c.etc;
        if (c.dbus)
            std::ofstream(dbus, std::ios::binary) << *c.dbus;
        EXPECT_EQ(Linux::detail::machineID({etc, dbus}), c.expected) << c.label;
    }
}

TEST_F(LinuxSystem, MachineIDOfAFolderIsNothing) {
    EXPECT_EQ(Linux::detail::machineID({folder.path()}), std::nullopt);
}

// The key has to stand at the very start of a line. Quotes go from the ends of the value, however
// many there are: "It's "fine"" loses one in front and two behind, which leaves It's "fine. A line
// with nothing after the sign gives an empty string, while no such line at all gives nullopt.
TEST_F(LinuxSystem, DistributionIsThePrettyNameWithoutQuotes) {
    struct Case {
        const char* label;
        std::string contents;
        std::optional<std::string> expected;
    } cases[] = {
        {"double quotes", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"single quotes", "PRETTY_NAME='Fedora Linux 40'\n", "Fedora Linux 40"},
        {"no quotes", "\n\nPRETTY_NAME=Arch Linux", "Arch Linux"},
        {"nothing after the sign", "PRETTY_NAME=\nNAME=x\n", ""},
        {"first such line wins", "PRETTY_NAME=\"One\"\nPRETTY_NAME=\"Two\"\n", "One"},
        {"inner quotes kept", "PRETTY_NAME=\"It's \"fine\"\"\n", "It's \"fine"},
        {"key must begin the line", " PRETTY_NAME=\"Indented\"\nXPRETTY_NAME=y\n", std::nullopt},
        {"no such line", "NAME=Debian\nID=debian\n", std::nullopt},
        {"empty file", "", std::nullopt},
    };
    // The rows share one path; opening the stream for writing empties the file first, so no row
    // sees the contents of the one before.
    for (const Case& c : cases)
        EXPECT_EQ(Linux::detail::distribution(file("os-release", c.contents)), c.expected) << c.label;
}

TEST_F(LinuxSystem, DistributionOfAMissingFileIsNothing) {
    EXPECT_EQ(Linux::detail::distribution(folder.path() / "absent"), std::nullopt);
}

TEST_F(LinuxSystem, FreeBytesOfARealAndAMissingPath) {
    std::optional<int64_t> free = Linux::freeBytes(folder.path());
    ASSERT_TRUE(free);
    // Zero passes, since a full disk is a valid answer.
    EXPECT_GE(*free, 0);
    // Even though the folder above the missing ones exists, its free space must not be reported in
    // their place.
    EXPECT_EQ(Linux::freeBytes(folder.path() / "absent" / "deeper"), std::nullopt);
}

TEST_F(LinuxSystem, KeepFilesPrivateSetsTheOwnerOnlyMask) {
    // umask() can't be read without being set. Starting from 022 makes sure that the 077 found
    // later comes from the call under test and not from the shell that started the tests.
    const mode_t before = ::umask(022);
    Linux::keepFilesPrivate();
    // One call both gives the mask under test and puts the process's own back. With 077 a file
    // asked for as 0666 is created as 0600.
    const mode_t set = ::umask(before);
    EXPECT_EQ(set, 077);
}

TEST_F(LinuxSystem, EnvironmentHoldsTheProcessVariables) {
    // The value holds an equals sign itself: the entry must be split at its first one, or the key
    // would become KELDRA_TEST_VARIABLE=a.
    testing::ScopedVariable variable("KELDRA_TEST_VARIABLE", "a=b c");
    testing::ScopedVariable empty("KELDRA_TEST_EMPTY", "");
    const auto environment = Linux::environment();
    ASSERT_TRUE(environment.count("KELDRA_TEST_VARIABLE"));
    EXPECT_EQ(environment.at("KELDRA_TEST_VARIABLE"), "a=b c");
    // A variable set to nothing must still be in the map, so its presence is checked before its
    // value; at() would throw on a missing key.
    ASSERT_TRUE(environment.count("KELDRA_TEST_EMPTY"));
    EXPECT_EQ(environment.at("KELDRA_TEST_EMPTY"), "");
}

}  // namespace Linux_SystemTests
}  // namespace quorvel
