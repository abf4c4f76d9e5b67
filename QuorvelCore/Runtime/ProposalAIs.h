#pragma once
// The factory of the live AI client for a process's runtime: the maker's service over the runtime's
// transports and clock, the service token of the secret store, and every reported quota remembered
// in the runtime's database.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

class AIServiceClient;
class HTTPTransport;
class ProposalAI;
struct Runtime;

namespace ProposalAIs {

inline constexpr std::string_view source = "service";
// The live transport's time-outs, in seconds: the model may take minutes to write.
inline constexpr double requestTimeout = 600;
inline constexpr double resourceTimeout = 2400;

// The live client over a transport of the runtime's with the time-outs above and this computer's
// machine code. onWait is told each warm-up wait, on the calling task. Throws AINotConnected when the
// client could send nothing (no token stored, no machine code), so that a screen says so before it
// shows the ask as under way. Reads the secret store: a small file, as the machine code is.
std::shared_ptr<ProposalAI> live(const Runtime& runtime, std::function<void(double)> onWait);

// A client over the given transport; machine defaults to this computer's code (absent without a
// machine id). Throws AINotConnected as live does.
std::shared_ptr<AIServiceClient> service(const Runtime& runtime, std::shared_ptr<HTTPTransport> transport,
                                         std::optional<std::string> machine,
                                         std::function<void(double)> onWait);

}  // namespace ProposalAIs

}  // namespace quorvel
