// The French text of an estimate in the facts pack: the AI prompt is French whatever the interface
// language.
#include "QuorvelCore/Search/FactsBuilder+Estimate.h"

#include <string>

namespace quorvel::FactsBuilder {

FactEstimate estimate(const PopularityEstimate& estimate) {
    if (!estimate.letters || !estimate.place || !estimate.typed)
        return {estimate.value, "jamais suggérée, même tapée en entier"};
    const std::string letters =
        *estimate.letters == 1 ? "1 lettre" : std::to_string(*estimate.letters) + " lettres";
    const std::string place = *estimate.place == 1 ? "1re" : std::to_string(*estimate.place) + "e";
    return {estimate.value,
            "suggérée après « " + *estimate.typed + " » (" + letters + "), " + place + " de la liste"};
}

}  // namespace quorvel::FactsBuilder
