// "set-service-token" in a temporary secret store: what one line of input keeps, what it refuses
// while the earlier token stays, and that the token is never in what the command writes.
#include "QuorvelCore/Secrets/ServiceTokenCommand.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Secrets/ServiceToken.h"
#include "QuorvelCore/Strings/ServiceToken.h"
#include "QuorvelCore/Strings/Strings.h"
#include "support/KeychainHomes.h"

namespace quorvel {
namespace ServiceTokenCommandTests {

// What one run gave back: exit code and the full text of each stream. The -1 stands until run()
// puts the command's own result there.
struct Ran {
    int code = -1;
    std::string out;
    std::string err;
};

// Reads back everything written to the stream, then closes it, so the caller can't use `file`
// afterwards. The rewind is needed because the position is still at the end of what was written.
std::string contents(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    char buffer[4096];
    for (size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, got);
    std::fclose(file);
    return text;
}

// The command with `input` on a pipe that ends after it.
Ran run(const std::string& input, const std::vector<std::string>& arguments = {}) {
    int ends[2] = {-1, -1};
    EXPECT_EQ(::pipe(ends), 0);
    // The whole input is written before anything reads the pipe, so it has to fit in the pipe's
    // buffer or this call would block. Closing the write end next is what lets the reader see the
    // end of the input.
    EXPECT_EQ(::write(ends[1], input.data(), input.size()), ssize_t(input.size()));
    ::close(ends[1]);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Ran ran;
    ran.code = ServiceTokenCommand::run(arguments, ends[0], out, err);
    ::close(ends[0]);
    ran.out = contents(out);
    ran.err = contents(err);
    return ran;
}

// Each test gets a new fixture. The base is constructed first, so its setup comes before
// "earlier-token" is stored, and a refusal has a token to preserve.
class ServiceTokenCommandTest : public testing::KeychainHomes {
  protected:
    ServiceTokenCommandTest() { setServiceToken("earlier-token"); }
};

TEST_F(ServiceTokenCommandTest, OneLineOfInputIsTheStoredTokenWithoutTheSpaceAroundIt) {
    struct Case {
        std::string input;
        std::string token;
    };
    // Blank lines after the first are accepted, and a missing line feed too. The last case is
    // exactly longestLine characters; with the "too long" case of the next test, one character
    // more, it fixes the limit from both sides.
    const std::vector<Case> cases = {
        {"tok-9f.A_~+/=\n", "tok-9f.A_~+/="},
        {"  \tpasted-token \r\n", "pasted-token"},
        {"no-line-feed", "no-line-feed"},
        {"first-line\n\n \r\n", "first-line"},
        {std::string(ServiceTokenCommand::longestLine, 'k'),
         std::string(ServiceTokenCommand::longestLine, 'k')},
    };
    for (const Case& c : cases) {
        const Ran ran = run(c.input);
        EXPECT_EQ(ran.code, ServiceTokenCommand::stored) << c.input << ran.err;
        EXPECT_EQ(serviceToken(), c.token);
        EXPECT_EQ(ran.out, Strings::ServiceToken::stored() + "\n");
        // Not a terminal: no prompt.
        EXPECT_EQ(ran.err, "");
        // Holds for the confirmation text itself, whatever its wording: it must not contain the
        // token.
        EXPECT_EQ(ran.out.find(c.token), std::string::npos);
    }
}

TEST_F(ServiceTokenCommandTest, ABlankOrMalformedLineOrASecondLineIsRefusedAndTheEarlierTokenStays) {
    struct Case {
        std::string name;
        std::string input;
        std::string said;
    };
    const std::string usage = "\n" + std::string(ServiceTokenCommand::usage);
    const std::string moreThanOne = Strings::ServiceToken::moreThanOneLine() + usage;
    const std::string malformed = Strings::ServiceToken::malformed() + usage;
    // A blank input gets its message alone; the other refusals add the usage on a new line. The
    // NUL case passes its length, 7, because a string built from the bare literal would stop at
    // "tok".
    const std::vector<Case> cases = {
        {"nothing", "", Strings::ServiceToken::blank()},
        {"spaces", "  \t \r\n", Strings::ServiceToken::blank()},
        {"two lines", "first-line\nsecond-line\n", moreThanOne},
        {"a second line without its line feed", "first-line\nsecond-line", moreThanOne},
        {"an empty line, then a token", "\nsecond-line\n", moreThanOne},
        {"a space inside", "half token\n", malformed},
        {"a control", "tok\x1b[2Jen\n", malformed},
        {"a NUL", std::string("tok\0en\n", 7), malformed},
        {"a carriage return inside", "tok\ren\n", malformed},
        {"not ASCII", "jet\xc3\xb3n\n", malformed},
        {"too long", std::string(ServiceTokenCommand::longestLine + 1, 'k') + "\n", malformed},
    };
    // The cases share one store, so a refused line that got stored would also fail the cases after
    // it.
    for (const Case& c : cases) {
        const Ran ran = run(c.input);
        EXPECT_EQ(ran.code, ServiceTokenCommand::notStored) << c.name;
        EXPECT_EQ(ran.err, c.said + "\n") << c.name;
        EXPECT_EQ(ran.out, "") << c.name;
        EXPECT_EQ(serviceToken(), "earlier-token") << c.name;
    }
}

// The input alone would be a valid token, so the unchanged store shows that an extra argument
// stops it from being kept as well. Comparing the whole of `err` shows that "from-argv" isn't
// echoed.
TEST_F(ServiceTokenCommandTest, ATokenOnTheCommandLineIsNeitherStoredNorRepeated) {
    const Ran ran = run("from-input\n", {"from-argv"});
    EXPECT_EQ(ran.code, ServiceTokenCommand::wrongUsage);
    EXPECT_EQ(ran.err, Strings::ServiceToken::fromInputOnly() + "\n");
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(serviceToken(), "earlier-token");
}

}  // namespace ServiceTokenCommandTests
}  // namespace quorvel
