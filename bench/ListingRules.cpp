// The rule checks of one proposed listing at the longest lengths the stores allow, against the
// least any check of it must do: counting the characters of each field. The proposer runs the
// checks on every answer, the proposer screens on every edit of the draft editor: a millisecond each.
#include <cstdio>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Listings/ListingRules.h"
#include "Ratios.h"

using namespace quorvel;

namespace {

volatile size_t sink = 0;

// Words of five letters with accents and one capital, joined as the field wants them.
std::string filled(size_t length, char separator) {
    static const std::vector<std::string> words = {"Photo",   "édite", "cadre",  "ombre",  "lumière",
                                                   "filtre",  "Album", "selfie", "visage", "beauté",
                                                   "couleur", "effet", "flou",   "nuit"};
    std::string text;
    for (size_t i = 0; Graphemes::count(text) < static_cast<int64_t>(length); ++i) {
        if (!text.empty())
            text += separator;
        text += words[i % words.size()] + std::to_string(i);
    }
    while (Graphemes::count(text) > static_cast<int64_t>(length))
        text.pop_back();
    return text;
}

struct Listing {
    const char* label;
    ListingText text;
};

}  // namespace

int main() {
    std::vector<std::string> competitors, tracked;
    for (int i = 0; i < 10; ++i)
        competitors.push_back("Rival App " + std::to_string(i) + ": Photo Editor");
    for (int i = 0; i < 50; ++i)
        tracked.push_back("mot suivi " + std::to_string(i));
    const std::vector<std::string> keep = {"cadre2", "ombre3", "album10"};
    const std::string live = filled(100, ',');

    const std::vector<Listing> listings = {
        {"App Store: name 30, subtitle 30, keywords 100",
         ListingText{Store::appStore,
                     {{ListingSlot::name, "Snap " + filled(25, ' ')},
                      {ListingSlot::subtitle, filled(30, ' ')},
                      {ListingSlot::keywords, filled(100, ',')}}}},
        {"Google Play: title 30, short description 80",
         ListingText{Store::googlePlay,
                     {{ListingSlot::title, "Snap " + filled(25, ' ')},
                      {ListingSlot::shortDescription, filled(80, ' ')}}}},
    };
    std::printf("median of 300 interleaved rounds; baseline = counting the characters of every field\n");
    bool within = true;
    for (const Listing& listing : listings) {
        const auto ours = [&] {
            sink = sink +
                   ListingRules::check(listing.text, std::string("Snap"), competitors, tracked, keep, live)
                       .size() +
                   ListingRules::fill(listing.text).size();
        };
        const auto baseline = [&] {
            int64_t characters = 0;
            for (const auto& [slot, value] : listing.text.values)
                characters += Graphemes::count(value);
            sink = sink + static_cast<size_t>(characters);
        };
        const benchratios::Ratio ratio = benchratios::interleaved(ours, baseline, 300);
        const bool ok = ratio.oursMicros <= 1000;
        within = within && ok;
        std::printf("%-48s checks %7.1f us (%s 1 ms) | checks/count %6.1fx (count %.1f us)\n", listing.label,
                    ratio.oursMicros, ok ? "within" : "OVER", ratio.ratio, ratio.baselineMicros);
    }
    return within ? 0 : 1;
}
