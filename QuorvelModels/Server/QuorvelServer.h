#pragma once
// quorvel-server's life: start-up, the request loop over standard input, and the one writer of
// standard output.
//
// Standard output carries protocol lines only, written in order by a thread of its own; every other
// line the process writes goes to standard error through Log. When the page has gone (standard input
// ended, or a line could not be written), the work it asked for that is already under way, a database
// write above all, runs to its end for exitWait at most; then the process ends with status 0.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Base/MainTask.h"

namespace quorvel {

class AppModel;
class LineStream;
struct Runtime;
struct ServerTables;

namespace QuorvelServer {

// Writes the message as one compact line (slashes unescaped, keys as set, a line feed at the end) in
// one write. Answers false, writing nothing, when the message cannot be encoded (a number that is not
// finite).
bool send(const JSON& message);
// send() for a message that `write` puts straight into its line, without a value tree. Answers
// false, writing nothing, when `write` throws JSONError.
bool sendWritten(const std::function<void(JSONStream&)>& write);
// Writes a line already encoded as send() would write it (the line feed is added).
void sendLine(std::string line);

// Where lines go: standard output unless a test takes them. The function gets each whole line.
using Output = std::function<void(std::string_view line)>;
void useOutput(Output output);
void useStandardOutput();

// The request lines of standard input, read by a thread of their own from now on.
std::shared_ptr<LineStream> lines();

// Start-up and the request loop (see the program's entry): returns once standard input has ended
// and every line read before has been answered. The database is opened by `open` (the live one
// without it) off the main thread; the hello lines that come before it is open are answered at once,
// and every other line waits for it. The model is made, and begins its first refresh, as soon as the
// file is open, whether or not a line has come.
MainTask<void> run(MainQueue& main, std::shared_ptr<const ServerTables> tables,
                   std::shared_ptr<LineStream> input, std::function<Runtime()> open);
MainTask<void> run(MainQueue& main, std::shared_ptr<const ServerTables> tables,
                   std::shared_ptr<LineStream> input);

// The malloc arenas the program keeps (M_ARENA_MAX). Reads off the main queue run on the threads of
// a pool, the to-do report on threads of its own, and glibc would give threads arenas of their own
// (up to eight per core), each keeping what its reads freed; with few shared by all, a read reuses
// what the last one freed, and the server's peak stays near its largest reads, but the report's
// threads wait on each other's locks (two arenas: 480 ms against 285). Measured with the thresholds
// below, at a start on a power user's file of 100,000 trackings (the server's peak, three starts,
// quiet and beside a build on the same cores) and by the to-do report's time on one of 15,000
// (median of five): eight arenas 434-461 MB quiet, 455-470 MB loaded, and 272 ms against 277 ms for
// eight arenas with glibc's own thresholds before the start's reads held less (then 538-614 MB);
// six and four 394-410 MB, but four made the report a tenth slower (302-345 ms). Eight: the report
// no slower, the peak well under 500 MB; 387-408 MB since the start gives back what its reads freed
// (AppModel::refreshAtStart), quiet and loaded alike.
inline constexpr int mallocArenas = 8;
// Blocks from this size up are mapped apart and given back when freed (M_MMAP_THRESHOLD). Left to
// itself glibc raises its threshold to the largest block freed so far (32 MB at most), and the start's
// large lists, read and let go, then stay in the arenas: with eight arenas 486-495 MB at the same
// start; 1 MB 434-461 MB, 2 MB 435 MB, 4 MB 442 MB. Pages mapped anew cost the report a few percent,
// which the trim threshold below wins back. Through two and a half minutes of another program's
// commits on such a file the server peaked at 374 MB with 1 MB and at 366 MB with 256 KB (side by
// side, the trim threshold 4 MB), for the same processor.
inline constexpr size_t mmapThreshold = size_t{256} << 10;
// Free memory at the top of an arena kept for the next read rather than given back (M_TRIM_THRESHOLD):
// with the threshold above set, glibc gives back all past 128 KB, and each read faults it in anew.
// 32 MB took the report from 285-298 ms to 276-282 ms (the build before: 275-279 ms) for the same
// peak; 8 MB 280-290 ms. But each of the eight arenas may then keep 32 MB: through five minutes of
// another program's commits on such a file (the to-do report read again every two minutes) the server
// peaked at 424 MB with 32 MB and at 399 MB with 4 MB (side by side, 1 MB mapping threshold).
inline constexpr size_t trimThreshold = size_t{4} << 20;
// Sets all three, as the program's start does: before any thread is made.
void setUpMalloc();

// The refresh task: the model's refresh, then for good every 2 s a look for what moved (one data
// version and a few file stamps, read off the main thread; AppModel::refreshForChanges), which
// refreshes at once for a file outside the database whose content changed or a new day, and for
// another program's commits once AppModel::othersCommitsPause has passed since the last refresh
// began; every 30 s of looks the same with the background health check when nothing was due
// (AppModel::refreshOrCheckHealth). After a refresh the look gives back the memory it freed and
// waits three times as long as the refresh took (longestLookPause at most). Without `refreshFirst`
// it starts with the pause (the live server's launch has begun a refresh already: two at once would
// read everything twice while the page waits for its first view).
inline constexpr std::chrono::seconds refreshPause{30};
inline constexpr std::chrono::seconds lookPause{2};
inline constexpr std::chrono::seconds longestLookPause{10};
MainTask<void> refreshForever(std::shared_ptr<AppModel> model, bool refreshFirst = true);

// How long the end waits for the work under way and the lines not yet written.
inline constexpr std::chrono::seconds exitWait{4};

// The program: owner-only mask, SIGPIPE ignored so that a write to a gone page fails instead of
// killing the process, log lines to standard error, then run() over the tables on a main queue
// served by the calling thread. Once run() returns or the page has gone, serves the queue until no job is
// queued and no work is off the main thread (exitWait at most), then exits the process with status 0.
[[noreturn]] void main(ServerTables tables);

}  // namespace QuorvelServer

}  // namespace quorvel
