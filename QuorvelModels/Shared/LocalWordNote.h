#pragma once
// What the keyword page says about a keyword's local word: tracked as written where people search in
// other languages, written in letters they don't type, or the local word that replaced another one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Records/LocalWords/LocalWordRecord.h"

namespace quorvel {

class QuorvelDatabase;

namespace LocalWordNote {

struct Line {
    enum class Kind { copied, foreign, replaced };
    Kind kind = Kind::copied;
    std::vector<std::string> languages{};  // copied and foreign: the codes people search in there
    LocalWordReplaced replaced{};          // replaced only

    static Line copied(std::vector<std::string> languages) {
        return {Kind::copied, std::move(languages), {}};
    }
    static Line foreign(std::vector<std::string> languages) {
        return {Kind::foreign, std::move(languages), {}};
    }
    static Line replacedBy(LocalWordReplaced was) { return {Kind::replaced, {}, std::move(was)}; }

    bool operator==(const Line&) const = default;
};

// The phrase's line: replaced when it took the place of another phrase (even when it also needs a
// local word), else copied or foreign when it needs one, else nothing. Reads what the phrase's own
// need stands on; callers keep the answer. A failed read of the replaced phrase counts as none; a
// failed read of the needs answers nothing. Runs on the caller's thread; never throws.
std::optional<Line> line(const QuorvelDatabase& db, int64_t phraseID) noexcept;

}  // namespace LocalWordNote

}  // namespace quorvel
