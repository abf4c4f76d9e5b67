#pragma once
// A searched phrase of a niche-finder run and the first results it gave, as far as telling whether
// the phrase is itself an app's name needs them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

// One of the first results of a searched phrase.
struct NicheFinderTopApp {
    std::string id{};  // the App Store app id
    std::string name{};
    std::optional<std::string> icon{};  // icon image address
    std::optional<double> rating{};     // average user rating
    std::optional<int64_t> ratings{};   // number of ratings

    bool operator==(const NicheFinderTopApp&) const = default;
};

struct NicheFinderPhrase {
    std::string term{};
    std::vector<NicheFinderTopApp> top{};  // the first results, in rank order

    // The term looks like a store title (AppTitle::looksLikeATitle), or is the name of one of the
    // top apps (AppTitle::isName over their names, in order).
    bool isAppName() const;

    bool operator==(const NicheFinderPhrase&) const = default;
};

}  // namespace quorvel
