/*
 * Builds the model's screen models at their first use and keeps them, so that later calls return
 * the same object. The factories come from the set given to adopt(), which has to run before the
 * first of these calls: the getters use that set without checking it.
 */
#include "QuorvelModels/AppModel/AppModel.h"

#include "QuorvelCore/Records/Measurement/MeasuringProblem.h"
#include "QuorvelModels/AppModel/AppModel+ScreenModels.h"
#include "QuorvelModels/AppModel/IdeasSlot.h"
#include "QuorvelModels/AppModel/PageReads.h"
#include "QuorvelModels/AppModel/ScreenModel.h"

namespace quorvel {

// Defined where ScreenModels is a complete type, which the unique_ptr holding it needs in order to
// delete it.
AppModel::~AppModel() = default;

// A screen model already built stays as it is: each getter looks only at its own slot.
void AppModel::adopt(ScreenModels screens) {
    screens_ = std::make_unique<ScreenModels>(std::move(screens));
}

NextStepsModel& AppModel::nextSteps() const {
    if (!nextSteps_)
        nextSteps_ = screens_->nextSteps(*this);
    return *nextSteps_;
}

ProposerModel& AppModel::proposer() const {
    if (!proposer_)
        proposer_ = screens_->proposer(*this);
    return *proposer_;
}

ReviewsModel& AppModel::reviews() const {
    if (!reviews_)
        reviews_ = screens_->reviews(*this);
    return *reviews_;
}

const std::shared_ptr<KeywordNotesModel>& AppModel::notes() {
    if (!notesModel)
        notesModel = screens_->notes(*this);
    return notesModel;
}

// The first match in the order of the driven list wins; none when no driven model shows the page.
std::shared_ptr<ScreenModel> AppModel::ownerOf(const Page& shown) const {
    for (const std::shared_ptr<ScreenModel>& one : screens_->driven)
        if (one->shows(shown))
            return one;
    return nullptr;
}

ReviewsModel& reviewsOf(const AppModel& model) {
    return model.reviews();
}

const std::shared_ptr<KeywordNotesModel>& notesOf(AppModel& model) {
    return model.notes();
}

NextStepsModel& nextStepsOf(const AppModel& model) {
    return model.nextSteps();
}

ProposerModel& proposerOf(const AppModel& model) {
    return model.proposer();
}

std::optional<std::shared_ptr<NicheModel>>& nicheAnswerOf(const AppModel& model) {
    return model.nicheAnswer;
}

}  // namespace quorvel
