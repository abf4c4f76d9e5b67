#pragma once
// What the keyword page says about a keyword's local word: tracked as written where people search in
// other languages, written in letters they don't type, or the local word that replaced another one.
#include <string>
#include <vector>

#include "QuorvelCore/Records/Day.h"

namespace quorvel {

// The keyword a tracking swapped out, and the day of the swap.
struct LocalWordReplaced {
    std::string was{};
    Day until{};
    bool operator==(const LocalWordReplaced&) const = default;
};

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

}  // namespace LocalWordNote

}  // namespace quorvel
