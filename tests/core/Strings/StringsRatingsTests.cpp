// Ratings texts: the sign rules, the singular, and a spot check in both languages.
#include <gtest/gtest.h>

#include <cmath>

#include "QuorvelCore/Records/Listings/RatingChange.h"
#include "QuorvelCore/Strings/Ratings.h"
#include "support/TextCases.h"

namespace quorvel {
namespace StringsRatingsTests {

using textcases::expectBothLanguages;
using namespace Strings::Ratings;

// Builds the record that week and month print: the rating's difference and the number of decimals
// to show. changeOf(0.12, 2) reads "+0.12" and changeOf(0.0, 1) keeps its decimal as "0.0". The
// fixed day appears in none of the expected texts.
RatingChange changeOf(double rating, int64_t digits) {
    return RatingChange{rating, digits, std::nullopt, Day{2026, 3, 1}};
}

// The sign follows the value: plus above zero, minus below, none for zero or for a value that
// isn't a number. The singular ignores the sign, so -1 reads "-1 rating" just as 1 reads "+1
// rating", while 0 takes the plural in French too.
TEST(StringsRatings, SignsOfChanges) {
    expectBothLanguages({
        {"up this week", [] { return week(changeOf(0.12, 2)); }, "+0.12 this week", "+0,12 cette semaine"},
        {"down this week", [] { return week(changeOf(-0.1, 1)); }, "-0.1 this week", "-0,1 cette semaine"},
        {"zero in 28 days", [] { return month(changeOf(0.0, 1)); }, "0.0 in 28 days", "0,0 en 28 jours"},
        {"not a number", [] { return month(changeOf(std::nan(""), 1)); }, "nan in 28 days",
         "nan en 28 jours"},
        {"gained one", [] { return gained(1); }, "+1 rating in 28 days", "+1 note en 28 jours"},
        {"lost one", [] { return gained(-1); }, "-1 rating in 28 days", "-1 note en 28 jours"},
        {"gained none", [] { return gained(0); }, "0 ratings in 28 days", "0 notes en 28 jours"},
        {"gained three", [] { return gained(3); }, "+3 ratings in 28 days", "+3 notes en 28 jours"},
        {"gained many", [] { return gained(12345); }, "+12,345 ratings in 28 days",
         "+12\u202F345 notes en 28 jours"},
    });
}

// The flag of value picks the precision: 4.567 gives 4.57 when true and 4.6 when false. inCountry
// translates the country and the words around its arguments but inserts those as they are, so the
// French text still shows "4.6" and "1,234 ratings": the caller has to format them first.
TEST(StringsRatings, CountsAndValues) {
    expectBothLanguages({
        {"no rating", [] { return count(0); }, "0 ratings", "0 notes"},
        {"one rating", [] { return count(1); }, "1 rating", "1 note"},
        {"grouped", [] { return count(1234); }, "1,234 ratings", "1\u202F234 notes"},
        {"exact value", [] { return value(4.567, true); }, "4.57", "4,57"},
        {"rounded value", [] { return value(4.567, false); }, "4.6", "4,6"},
        {"in a country", [] { return inCountry("fr", "4.6", "1,234 ratings"); },
         "France: 4.6 from 1,234 ratings", "France : 4.6 sur 1,234 ratings"},
    });
}

// help turns a country code into that country's name in the current language; helpBefore is the
// same text without a country. Texts without arguments are passed as the function itself, the
// others through a lambda.
TEST(StringsRatings, SpotChecks) {
    expectBothLanguages({
        {"title", title, "Rating", "Note"},
        {"help", [] { return help("de"); },
         "The average of the stars people gave the app, and how many gave one, in the country where it has "
         "the most (Germany). Read once a day with its listing.",
         "La moyenne des étoiles données à l'app, et combien en ont donné, dans le pays où elle en a le plus "
         "(Allemagne). Relevée une fois par jour avec sa fiche."},
        {"helpBefore", helpBefore,
         "The average of the stars people gave the app, and how many gave one. Read once a day with its "
         "listing.",
         "La moyenne des étoiles données à l'app, et combien en ont donné. Relevée une fois par jour avec sa "
         "fiche."},
        {"noRating", noRating, "No rating yet on this store.", "Pas encore de note sur ce store."},
        {"readNext", readNext, "Read with the listing at the next measurement.",
         "Relevée avec la fiche à la prochaine mesure."},
        {"same", sameAsFourWeeksAgo, "same as 28 days ago", "comme il y a 28 jours"},
    });
}

}  // namespace StringsRatingsTests
}  // namespace quorvel
