/*
 * Writes the records shared by the steps as JSON objects. Each overload replaces the target with a
 * fresh object, so nothing it held before survives, and nested records such as the footer's note
 * go through their own overload.
 */
#include "QuorvelModels/Onboarding/OnboardingPresenter+Parts.h"

#include "QuorvelCore/Base/JSON.h"

namespace quorvel::OnboardingPresenter {

void to_json(JSON& json, const Heading& heading) {
    json = JSON::object();
    json["eyebrow"] = heading.eyebrow;
    json["title"] = heading.title;
    json["lead"] = heading.lead;
    json["leadWidth"] = heading.leadWidth;
}

void to_json(JSON& json, const Note& note) {
    json = JSON::object();
    json["kind"] = note.kind;
    json["text"] = note.text;
}

void to_json(JSON& json, const Stop& stop) {
    json = JSON::object();
    json["number"] = stop.number;
    json["title"] = stop.title;
    json["passed"] = stop.passed;
    json["current"] = stop.current;
}

// setUpLaterHelp is written even when setUpLater is absent, so the help text alone does not mean
// the button is offered.
void to_json(JSON& json, const Footer& footer) {
    json = JSON::object();
    putOptional(json, "setUpLater", footer.setUpLater);
    json["setUpLaterHelp"] = footer.setUpLaterHelp;
    putOptional(json, "note", footer.note);
    putOptional(json, "back", footer.back);
    json["primary"] = footer.primary;
    json["busy"] = footer.busy;
    json["enabled"] = footer.enabled;
    json["returnMovesOn"] = footer.returnMovesOn;
    json["checkCircle"] = rawValue(footer.checkCircle);
}

}  // namespace quorvel::OnboardingPresenter
