#pragma once
// The desktop notice that measuring failed: the failed day is noted (FailedDays) every time, the
// notice is delivered at most once a day. "health.failureNotified" holds the day ("yyyy-MM-dd") of
// the last notice a sink delivered; a notice not delivered is tried again at the next failure.
#include <string_view>

#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

class HealthMarks;
class NotificationSink;

class FailureNotice {
  public:
    static constexpr std::string_view notifiedKey = "health.failureNotified";

    explicit FailureNotice(HealthMarks& marks) : marks_(&marks) {}

    // Notes the day as failed with the reason and posts a note titled with the product's name and the body
    // Strings::Health::failureNote(why). Never throws.
    void post(std::string_view why, const Day& day, NotificationSink& sink) const;
    // The same with a body of the caller's.
    void post(std::string_view why, std::string_view body, const Day& day, NotificationSink& sink) const;

  private:
    HealthMarks* marks_;
};

}  // namespace quorvel
