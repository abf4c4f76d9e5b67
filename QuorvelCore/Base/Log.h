#pragma once
// The process's one log stream.
//
// Every line the core logs goes through here, so that a program decides once where its lines go: the
// agent sends them to standard output (its log file), the server and the MCP program keep standard output
// for their protocols and log to standard error. The core never writes to standard output in any other
// way.
#include <string_view>

namespace quorvel::Log {

enum class Stream { standardOutput, standardError };

// Chooses the stream of every later line. Standard error until a program says otherwise.
void useStream(Stream stream);

// While on, every line ends with " [<process id>]", so the lines of programs sharing one log file can
// be told apart (the agent's launches share agent.log). Off until a program turns it on.
void tagWithProcessID(bool on);

// Writes text and a newline with one write(2), so lines from several threads or processes sharing the
// stream never interleave. A line feed or carriage return inside the text is written as "\n" or "\r",
// so a text from outside cannot start a line of its own. Safe from any thread; never throws, and
// leaves errno as it found it. A line that cannot be written is dropped.
void line(std::string_view text);

}  // namespace quorvel::Log
