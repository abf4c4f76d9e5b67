// Every test program starts from the same fixed surroundings: a known time zone and interface
// language, so that results never depend on the machine that runs them.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

int main(int argc, char** argv) {
    setenv("TZ", "Europe/Paris", 1);
    setenv("QUORVEL_LANGUAGE", "en", 1);
    // A child program that ends early makes the test's next write to it fail (EPIPE), which the test
    // reports with what the child left, instead of killing the test program without a word.
    std::signal(SIGPIPE, SIG_IGN);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
