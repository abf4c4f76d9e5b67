// The daily summary's pieces, in both languages, byte for byte.
#include <gtest/gtest.h>

#include "QuorvelCore/Strings/Summary.h"
#include "support/TextCases.h"

namespace quorvel {
namespace StringsSummaryTests {

// The blank belongs to the colon that the function writes itself. A colon inside an argument is
// left alone: the French “app” row keeps “lux (France): 3rd” just as it was passed in.
TEST(StringsSummaryTexts, ABlankBeforeTheColonInFrenchOnly) {
    // Ranks and changes arrive as finished text, so “3rd” and the U+2212 minus sign appear
    // unchanged in both languages.
    textcases::expectBothLanguages({
        {"app",
         [] { return Strings::Summary::app("Lumen", "App Store", "lux (France): 3rd, +2 in 7 days."); },
         "Lumen (App Store): lux (France): 3rd, +2 in 7 days.",
         "Lumen (App Store) : lux (France): 3rd, +2 in 7 days."},
        {"move", [] { return Strings::Summary::move("lux", "France", "3rd", "\u22122"); },
         "lux (France): 3rd, \u22122 in 7 days.", "lux (France) : 3rd, \u22122 en 7 jours."},
        {"overtook", [] { return Strings::Summary::overtook("Photon", "lux", "France"); },
         "Photon overtook you on \u201clux\u201d (France).",
         "Photon t'a d\u00e9pass\u00e9 sur \u00ab lux \u00bb (France)."},
    });
}

}  // namespace StringsSummaryTests
}  // namespace quorvel
