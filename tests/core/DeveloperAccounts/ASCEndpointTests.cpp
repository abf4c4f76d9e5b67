// The path allow-lists the App Store Connect clients check before anything is sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Base/ICUError.h"
#include "QuorvelCore/DeveloperAccounts/ASCEndpoint.h"

namespace quorvel::ASCEndpointTests {

// The anchors do the narrowing. Without the closing $, "/v1/appsx" would pass the first pattern
// and "/v1/apps/123/builds" the second. An empty path matches neither.
TEST(ASCEndpointPathPatterns, APathIsAllowedWhenOneOfThePatternsFindsIt) {
    const ASCEndpoint::PathPatterns patterns({"^/v1/apps$", "^/v1/apps/[0-9]+$"});
    struct Case {
        std::string path;
        bool allowed;
    };
    for (const Case& each : std::vector<Case>{{"/v1/apps", true},
                                              {"/v1/apps/123", true},
                                              {"/v1/apps/123/builds", false},
                                              {"/v1/apps/abc", false},
                                              {"/v1/appsx", false},
                                              {"", false}})
        EXPECT_EQ(patterns.matches(each.path), each.allowed) << each.path;
}

TEST(ASCEndpointPathPatterns, APatternThatDoesNotCompileIsABugSaidWhenTheListIsMade) {
    // Left out, it would shrink the allow-list without a word.
    for (const char* bad : {"^/v1/apps/(unclosed$", "^/v1/[z-a]+$"}) {
        // The bad pattern comes after a good one, so the constructor has to compile the whole
        // list, not just its first entry. An exception of another type escapes this catch and
        // fails the test too.
        try {
            const ASCEndpoint::PathPatterns patterns({"^/v1/apps$", bad});
            ADD_FAILURE() << bad << " was taken";
        } catch (const ICUError& error) {
            EXPECT_EQ(error.kind(), ICUError::Kind::badPattern) << bad;
            // The message has to quote the pattern, so that whoever reads it can tell which entry
            // of the list is broken.
            EXPECT_NE(std::string(error.what()).find(bad), std::string::npos) << error.what();
        }
    }
}

}  // namespace quorvel::ASCEndpointTests
