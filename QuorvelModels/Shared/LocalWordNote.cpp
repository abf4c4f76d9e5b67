/*
 * Picks the one line to show about a phrase's local word from two database reads, made in order of
 * precedence. A replacement found by the first read ends the search; otherwise the phrase's need
 * decides between foreign, copied and nothing. Each read has its own try block, so a failure of
 * the first still lets the second run.
 */
#include "QuorvelModels/Shared/LocalWordNote.h"

#include <algorithm>
#include <exception>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Database/LocalWordStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/LocalWords/LocalWords+Needs.h"
#include "QuorvelCore/LocalWords/LocalWords+Text.h"

namespace quorvel::LocalWordNote {

std::optional<Line> line(const QuorvelDatabase& db, int64_t phraseID) noexcept {
    try {
        if (std::optional<LocalWordReplaced> replaced = LocalWordStore::localWordReplaced(db, phraseID))
            return Line::replacedBy(std::move(*replaced));
    } catch (const Error&) {
        // The note is a hint: a read that fails here says nothing was replaced.
    } catch (const std::exception&) {
        // No return here: control goes on to the needs below.
        logUnexpected("local-word note, replaced phrase");
    }
    try {
        const std::optional<LocalWordNeed> need = LocalWords::need(db, phraseID);
        if (!need)
            return std::nullopt;
        std::vector<std::string> languages = LocalWords::searchLanguages(need->phrase.market);
        return need->foreign ? Line::foreign(std::move(languages)) : Line::copied(std::move(languages));
    } catch (const Error&) {
        return std::nullopt;
    } catch (const std::exception&) {
        logUnexpected("local-word note, needs");
        return std::nullopt;
    }
}

}  // namespace quorvel::LocalWordNote
