/*
 * Passes each notice to the log and reports it as undelivered.
 */
#include "QuorvelCore/Measurement/NotificationSink.h"

#include "QuorvelCore/Base/Log.h"

namespace quorvel {

bool LogSink::post(const Note& note) {
    Log::line("[note] " + note.title + ": " + note.body);
    return false;
}

}  // namespace quorvel
