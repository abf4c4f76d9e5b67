// The words of the local-word step: its title and one evidence line per keyword.
#include "QuorvelCore/NextSteps/NextStep.h"
#include "QuorvelCore/Strings/LocalWords.h"
#include "QuorvelCore/Strings/Onboarding.h"
#include "QuorvelCore/Strings/Quoted.h"

namespace quorvel {

// A step without a reading counts as one with no words and falls back to the legend.
std::string NextStep::localWordsTitle() const {
    std::vector<std::string> quoted;
    if (localWords)
        for (const LocalWordsReading::Word& word : localWords->words)
            quoted.push_back(Strings::quoted(word.text));
    switch (quoted.size()) {
        case 0:
            return Strings::LocalWords::legend();
        case 1:
            // The step's own countries, not those of the word, choose between the two wordings.
            return countries.size() == 1 ? Strings::LocalWords::useWord(quoted[0])
                                         : Strings::LocalWords::useWords(quoted[0]);
        case 2:
            return Strings::LocalWords::useTwo(quoted[0], quoted[1]);
        default:
            // Names the first word and counts the others: four words give the first and 3.
            return Strings::LocalWords::useMany(quoted[0], static_cast<int64_t>(quoted.size()) - 1);
    }
}

std::vector<StepLine> NextStep::localWordsEvidence() const {
    std::vector<StepLine> lines;
    if (!localWords)
        return lines;
    // A foreign word gets its own line even when languages are recorded for it. Otherwise only the
    // first language of `from` is named, and an empty `from` gives the line without a language.
    for (const LocalWordsReading::Word& word : localWords->words) {
        const std::string keyword = Strings::quoted(word.text);
        std::string text;
        if (word.foreign)
            text = Strings::LocalWords::foreignLine(keyword);
        else if (!word.from.empty())
            text = Strings::LocalWords::copiedLine(keyword,
                                                   Strings::Onboarding::languageName(word.from.front()));
        else
            text = Strings::LocalWords::copiedSomewhere(keyword);
        // The line carries the countries of its word, which can be fewer than the step's.
        lines.emplace_back(word.countries, std::nullopt, std::move(text));
    }
    return lines;
}

}  // namespace quorvel
