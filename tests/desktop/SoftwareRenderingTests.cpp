/*
 * Runs SoftwareRendering::only over temporary folders of device nodes and checks its answer for
 * each pairing of nodes and user setting.
 */
#include "desktop/SoftwareRendering.h"

#include <gtest/gtest.h>
#include <fstream>

#include "support/TempFolder.h"

namespace quorvel {
namespace {

// A stand-in /dev/dri holding the nodes named.
struct Devices {
    TempFolder folder{"keldra-dri"};
    explicit Devices(std::initializer_list<const char*> nodes) {
        for (const char* node : nodes)
            std::ofstream(folder.path() / node).put('\0');
    }
};

TEST(SoftwareRendering, OnlyWithoutARenderNodeOrWhenTheUserForcesIt) {
    struct Case {
        std::initializer_list<const char*> nodes;
        // Null is an unset setting; the empty string is one that is set but forces nothing.
        const char* forced;
        bool software;
    };
    // The setting can only add software rendering: "0" with renderD129 gives false, yet "0" with
    // no node still gives true.
    const Case cases[] = {
        {{"card0", "renderD128"}, nullptr, false},
        {{"renderD129"}, "0", false},
        {{"renderD128"}, "false", false},
        {{"renderD128"}, "", false},
        {{"renderD128"}, "1", true},
        {{"renderD128"}, "TRUE", true},
        {{"renderD128"}, "yes", true},
        {{"card0"}, nullptr, true},  // a display controller alone draws nothing itself
        {{}, nullptr, true},
        {{}, "0", true},
    };
    for (const auto& c : cases) {
        Devices devices(c.nodes);
        EXPECT_EQ(SoftwareRendering::only(c.forced, devices.folder.path()), c.software)
            << (c.forced ? c.forced : "(unset)") << " with " << c.nodes.size() << " nodes";
    }
    // A folder that does not exist counts as one without a render node.
    EXPECT_TRUE(SoftwareRendering::only(nullptr, "/no/such/folder"));
}

}  // namespace
}  // namespace quorvel
