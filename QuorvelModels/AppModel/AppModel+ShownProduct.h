#pragma once
// The product the application model shows, for a request or a presenter that needs no more of the
// model.
#include <optional>
#include <string>

#include "QuorvelModels/AppModel/Product.h"

namespace quorvel {

class AppModel;

// AppModel::shownProduct(), the reads recorded.
std::optional<Product> shownProductOf(const AppModel& model);
// AppModel::currentProduct(), the reads recorded.
std::optional<Product> currentProductOf(const AppModel& model);
// AppModel::lastProductID assigned: the product chosen.
void chooseProductOf(AppModel& model, std::optional<std::string> id);

}  // namespace quorvel
