// The log sink: one "[note] " line per notice on the chosen log stream, and never a delivery.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Measurement/NotificationSink.h"
#include "support/CapturedStream.h"

using namespace quorvel;

namespace {

// The line holds the whole output, with its line break. An empty title or body leaves the
// separators in place.
struct LoggedCase {
    Note note;
    std::string line;
};

}  // namespace

TEST(LogSink, WritesOneNoteLineOnTheAgentsStreamAndAnswersFalse) {
    const std::vector<LoggedCase> cases = {
        {{"Keldra", "Searches are blocked."}, "[note] Keldra: Searches are blocked.\n"},
        {{"My App · App Store", ""}, "[note] My App · App Store: \n"},
        {{"", ""}, "[note] : \n"},
    };
    for (const LoggedCase& c : cases) {
        // Both streams are captured, so the test sees the line on one and nothing on the other.
        CapturedStream out(STDOUT_FILENO);
        CapturedStream err(STDERR_FILENO);
        Log::useStream(Log::Stream::standardOutput);
        LogSink sink;
        const bool delivered = sink.post(c.note);
        // The stream is a setting of the whole process; it is put back before the checks so that
        // later tests log to standard error.
        Log::useStream(Log::Stream::standardError);
        EXPECT_FALSE(delivered) << c.line;
        EXPECT_EQ(out.text(), c.line);
        EXPECT_EQ(err.text(), "");
    }
}

// Either field alone makes two notes unequal.
TEST(Note, EqualWhenTitleAndBodyAre) {
    EXPECT_EQ((Note{"a", "b"}), (Note{"a", "b"}));
    EXPECT_NE((Note{"a", "b"}), (Note{"a", "c"}));
    EXPECT_NE((Note{"a", "b"}), (Note{"x", "b"}));
}
