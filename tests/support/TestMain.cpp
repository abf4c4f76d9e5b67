// Every test program starts from the same fixed surroundings: a known time zone and interface
// language, so that results never depend on the machine that runs them.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("TZ", "Europe/Paris", 1);
    setenv("QUORVEL_LANGUAGE", "en", 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
