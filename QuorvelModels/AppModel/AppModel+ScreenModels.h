#pragma once
// The application model's screen models, for a presenter or a request that needs no more of the model.

#include <memory>
#include <optional>

namespace quorvel {

class AppModel;
class KeywordNotesModel;
class NextStepsModel;
class NicheModel;
class ProposerModel;
class ReviewsModel;

// AppModel::reviews(): the reviews page's model, made at its first read.
ReviewsModel& reviewsOf(const AppModel& model);
// AppModel::notes(): the keyword notes model, made at its first read.
const std::shared_ptr<KeywordNotesModel>& notesOf(AppModel& model);
// AppModel::nextSteps() and proposer(): the to-do page's and the listing proposer's models, made at
// their first read.
NextStepsModel& nextStepsOf(const AppModel& model);
ProposerModel& proposerOf(const AppModel& model);
// AppModel::nicheAnswer: where NicheModel::of keeps the niche page's model once made.
std::optional<std::shared_ptr<NicheModel>>& nicheAnswerOf(const AppModel& model);

}  // namespace quorvel
