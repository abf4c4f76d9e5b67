#pragma once
// The keyword ideas of the application model's shown app, for the ideas page's presenter and requests,
// which need no more of the model: the same reads and the same operations. The caller keeps the model
// alive while a task runs.
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/MainTaskFwd.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"
#include "QuorvelCore/Search/WordIdea.h"
#include "QuorvelModels/AppModel/IdeasSlot.h"

namespace quorvel {

class AppModel;

namespace ShownIdeas {

// AppModel::ideasSlot(), ideas(), ideasCountry(), ideaCountries() and ideaMarket(), the reads recorded.
IdeasSlot slot(const AppModel& model);
std::vector<WordIdea> ideas(const AppModel& model);
std::string country(const AppModel& model);
std::vector<std::string> countries(const AppModel& model);
std::optional<Market> market(const AppModel& model);
// AppModel::figure(): the figure shown for an idea.
std::optional<PopularityFigure> figure(const WordIdea& idea, const IdeasSlot& slot, Store store);
// AppModel::setIdeasSeed() and setIdeasCountry().
void setSeed(AppModel& model, std::string seed);
void setCountry(AppModel& model, std::string country);
// AppModel::findIdeas(), checkIdea(), followIdea(), checkAllIdeas() and stopIdeas().
MainTask<void> find(AppModel& model);
MainTask<void> check(AppModel& model, WordIdea idea);
MainTask<void> follow(AppModel& model, WordIdea idea);
MainTask<void> checkAll(AppModel& model);
void stop(AppModel& model);

}  // namespace ShownIdeas

}  // namespace quorvel
