/*
 * Records the failed day first and then decides, from one health mark, whether the desktop notice
 * still has to go out. The shorter overload only builds the default body and hands over to the
 * longer one, which does the work.
 */
#include "QuorvelCore/Measurement/FailureNotice.h"

#include <string>

#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Measurement/FailedDays.h"
#include "QuorvelCore/Measurement/HealthMarks.h"
#include "QuorvelCore/Measurement/NotificationSink.h"
#include "QuorvelCore/Records/Runtime/Brand.h"
#include "QuorvelCore/Strings/Health.h"

namespace quorvel {

void FailureNotice::post(std::string_view why, const Day& day, NotificationSink& sink) const {
    post(why, Strings::Health::failureNote(why), day, sink);
}

void FailureNotice::post(std::string_view why, std::string_view body, const Day& day,
                         NotificationSink& sink) const {
    // Telling the user must never turn a failure into a second one: nothing here escapes.
    try {
        // Noted before the check below, so a second failure on a day already notified still
        // replaces that day's reason although it returns early.
        FailedDays::note(day, why, *marks_);
        const std::string today = day.string();
        if (marks_->string(notifiedKey) == today)
            return;
        if (sink.post(Note{std::string(Brand::name), std::string(body)}))
            marks_->set(today, notifiedKey);
    } catch (const std::exception& error) {
        Log::line(std::string("failure notice: ") + error.what());
    }
}

}  // namespace quorvel
