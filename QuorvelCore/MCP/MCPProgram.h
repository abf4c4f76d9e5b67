#pragma once
// The whole main program of keldra-mcp: refuses to start before the window has made the database,
// opens the runtime with a 15-second busy wait, builds one MCPServer with live store access and a budget
// of 50 additions, and answers standard input line by line until it ends.
//
// Standard output carries only the answers, one line each, written whole before the next line is
// read; every log line and the two start-up failures go to standard error. Exit code 0 at the end of
// input, 1 when the database does not exist or the runtime cannot be opened.
#include <cstdint>

namespace quorvel {

class MCPServer;

namespace MCPProgram {

inline constexpr double busyTimeout = 15;
inline constexpr int64_t writeBudget = 50;

int main();

// Hands each line of `input` that is not blank (spaces and tabs only) to the server, exactly as read,
// and writes each answer and a line feed to `output` in one write; returns when the input ends.
void serve(const MCPServer& server, int input, int output);

}  // namespace MCPProgram

}  // namespace quorvel
