/*
 * Returns the keyword notes model, made from runtime_ only when notesModel holds none yet.
 */
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Keywords/KeywordNotesModel.h"

namespace quorvel {

const std::shared_ptr<KeywordNotesModel>& AppModel::notes() {
    if (!notesModel)
        notesModel = std::make_shared<KeywordNotesModel>(runtime_);
    return notesModel;
}

}  // namespace quorvel
