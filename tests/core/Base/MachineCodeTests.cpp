// The installation code: stable per machine id, 64 lower-case hexadecimal digits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/MachineCode.h"
#include "QuorvelCore/Base/SHA256.h"
#include "support/TempFolder.h"

namespace quorvel {
namespace MachineCodeTests {

// The second id differs from the first in its last digit alone. An empty id still gets a code
// here; refusing a blank one is left to current().
TEST(MachineCode, SameIdSameCodeOtherIdOtherCode) {
    const std::string id = "4c4c4544003010368032b4c04f4e3732";
    const std::string code = MachineCode::code(id);
    EXPECT_EQ(code.size(), 64u);
    EXPECT_EQ(code.find_first_not_of("0123456789abcdef"), std::string::npos) << code;
    EXPECT_EQ(MachineCode::code(id), code);
    EXPECT_NE(MachineCode::code("4c4c4544003010368032b4c04f4e3733"), code);
    EXPECT_NE(MachineCode::code(""), code);
}

TEST(MachineCode, CodeIsTheDigestOfThePrefixAndTheId) {
    EXPECT_EQ(MachineCode::prefix, "keldra-machine-v001:");
    // Pinned: a change to the prefix or the digest would change every installation's code.
    EXPECT_EQ(MachineCode::code("abc"), "4dc8f70405a76e1671a29896b2d11279cc9b7a28950fbb0f59352d48e3ba405e");
    // A plain digest of the id must not pass for its code.
    EXPECT_NE(MachineCode::code("abc"), SHA256::hex("abc"));
}

// A blank id counts as none and doesn't become code(""). Trimming comes before the digest, so "
// abc\n" and "abc" give the same code and a line break at the end of the file doesn't matter.
TEST(MachineCode, CurrentTrimsAndNeedsAnId) {
    struct Case {
        std::optional<std::string> id;
        std::optional<std::string> expected;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {" \n\t", std::nullopt},
        {"abc", MachineCode::code("abc")},
        {"  abc\n", MachineCode::code("abc")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MachineCode::detail::current(c.id), c.expected) << c.id.value_or("(none)");
}

// Three stages in one folder: no file, a blank first file, then an id in the second. The blank
// file stays in place for the last stage, so "feed" is found by passing over it.
TEST(MachineCode, NoMachineIdFileGivesNoCode) {
    TempFolder folder;
    const auto etc = folder.path() / "machine-id";
    const auto dbus = folder.path() / "dbus-machine-id";
    EXPECT_EQ(MachineCode::detail::current(Linux::detail::machineID({etc, dbus})), std::nullopt);
    std::ofstream(etc) << "  \n";
    EXPECT_EQ(MachineCode::detail::current(Linux::detail::machineID({etc, dbus})), std::nullopt);
    std::ofstream(dbus) << "feed\n";
    EXPECT_EQ(MachineCode::detail::current(Linux::detail::machineID({etc, dbus})), MachineCode::code("feed"));
}

// Reads the id of the computer that runs the tests, so no code can be pinned. The check holds with
// or without an id, as a container may have none.
TEST(MachineCode, CurrentAgreesWithTheMachineId) {
    const std::optional<std::string> id = Linux::machineID();
    EXPECT_EQ(MachineCode::current(), id ? std::optional(MachineCode::code(*id)) : std::nullopt);
}

}  // namespace MachineCodeTests
}  // namespace quorvel
