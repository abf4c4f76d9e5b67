#pragma once
// The user's choices of what reaches them: a master switch for notices and the topics switched off.
// The one persistent copy is the health mark "alerts.choices", read afresh wherever a delivery is
// decided; nothing is cached between reads.
#include <functional>
#include <memory>
#include <set>
#include <string_view>

#include "QuorvelCore/Measurement/NotificationSink.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Records/Alerts/AlertTopic.h"

namespace quorvel {

class HealthMarks;

struct AlertChoices {
    bool notifications = true;   // notices on; only NotificationSwitch reads it
    std::set<AlertTopic> off{};  // the topics switched off

    static constexpr std::string_view key = "alerts.choices";

    // The stored choices, or the defaults (notices on, no topic off) when the mark is missing, is not
    // JSON or has a member of the wrong type. Names that are no topic are skipped. Never throws.
    static AlertChoices read(const HealthMarks& marks);
    // Writes {"notifications":...,"off":[...]} with sorted keys and the topic names in code-point
    // order. A failed write is lost, as every health mark write is.
    void save(HealthMarks& marks) const;

    // True unless the topic is off.
    bool sends(AlertTopic topic) const;
    // True for a kind without a topic; otherwise whether its topic is sent.
    bool sends(AlertKind kind) const;
    // On removes the topic from `off`, off inserts it.
    void set(AlertTopic topic, bool on);

    bool operator==(const AlertChoices&) const = default;
};

// Passes notices on to `shown` only while the user has notices on. With notices off it answers true,
// as for a delivered notice, so the alerts behind it are not offered again. The choices are asked for
// at every post, so a change saved meanwhile counts from the next notice. Topics are the caller's
// business.
class NotificationSwitch final : public NotificationSink {
  public:
    using Choices = std::function<AlertChoices()>;

    NotificationSwitch(std::shared_ptr<NotificationSink> shown, Choices choices);

    bool post(const Note& note) override;

  private:
    std::shared_ptr<NotificationSink> shown_;
    Choices choices_;
};

}  // namespace quorvel
