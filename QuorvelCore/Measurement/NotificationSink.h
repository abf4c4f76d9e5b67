#pragma once
// Notices and where they go. Everything that tells the user about alerts and failures without an
// e-mail is a Note posted to a NotificationSink, so the core runs the same in every program and each
// program chooses the sinks.
#include <string>
#include <string_view>

namespace quorvel {

// One notice: a short heading (an app's name, or "Keldra") and the message.
struct Note {
    // The heading of notices that belong to no single app: the product's name, in every language.
    static constexpr std::string_view productTitle = "Keldra";

    std::string title{};
    std::string body{};

    bool operator==(const Note&) const = default;
};

class NotificationSink {
  public:
    virtual ~NotificationSink() = default;

    // True when the notice reached a place where the user will see it, false when it did not. Never
    // throws: a sink that cannot deliver answers false. Alerts are marked delivered only after a true
    // answer, so a false one has the notice offered again at the next delivery. May block, and may be
    // called from several threads at once.
    virtual bool post(const Note& note) = 0;
};

// Writes the notice as one log line, "[note] <title>: <body>", and answers false: a log alone never
// counts a notice as delivered. Keeps no state.
class LogSink final : public NotificationSink {
  public:
    bool post(const Note& note) override;
};

}  // namespace quorvel
