/*
 * Counts the moves by the sign of their delta and joins ready-made phrases from Strings into one
 * text. The branches run in order of precedence: no run today, then movement, then a quiet day.
 */
#include "QuorvelCore/ReadModels/Headline.h"

#include <cstdint>

#include "QuorvelCore/Strings/Headline.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Headline {

namespace {

// The company named in a correction: Apple for each of its three stores.
std::string maker(Store store) {
    return store == Store::googlePlay ? "Google Play" : "Apple";
}

}  // namespace

std::string sentence(const std::vector<Move>& moves, const std::vector<Correction>& corrections,
                     SealState seal, bool firstDay, Store store) {
    // Returns before anything else is looked at, so moves and corrections passed along with this
    // state are left out.
    if (seal == SealState::noRunToday)
        return Strings::Headline::noMeasureYet();

    int64_t up = 0;
    int64_t down = 0;
    // A delta of zero counts on neither side: deltas 3, -1 and 0 give up 1 and down 1.
    for (const Move& move : moves) {
        if (move.delta() > 0)
            ++up;
        else if (move.delta() < 0)
            ++down;
    }

    std::string text;
    if (up > 0) {
        text = Strings::upperFirst(Strings::Headline::rising(up));
        if (down > 0)
            text += ", " + Strings::Headline::falling(down, true);
        text += ".";
    } else if (down > 0) {
        text = Strings::upperFirst(Strings::Headline::falling(down, false)) + ".";
    } else {
        // The first day matters only when nothing rose or fell.
        text = firstDay ? Strings::Headline::firstDay() : Strings::Headline::nothingMoved();
    }

    if (!corrections.empty()) {
        const Correction& first = corrections.front();
        text += " " + Strings::Headline::corrects(maker(store), first.typed, first.corrected, first.ongoing);
    }
    return text;
}

}  // namespace quorvel::Headline
