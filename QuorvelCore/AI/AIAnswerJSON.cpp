/*
 * Parses an AI answer and turns both failures, broken JSON and a non-object value, into the same
 * unreadable error.
 */
#include "QuorvelCore/AI/AIAnswerJSON.h"

#include "QuorvelCore/AI/AIError.h"
#include "QuorvelCore/Strings/AI.h"

namespace quorvel {

JSON aiAnswerObject(std::string_view text) {
    JSON json;
    try {
        json = parseJSON(text);
    } catch (const JSONError&) {
        throw AIError::unreadable(Strings::AI::notJSON());
    }
    // A list such as [1] parses, yet ends here.
    if (!json.is_object())
        throw AIError::unreadable(Strings::AI::notJSON());
    return json;
}

}  // namespace quorvel
