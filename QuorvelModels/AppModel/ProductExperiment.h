#pragma once
// A listing experiment of an own product.
#include "QuorvelCore/Competitors/ExperimentProgress.h"
#include "QuorvelModels/AppModel/Product.h"

namespace quorvel {

struct ProductExperiment {
    Product product;
    ExperimentProgress progress;
};

}  // namespace quorvel
