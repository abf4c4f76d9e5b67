#pragma once
// The product the application model shows, for a request that needs no more of the model.
#include <optional>

#include "QuorvelModels/AppModel/Product.h"

namespace quorvel {

class AppModel;

// AppModel::shownProduct(), the reads recorded.
std::optional<Product> shownProductOf(const AppModel& model);

}  // namespace quorvel
