/*
 * Gathers brand candidates and ordinary words over all the apps before subtracting one set from
 * the other, so the order of the apps doesn't change the result.
 */
#include "QuorvelCore/NextSteps/NameBrands.h"

#include "QuorvelCore/Records/Common/TrackedApp.h"

namespace quorvel {

std::set<std::string> nameBrands(std::span<const NamedApp> apps, WordSplits& splits) {
    std::set<std::string> brands;
    std::set<std::string> ordinary;
    for (const NamedApp& app : apps) {
        TrackedApp unlabelled;
        unlabelled.name = app.name;
        const std::string cut = unlabelled.displayName();
        std::optional<std::string> brand;
        // An unchanged name had no separator to cut at, so a plain one-word name is no brand
        // candidate.
        if (cut != app.name) {
            const std::vector<std::string>& words = splits.words(cut);
            if (words.size() == 1)
                brand = words.front();
        }
        if (brand)
            brands.insert(*brand);
        // Without a brand the comparison holds for each word, so the whole name counts as
        // ordinary.
        for (const std::string& word : splits.words(app.name))
            if (word != brand)
                ordinary.insert(word);
        if (app.subtitle)
            for (const std::string& word : splits.words(*app.subtitle))
                ordinary.insert(word);
    }
    std::erase_if(brands, [&](const std::string& word) { return ordinary.contains(word); });
    return brands;
}

}  // namespace quorvel
