// The local-word step: one per own app, over the keywords of its store that need their local word.
#include <algorithm>

#include "QuorvelCore/LocalWords/LocalWords+Text.h"
#include "QuorvelCore/NextSteps/NextSteps.h"
#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"

namespace quorvel::NextSteps {

// Keeps the needs that belong to the app's store and list the app's id, then folds those sharing a
// concept and a text key into one word that gathers their countries and phrase ids. The result is
// a single step for the app, or nothing when the app has no id or no need matches.
std::optional<NextStep> localWords(const std::vector<LocalWordNeed>& needs, const TrackedApp& app) {
    if (!app.id)
        return std::nullopt;
    LocalWordsReading reading;
    std::vector<std::string> keys;  // the key of each word's text, by position
    std::vector<std::string> countries;
    int64_t count = 0;
    for (const LocalWordNeed& need : needs) {
        if (need.phrase.market.store != app.store ||
            std::find(need.mine.begin(), need.mine.end(), *app.id) == need.mine.end())
            continue;
        ++count;
        const std::string& country = need.phrase.market.country;
        countries.push_back(country);
        const std::string key = LocalWords::key(need.phrase.text);
        size_t index = 0;
        // Both the concept and the key must match, so the same text under two concepts stays two
        // words.
        while (index < reading.words.size() &&
               (reading.words[index].concept_ != need.concept_ || keys[index] != key))
            ++index;
        if (index == reading.words.size()) {
            reading.words.push_back(
                {need.phrase.text, need.concept_, need.from(), need.foreign, {country}, {need.id()}});
            keys.push_back(key);
            continue;
        }
        LocalWordsReading::Word& word = reading.words[index];
        if (std::find(word.countries.begin(), word.countries.end(), country) == word.countries.end())
            word.countries.push_back(country);
        word.phraseIDs.push_back(need.id());
        // A word opened by a need without a source takes the first one a later need offers.
        if (word.from.empty())
            word.from = need.from();
    }
    if (count == 0)
        return std::nullopt;
    NextStep step("local|" + std::to_string(*app.id), NextStep::Kind::localWords, app, std::nullopt,
                  ReadModels::sortedCountries(countries));
    // Counts needs, not merged words: one word needed in three countries gives -3.
    step.order = {-static_cast<double>(count)};
    step.localWords = std::move(reading);
    return step;
}

}  // namespace quorvel::NextSteps
