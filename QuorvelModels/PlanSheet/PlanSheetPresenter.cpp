/*
 * Stands between the plan form and its display. view reads the form into a plain View of texts and
 * flags, the to_json overloads write that out, apply carries one edit back into the form, and
 * create runs the creation. The form holds the state they share: the progress and failure that
 * create records there reach the display with the next view.
 */
#include "QuorvelModels/PlanSheet/PlanSheetPresenter.h"

#include <algorithm>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Records/Onboarding/AppBrief.h"
#include "QuorvelCore/Strings/Plan.h"
#include "QuorvelCore/Strings/SideNav.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/AppModel/AppModel+Plan.h"
#include "QuorvelModels/Glyphs/StoreSegments+Logo.h"
#include "QuorvelModels/PlanAppForm/PlanAppForm.h"

namespace quorvel::PlanSheetPresenter {

namespace {

std::string countryTitle(const std::string& code) {
    return Strings::flag(code) + " " + Strings::countryName(code);
}

}  // namespace

// The sheet exists only while the model holds a form, so no form gives no view.
std::optional<View> present(const AppModel& model) {
    const std::shared_ptr<PlanAppForm>& form = planSheetOf(model);
    if (!form)
        return std::nullopt;
    return view(*form);
}

View view(const PlanAppForm& form) {
    View made;
    made.id = form.id;
    made.title = Strings::SideNav::planAnApp();
    made.lead = Strings::Plan::lead();
    made.name = Field{Strings::Plan::name(), Strings::Plan::namePlaceholder(), std::nullopt, form.name.get()};
    // The text is shown as typed but the count is of the trimmed brief, so spaces at its ends do
    // not use up the limit. At exactly the limit briefLeft is 0 and the brief is not yet over; one
    // character more makes it -1 and sets the flag.
    made.brief = Brief{Strings::Plan::whatItDoes(),
                       Strings::Plan::whatItDoesPlaceholder(),
                       Strings::Plan::whatItDoesNote(),
                       form.brief.get(),
                       std::to_string(form.briefCount()) + "/" + std::to_string(AppBrief::limit),
                       form.briefLeft() < 0};
    made.store.label = Strings::Plan::store();
    const Store chosen = form.store.get();
    // The form's store is one of these, so exactly one choice comes out as chosen.
    for (const Store store : PlanAppForm::stores)
        made.store.choices.push_back({std::string(storedValue(store)), std::string(displayName(store)),
                                      StoreSegments::logo(store), store == chosen});
    made.countries.label = Strings::Plan::countries();
    made.countries.note = Strings::Plan::countriesNote();
    for (const std::string& code : form.countries.get())
        made.countries.chosen.push_back(
            {code, countryTitle(code), Strings::Plan::removeCountry(Strings::countryName(code))});
    made.countries.add = Strings::Plan::addCountry();
    // Unlike the chosen countries, these carry no help text, which there describes the removal.
    for (const std::string& code : form.addable())
        made.countries.addable.push_back({code, countryTitle(code), std::nullopt});
    made.keywords = Field{Strings::Plan::keywords(), Strings::Plan::keywordsPlaceholder(),
                          Strings::Plan::keywordsNote(), form.keywords.get()};
    made.cancel = Strings::Plan::cancel();
    made.create = Strings::Plan::create();
    made.creating = Strings::Plan::creating();
    made.canCreate = form.canCreate();
    // This message concerns the input as it stands, while refused below keeps the last failed
    // creation. They are independent, so both can be present at once.
    if (const std::optional<AppPlanner::Refusal> refusal = form.refusal())
        made.refusal = refusal->message();
    made.busy = form.creating.get();
    made.refused = form.refused.get();
    return made;
}

// Writes the value as given; edit has already limited the store and the country. The branches are
// chosen at compile time for each alternative, and the last takes whatever is left, so a new kind
// of edit needs its own branch before it unless it also carries a country to toggle.
void apply(const Edit& edit, PlanAppForm& form) {
    std::visit(
        [&](const auto& change) {
            using Change = std::decay_t<decltype(change)>;
            if constexpr (std::is_same_v<Change, Edit::Name>)
                form.name = change.text;
            else if constexpr (std::is_same_v<Change, Edit::BriefText>)
                form.brief = change.text;
            else if constexpr (std::is_same_v<Change, Edit::Keywords>)
                form.keywords = change.text;
            else if constexpr (std::is_same_v<Change, Edit::ChosenStore>)
                form.store = change.store;
            else
                form.toggle(change.country);
        },
        edit.value);
}

// Both pointers are taken by value, so the coroutine keeps the form and the model alive across the
// wait even if the sheet lets go of its form meanwhile.
MainTask<void> create(std::shared_ptr<PlanAppForm> form, std::shared_ptr<AppModel> model) {
    // A second press during a creation ends here, as does a form that would be refused; neither
    // changes the form.
    if (form->refusal() || form->creating.untracked())
        co_return;
    // Set before the wait, so that a call arriving meanwhile finds it. The old failure is cleared
    // as well, so that it does not stand beside the new attempt.
    form->creating = true;
    form->refused = std::nullopt;
    ActionOutcome outcome;
    try {
        outcome = co_await createPlanOf(*model, form);
    } catch (...) {
        // Without this reset an exception would leave the form busy for good: canCreate would stay
        // false and every later create would return at once. The exception still goes to the
        // caller, and refused stays empty.
        form->creating = false;
        throw;
    }
    form->creating = false;
    // Only a failure reported through the outcome leaves a message on the form.
    if (!outcome.succeeded)
        form->refused = outcome.message;
}

void to_json(JSON& json, const Field& field) {
    json = JSON::object();
    json["label"] = field.label;
    json["placeholder"] = field.placeholder;
    putOptional(json, "note", field.note);
    json["text"] = field.text;
}

void to_json(JSON& json, const Brief& brief) {
    json = JSON::object();
    json["label"] = brief.label;
    json["placeholder"] = brief.placeholder;
    // Written directly, unlike the note of Field, which the name field goes without.
    json["note"] = brief.note;
    json["text"] = brief.text;
    json["count"] = brief.count;
    json["over"] = brief.over;
}

void to_json(JSON& json, const Choice& choice) {
    json = JSON::object();
    json["value"] = choice.value;
    json["title"] = choice.title;
    json["glyph"] = rawValue(choice.glyph);
    json["chosen"] = choice.chosen;
}

void to_json(JSON& json, const Stores& stores) {
    json = JSON::object();
    json["label"] = stores.label;
    json["choices"] = stores.choices;
}

// Serves both the chosen and the addable countries; view fills in the help only for the chosen
// ones.
void to_json(JSON& json, const Country& country) {
    json = JSON::object();
    json["code"] = country.code;
    json["title"] = country.title;
    putOptional(json, "help", country.help);
}

void to_json(JSON& json, const Countries& countries) {
    json = JSON::object();
    json["label"] = countries.label;
    json["note"] = countries.note;
    json["chosen"] = countries.chosen;
    json["add"] = countries.add;
    json["addable"] = countries.addable;
}

// The nested parts are written by the overloads above, so a change to a key there changes this
// output too.
void to_json(JSON& json, const View& view) {
    json = JSON::object();
    json["id"] = view.id;
    json["title"] = view.title;
    json["lead"] = view.lead;
    json["name"] = view.name;
    json["brief"] = view.brief;
    json["store"] = view.store;
    json["countries"] = view.countries;
    json["keywords"] = view.keywords;
    json["cancel"] = view.cancel;
    json["create"] = view.create;
    json["creating"] = view.creating;
    json["canCreate"] = view.canCreate;
    putOptional(json, "refusal", view.refusal);
    json["busy"] = view.busy;
    putOptional(json, "refused", view.refused);
    // view assigns none of these three glyphs, so they go out with the values a new View starts
    // with.
    json["check"] = rawValue(view.check);
    json["plus"] = rawValue(view.plus);
    json["warningCircle"] = rawValue(view.warningCircle);
}

}  // namespace quorvel::PlanSheetPresenter
