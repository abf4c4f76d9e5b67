#pragma once
// agent.log's bounds. The agent only ever appends to it, once a day or more for years: at a fixed size
// the log is moved aside once (agent.log.1, replacing the one before), so the disk holds at most two
// such files. And a notice the job offers again within one launch (the log alone never counts as
// delivered) is written once per launch.
#include <sys/types.h>

#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "QuorvelCore/Measurement/NotificationSink.h"

namespace quorvel::AgentLog {

// The size from which the log is moved aside at the next launch: 10 MiB, years of daily lines.
constexpr off_t movedAsideAt = 10 * 1024 * 1024;

// What open answers for a name that holds no file: a FIFO, a device or a socket is never opened, so a
// FIFO at the name (which would block the open for ever) never holds up the launch.
inline constexpr int notAFile = -1;

// The log opened for appending as OwnedFile::open opens it (never through a link, never another
// user's file, never blocking), after moving a regular file of at least `limit` bytes to `<log>.1`.
// Launches overlap: the file is moved only by the launch that holds its lock while the name still
// stands for it, so a log is moved once, whoever saw it first. A move that fails leaves the log where
// it was; when `<log>.1` is something other than a file (a folder), the log is not moved and a line
// says so. Answers notAFile for a name that holds no file; throws as OwnedFile::open does.
int open(const std::filesystem::path& log, off_t limit = movedAsideAt);

// LogSink's line, "[note] <title>: <body>", written once per sink: the same notice again writes
// nothing. Answers false, as a log never delivers. Safe from any thread.
class OnceSink final : public NotificationSink {
  public:
    bool post(const Note& note) override;

  private:
    std::mutex mutex_;
    std::set<std::pair<std::string, std::string>> written_;
};

}  // namespace quorvel::AgentLog
