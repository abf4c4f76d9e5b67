/*
 * Turns rating figures into short texts: decimal and grouped write the numbers, pick chooses the
 * words around them. Changes over a week or a month share one path, through change() and
 * withSign(), so their sign and precision stay alike.
 */
#include "QuorvelCore/Strings/Ratings.h"

#include "QuorvelCore/Records/Listings/RatingChange.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Ratings {

namespace {

// A negative figure brings its own minus sign; zero and a value that is not a number get none.
std::string withSign(double value, int digits) {
    return (value > 0 ? "+" : "") + decimal(value, digits);
}

// The number of decimals travels with the change itself, so week() and month() have no precision
// of their own.
std::string change(const RatingChange& change) {
    return withSign(change.rating, static_cast<int>(change.digits));
}

}  // namespace

std::string title() {
    return pick("Rating", "Note");
}

std::string help(std::string_view country) {
    const std::string name = countryName(country);
    return pick(
        "The average of the stars people gave the app, and how many gave one, in the country where "
        "it has the most (" +
            name + "). Read once a day with its listing.",
        "La moyenne des étoiles données à l'app, et combien en ont donné, dans le pays où elle en a le "
        "plus (" +
            name + "). Relevée une fois par jour avec sa fiche.");
}

// The same explanation as help(), for when no country can be named.
std::string helpBefore() {
    return pick(
        "The average of the stars people gave the app, and how many gave one. Read once a day with "
        "its listing.",
        "La moyenne des étoiles données à l'app, et combien en ont donné. Relevée une fois par jour avec "
        "sa fiche.");
}

std::string noRating() {
    return pick("No rating yet on this store.", "Pas encore de note sur ce store.");
}

std::string readNext() {
    return pick("Read with the listing at the next measurement.",
                "Relevée avec la fiche à la prochaine mesure.");
}

// An exact rating keeps two decimals, any other only one.
std::string value(double rating, bool exact) {
    return decimal(rating, exact ? 2 : 1);
}

std::string week(const RatingChange& c) {
    return change(c) + pick(" this week", " cette semaine");
}

std::string month(const RatingChange& c) {
    return change(c) + pick(" in 28 days", " en 28 jours");
}

std::string sameAsFourWeeksAgo() {
    return pick("same as 28 days ago", "comme il y a 28 jours");
}

std::string count(int64_t n) {
    const std::string figure = grouped(n);
    if (n == 1)
        return figure + pick(" rating", " note");
    return figure + pick(" ratings", " notes");
}

// The plus is added here, while a minus comes with the number. Both 1 and -1 take the singular; 0
// has no sign and takes the plural.
std::string gained(int64_t n) {
    const std::string figure = (n > 0 ? "+" : "") + grouped(n);
    if (n == 1 || n == -1)
        return figure + pick(" rating in 28 days", " note en 28 jours");
    return figure + pick(" ratings in 28 days", " notes en 28 jours");
}

// Expects finished texts, such as those of value() and count(): "4.6" and "120 ratings" give the
// country's name, then ": 4.6 from 120 ratings". Inside, the parameter `count` hides the function
// of that name.
std::string inCountry(std::string_view country, const std::string& rating, const std::string& count) {
    const std::string name = countryName(country);
    return pick(name + ": " + rating + " from " + count, name + " : " + rating + " sur " + count);
}

}  // namespace quorvel::Strings::Ratings
