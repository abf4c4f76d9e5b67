#pragma once
// What the page may ask of the host, decided without any window: which program it may start, and
// which writes may go to the server. The page may start only the server, without arguments. Each
// write must be exactly one request: the server reads its input line by line, so a write holding two
// lines, or part of one, would carry a request this check never saw. A request may name a file only
// when a dialog of this page returned that path: a save dialog's for a request that writes the file,
// an open dialog's for one that reads it, and each path only once.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel {

class HostPolicy {
  public:
    // The one program the page may start, as the page names it.
    static constexpr std::string_view serverName = "binaries/quorvel-server";

    // The dialog that returned a path.
    enum class Dialog { open, save };

    // Why the start is refused, or nothing when it is allowed.
    static std::optional<std::string> refuseStart(std::string_view program,
                                                  const std::vector<std::string>& args);

    // A path a dialog of this page returned; good for one request.
    void allowPath(std::string path, Dialog dialog) { paths_.emplace(dialog, std::move(path)); }

    // Forgets every path: the page that asked for them is gone.
    void forgetPaths() { paths_.clear(); }

    // Why this write may not reach the server, or nothing. A write passes when it is one JSON object
    // followed by one line feed, with no other line feed or carriage return, and when every file it
    // names came from the right kind of dialog; the paths of a write that passes are used up.
    std::optional<std::string> admit(std::string_view text);

    // The line the page gets in place of the server's answer to a write refused with `refusal`: the
    // refusal as the error, under the request's id when the write reads as a request with one.
    static std::string refusedAnswer(std::string_view text, const std::string& refusal);

  private:
    std::set<std::pair<Dialog, std::string>, std::less<>> paths_;
};

}  // namespace quorvel
