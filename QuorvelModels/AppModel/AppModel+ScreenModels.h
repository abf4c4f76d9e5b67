#pragma once
// The application model's screen models, for a request that needs no more of the model.

namespace quorvel {

class AppModel;
class ReviewsModel;

// AppModel::reviews(): the reviews page's model, made at its first read.
ReviewsModel& reviewsOf(const AppModel& model);

}  // namespace quorvel
