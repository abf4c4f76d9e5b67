#pragma once
// The desktop shell's own texts: why it refused a call of the page, and why it could not run.
#include <string>
#include <string_view>

namespace quorvel::Strings::Shell {

// The page asked to start a program other than the server.
std::string refusedProgram(std::string_view program);
// The page passed arguments to the server's start.
std::string refusedArguments();
// The server could not be started; `reason` is the system's text.
std::string startFailed(std::string_view reason);
// A request wrote to a file that no save dialog of this page returned.
std::string refusedPath();
// A request read a file that no open dialog of this page returned.
std::string refusedReadPath();
// A write of the page was not exactly one request and one line feed.
std::string refusedWrite();
// The page asked for a host service the shell does not grant.
std::string refusedService(std::string_view service);
// The page wrote to, or ended, a child it did not start.
std::string unknownChild();
// The last line the program prints when it cannot run at all.
std::string runFailed(std::string_view reason);

}  // namespace quorvel::Strings::Shell

namespace quorvel::Strings::Shell {

// The titles of the file dialogs the page opens.
std::string saveTitle();
std::string openTitle();

}  // namespace quorvel::Strings::Shell
