#include "desktop/SoftwareRendering.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <fstream>

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// A stand-in /dev/dri holding the nodes named.
struct Devices {
    fs::path folder = fs::temp_directory_path() / ("keldra-dri-" + std::to_string(::getpid()));
    explicit Devices(std::initializer_list<const char*> nodes) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const char* node : nodes)
            std::ofstream(folder / node).put('\0');
    }
    ~Devices() { fs::remove_all(folder); }
};

TEST(SoftwareRendering, OnlyWithoutARenderNodeOrWhenTheUserForcesIt) {
    struct Case {
        std::initializer_list<const char*> nodes;
        const char* forced;
        bool software;
    };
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
        EXPECT_EQ(SoftwareRendering::only(c.forced, devices.folder), c.software)
            << (c.forced ? c.forced : "(unset)") << " with " << c.nodes.size() << " nodes";
    }
    EXPECT_TRUE(SoftwareRendering::only(nullptr, "/no/such/folder"));
}

}  // namespace
}  // namespace quorvel
