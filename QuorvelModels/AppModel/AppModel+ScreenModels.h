#pragma once
// The application model's screen models, for a request that needs no more of the model.

#include <memory>

namespace quorvel {

class AppModel;
class KeywordNotesModel;
class ReviewsModel;

// AppModel::reviews(): the reviews page's model, made at its first read.
ReviewsModel& reviewsOf(const AppModel& model);
// AppModel::notes(): the keyword notes model, made at its first read.
const std::shared_ptr<KeywordNotesModel>& notesOf(AppModel& model);

}  // namespace quorvel
