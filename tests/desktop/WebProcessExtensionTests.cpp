// The web process's module, loaded as the web process loads it: the JavaScript engine of this
// WebKit takes each heap option it sets (one it no longer knew would leave the heap sized from the
// machine, with only a warning in the log).
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jsc/jsc.h>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/TestPaths.h"

namespace quorvel {
namespace {

TEST(WebProcessExtension, TheJavaScriptEngineTakesEachHeapOptionItSets) {
    // The engine's options are set once for the process: in a child of its own, where no
    // engine has started yet, as in a web process before its first page.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string module = std::string(testpaths::binaries()) + "/web-process/keldra-web-process.so";
    EXPECT_EXIT(
        {
            g_log_set_always_fatal(GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL));
            void* loaded = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!loaded) {
                std::fprintf(stderr, "not loaded: %s\n", dlerror());
                std::exit(1);
            }
            auto initialize =
                reinterpret_cast<void (*)(void*)>(dlsym(loaded, "webkit_web_extension_initialize"));
            if (!initialize)
                std::exit(2);
            initialize(nullptr);
            gsize ram = 0;
            guint young = 0;
            double growth = 0;
            jsc_options_get_size("forceRAMSize", &ram);
            jsc_options_get_uint("largeHeapSize", &young);
            jsc_options_get_double("smallHeapGrowthFactor", &growth);
            std::fprintf(stderr, "forceRAMSize=%zu largeHeapSize=%u smallHeapGrowthFactor=%g\n", size_t(ram),
                         young, growth);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "forceRAMSize=1073741824 largeHeapSize=8388608 smallHeapGrowthFactor=1.5");
}

}  // namespace
}  // namespace quorvel
