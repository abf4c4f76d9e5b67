/*
 * Turns the state of the preferences file into a problem text and files it in the model, with
 * reading kept apart from showing because only the showing needs the main thread.
 */
#include "QuorvelModels/AppModel/PreferencesProblem.h"

#include <utility>

#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Vocabulary/UILanguage.h"
#include "QuorvelModels/AppModel/AppModel+Notices.h"

namespace quorvel::PreferencesProblem {

namespace {

// Shared by every call, so a later result replaces or clears the earlier one.
const std::string problemKey = "preferences";

}  // namespace

std::optional<std::string> read() {
    return Strings::Notice::preferencesProblem(Linux::preferencesState(LanguageChoice::domain()));
}

void show(AppModel& model, std::optional<std::string> problem) {
    ShownNotices::setProblem(model, problemKey, std::move(problem));
}

void readAgain(AppModel& model) {
    show(model, read());
}

}  // namespace quorvel::PreferencesProblem
