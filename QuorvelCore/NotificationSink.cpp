/*
 * Writes the note's title and body to the log and returns false.
 */
#include "QuorvelCore/NotificationSink.h"

#include "QuorvelCore/Log.h"

namespace quorvel {

bool LogSink::post(const Note& note) {
    Log::line("[note] " + note.title + ": " + note.body);
    return false;
}

}  // namespace quorvel
