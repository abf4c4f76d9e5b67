// The French texts of the facts pack: the AI prompt is French whatever the interface language.
#include <string>
#include <variant>

#include "QuorvelCore/Listings/FactsBuilder.h"
#include "QuorvelCore/Strings/Competition.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::FactsBuilder {

namespace {

// The French ordinal as a bare suffix: 12 gives "12e".
std::string ranked(int64_t rank) {
    return std::to_string(rank) + "e";
}

// Joins several lambdas into one callable, so that std::visit picks the overload by the type the
// variant holds. A type that no lambda accepts stops the build.
template <class... Cases>
struct Visit : Cases... {
    using Cases::operator()...;
};
// Lets Visit{...} work out its parameters from the lambdas, whose types have no name to write.
template <class... Cases>
Visit(Cases...) -> Visit<Cases...>;

}  // namespace

std::string status(const std::optional<ObservationStatus>& status) {
    if (!status)
        return "pas encore mesuré";
    using S = ObservationStatus;
    // A rank of 12 with samples from 10 to 14 reads "12e (de 10 à 14 selon la mesure)"; with min
    // and max equal, or one of them absent, just "12e". std::visit needs the same return type from
    // every case, so the fixed texts are wrapped in std::string.
    return std::visit(
        Visit{
            [](const S::Measured& m) {
                // The range the day's samples spanned, when they did not all agree.
                if (m.min && m.max && *m.min != *m.max)
                    return ranked(m.rank) + " (de " + std::to_string(*m.min) + " à " +
                           std::to_string(*m.max) + " selon la mesure)";
                return ranked(m.rank);
            },
            [](const S::NotRanked& n) { return "absente des " + std::to_string(n.cap) + " premiers"; },
            [](const S::Corrected& c) {
                // The rank, when there is one, is the app's place under the corrected spelling,
                // not under the phrase that was asked.
                return "Apple cherche « " + c.to + " » à la place" +
                       (c.rank ? ", l'app y est " + ranked(*c.rank) : "");
            },
            [](const S::Suspect& s) { return "mesure douteuse (" + s.reason + ")"; },
            [](const S::Failed&) { return std::string("pas de mesure ce jour-là (échec)"); },
            [](const S::Skipped&) { return std::string("pas mesuré ce jour-là"); },
        },
        status->value());
}

std::string place(const FichePlace& place, Store store) {
    // The second line goes by another name in each store, and both the second and the both case
    // use it.
    const std::string second = store == Store::googlePlay ? "description courte" : "sous-titre";
    switch (place.kind) {
        case FichePlace::Kind::name:
            return "nom";
        case FichePlace::Kind::second:
            return second;
        case FichePlace::Kind::both:
            return "nom et " + second;
        case FichePlace::Kind::partly: {
            std::string missing;
            // The separator goes in front of every word but the first: "photo" and "pdf" missing
            // give "en partie (manque : photo, pdf)".
            for (const std::string& word : place.missing)
                missing += (missing.empty() ? "" : ", ") + word;
            return "en partie (manque : " + missing + ")";
        }
        // Leaves the switch for the shared return below, which also covers a kind outside the
        // enumerators.
        case FichePlace::Kind::absent:
            break;
    }
    return "absent";
}

// The difficulty and the figure in brackets both come from medianReviews, so the two cannot
// disagree.
std::string competition(const Competition& competition) {
    return competition.label() + ", " +
           Strings::Competition::difficultyShort(Competition::difficulty(competition.medianReviews)) + " (" +
           Strings::Competition::median(Strings::compactCount(competition.medianReviews)) + ")";
}

}  // namespace quorvel::FactsBuilder
