#pragma once
// What the page may ask of the host, decided without any window: which program it may start, and
// which request lines may go to the server. The page may start only the server, without arguments,
// and may name a file in a request only when a dialog of its own window returned that path.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class HostPolicy {
public:
    // The one program the page may start, as the page names it.
    static constexpr std::string_view serverName = "binaries/quorvel-server";

    // Why the start is refused, or nothing when it is allowed.
    static std::optional<std::string> refuseStart(std::string_view program, const std::vector<std::string>& args);

    // A path a dialog of this window returned.
    void allowPath(std::string path) { paths_.insert(std::move(path)); }

    // Why this request line may not reach the server (it names a file no dialog returned), or
    // nothing. A line that does not read as a request names no file; the server answers it.
    std::optional<std::string> refuseRequest(std::string_view line) const;

private:
    std::set<std::string, std::less<>> paths_;
};

}  // namespace quorvel
