#pragma once
// "quorvel-agent set-service-token": keeps the token of the maker's services (the agent's proposals,
// the alert e-mails and the measurement backup share it) in the secret store. The token comes as one
// line on standard input, never on the command line, where other users' process lists would show it;
// on a terminal it is not echoed. It reaches neither the terminal nor a log.
//
// Exit codes: 0 stored; 1 nothing stored (a blank or malformed line, input of more than one line, or
// the store refused); 64 an argument after the command. A refused line leaves the token that was
// stored before; a malformed line or more than one is refused with the command's usage.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::ServiceTokenCommand {

inline constexpr std::string_view name = "set-service-token";
inline constexpr std::string_view usage =
    "usage: quorvel-agent set-service-token, with the token as the one line of standard input";
enum ExitCode { stored = 0, notStored = 1, wrongUsage = 64 };

// The longest line read; a longer one is no token.
inline constexpr size_t longestLine = 8192;

// The token of a line: without the white space around it; nothing when it is blank, holds any byte
// other than a visible ASCII character, or is longer than longestLine.
std::optional<std::string> tokenOf(std::string_view line);

// Runs the command for the arguments after its name, reading from `input` (a descriptor) and writing
// what the user reads to `out` (the outcome) and `err` (the prompt and the refusals).
int run(const std::vector<std::string>& arguments, int input, std::FILE* out, std::FILE* err);

}  // namespace quorvel::ServiceTokenCommand
