// The one popularity figure of a keyword row and of the keyword detail.
#include "QuorvelCore/ReadModels/KeywordDetailModel.h"
#include "QuorvelCore/ReadModels/OverviewModel.h"
#include "QuorvelCore/Search/PopularityEstimates.h"

namespace quorvel {

std::optional<PopularityFigure> KeywordRow::figure() const {
    return PopularityEstimates::figureOf(popularity, estimate);
}

std::optional<PopularityFigure> KeywordDetailModel::figure() const {
    return PopularityEstimates::figureOf(popularity, estimate);
}

}  // namespace quorvel
