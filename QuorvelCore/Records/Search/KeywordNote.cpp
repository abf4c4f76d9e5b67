/*
 * Tells a note with text from one of white space alone.
 */
#include "QuorvelCore/Records/Search/KeywordNote.h"

#include "QuorvelCore/Base/TextFolding.h"

namespace quorvel {

bool KeywordNote::hasNote() const {
    return !trimmingWhitespace(note).empty();
}

}  // namespace quorvel
