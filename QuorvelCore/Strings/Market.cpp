#include "QuorvelCore/Strings/Market.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Market {

std::string eyebrow(std::string_view country) {
    return pick(fmt::format("By Country · {}", country), fmt::format("Par pays · {}", country));
}

std::string keywords() {
    return pick("Keywords", "Mots-clés");
}

std::string detail(int64_t count) {
    if (count == 1)
        return pick("1 keyword · best rank first", "1 mot · meilleur rang d'abord");
    const std::string n = std::to_string(count);
    return pick(n + " keywords · best rank first", n + " mots · meilleur rang d'abord");
}

std::string keywordMeaning() {
    return pick("Keyword · Meaning", "Mot · sens");
}

std::string rank() {
    return pick("Rank", "Rang");
}

std::string sevenDays() {
    return pick("7 Days", "7 jours");
}

std::string competition() {
    return pick("Difficulty", "Difficulté");
}

std::string topFive() {
    return pick("Top 5", "Les 5 premiers");
}

std::string inName() {
    return pick("in the name", "dans le nom");
}

std::string inSubtitle() {
    return pick("in the subtitle", "dans le sous-titre");
}

std::string inShortDescription() {
    return pick("in the short description", "dans la description courte");
}

std::string nameAndSubtitle() {
    return pick("split between the name and the subtitle", "entre le nom et le sous-titre");
}

std::string nameAndShortDescription() {
    return pick("split between the name and the short description", "entre le nom et la description courte");
}

std::string partly(std::string_view missing) {
    return pick(fmt::format("partly: “{}” is missing", missing),
                fmt::format("en partie : il manque « {} »", missing));
}

std::string notInListing() {
    return pick("not in your listing", "pas dans ta fiche");
}

std::string notEnoughReviews() {
    return pick("Not enough known review counts in the top 10.", "Pas assez d'avis connus dans le top 10.");
}

std::string playShowsNoReviews() {
    return pick("Google Play doesn’t show review counts in its results.",
                "Google Play ne montre pas le nombre d'avis dans ses résultats.");
}

}  // namespace quorvel::Strings::Market
