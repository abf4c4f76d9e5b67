#pragma once
// The exported tables list a day's phrases by country code, then phrase text: each phrase gets its
// place in that order once, so the rows of a day sort by a number.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace quorvel {

// Sets `place` of every phrase of the map (values with `country` and `text`); phrases of equal
// country and text share one place.
template <typename Phrases, typename Phrase = typename Phrases::mapped_type>
void placeByCountryThenText(Phrases& phrases, uint32_t Phrase::*place) {
    std::vector<Phrase*> sorted;
    sorted.reserve(phrases.size());
    for (auto& [id, phrase] : phrases)
        sorted.push_back(&phrase);
    const auto before = [](const Phrase* a, const Phrase* b) {
        if (const int order = a->country.compare(b->country); order != 0)
            return order < 0;
        return a->text < b->text;
    };
    std::sort(sorted.begin(), sorted.end(), before);
    uint32_t next = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (i > 0 && before(sorted[i - 1], sorted[i]))
            ++next;
        sorted[i]->*place = next;
    }
}

}  // namespace quorvel
