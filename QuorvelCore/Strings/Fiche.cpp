/*
 * Supplies the bilingual labels and notes of the listing sheet, each chosen by pick() from a
 * finished English and French text.
 */
#include "QuorvelCore/Strings/Fiche.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Fiche {

std::string title() {
    return pick("Your Listing in This Country", "Ta fiche dans ce pays");
}

std::string readOn(std::string_view day) {
    return pick(fmt::format("read on {}", day), fmt::format("lue le {}", day));
}

// States only the limit, not the actual length: 30 gives "Longer than the 30 characters allowed."
std::string over(int64_t limit) {
    return pick(fmt::format("Longer than the {} characters allowed.", limit),
                fmt::format("Plus long que les {} caractères permis.", limit));
}

std::string missing() {
    return pick("Missing", "Absents");
}

// Explains the list headed by missing(), so the two texts must change together.
std::string missingHelp() {
    return pick("Keywords tracked in this country that appear neither in the name nor in the second line.",
                "Mots suivis dans ce pays qui n'apparaissent ni dans le nom ni dans la deuxième ligne.");
}

}  // namespace quorvel::Strings::Fiche
