#include "QuorvelModels/NextSteps/NextStepsPresenter.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/JSONStream.h"
#include "QuorvelCore/Strings/Work.h"
#include "QuorvelModels/AppModel/AppModel+Lookups.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel+ScreenModels.h"
#include "QuorvelModels/AppModel/AppModel+ShownProduct.h"
#include "QuorvelModels/AppModel/AppModel+Steps.h"
#include "QuorvelModels/Glyphs/GlyphTable.h"
#include "QuorvelModels/NextSteps/NextStepsModel.h"
#include "QuorvelModels/NextSteps/StepActions.h"
#include "QuorvelModels/NextSteps/ToDoPageBuilder.h"

namespace quorvel {

namespace {

std::optional<TrackedApp> appInView(const AppModel& model, const std::optional<Product>& product) {
    if (!product)
        return std::nullopt;
    return product->app(ShownPage::store(model));
}

// The step of the card or the row of that id on the page as it is now.
std::optional<NextStep> stepShown(const ToDoPage& shown, const std::string& id) {
    // Cards are searched before rows, the same precedence act() gives them should an id fit both.
    if (shown.better)
        for (const ToDoBetterCard& card : shown.better->cards)
            if (card.id == id)
                return card.step;
    for (const ToDoChangeRow& row : shown.changes.rows)
        if (row.id == id)
            return row.step;
    return std::nullopt;
}

}  // namespace

ToDoPage NextStepsPresenter::page(const AppModel& model) {
    const std::optional<Product> product = currentProductOf(model);
    const std::optional<TrackedApp> app = appInView(model, product);
    std::vector<TrackedApp> others;
    if (product)
        for (const TrackedApp& one : product->apps())
            if (!app || one.id != app->id)
                others.push_back(one);
    return ToDoPageBuilder::page(nextStepsOf(model), app, others, trackingStepsOf(model));
}

std::optional<NextStepsPresenter::View> NextStepsPresenter::present(const AppModel& model) {
    // With no app the page shows the window's no-app state, not its headings over nothing.
    if (ShownPage::get(model) != Page::nextSteps() || !currentProductOf(model))
        return std::nullopt;
    return View{page(model), Strings::Work::working(), Glyphs{}};
}

void NextStepsPresenter::writePresented(JSONStream& out, const AppModel& model) {
    if (const std::optional<View> view = present(model))
        write(out, *view);
    else
        out.value(nullptr);
}

MainTask<NextStepsPresenter::Acted> NextStepsPresenter::perform(AppModel& model, std::string action,
                                                                std::optional<std::string> id,
                                                                std::optional<std::string> country) {
    // These answer as soon as act() returns, with no failure text: a "track" whose write fails
    // later still ends here as known, and its failure appears as a notice instead.
    if (action != "notNow")
        co_return Acted{act(model, action, id, country), std::nullopt};
    const std::optional<NextStep> step = id ? stepShown(page(model), *id) : std::nullopt;
    // A missing id, or a step that has left the page, answers known = false and nothing is
    // dismissed.
    if (!step)
        co_return Acted{};
    MainTask<std::optional<std::string>> storing = StepActions::notNow(model, *step);
    std::optional<std::string> failure = co_await std::move(storing);
    co_return Acted{true, std::move(failure)};
}

// The three page-wide actions come first because they need no id. The others need an id that fits
// a card or a row, and then each checks its own requirement before it acts. An unlisted name is
// answered with false, and so is "notNow", which belongs to perform().
bool NextStepsPresenter::act(AppModel& model, const std::string& action, const std::optional<std::string>& id,
                             const std::optional<std::string>& country) {
    NextStepsModel& steps = nextStepsOf(model);
    if (action == "undo") {
        StepActions::undoToDo(model);
        return true;
    }
    if (action == "showMore") {
        steps.showsAll = true;
        return true;
    }
    if (action == "showHidden") {
        const std::optional<TrackedApp> app = appInView(model, currentProductOf(model));
        // Without an app in the shown store this passes none, which restores the hidden steps
        // whose app has no id, not all hidden steps.
        steps.showHiddenAgain(app ? app->id : std::nullopt);
        return true;
    }
    if (!id)
        return false;
    // The pointers card and row below lead into this copy, so it must outlive them.
    const ToDoPage shown = page(model);
    const ToDoBetterCard* card = nullptr;
    if (shown.better)
        for (const ToDoBetterCard& one : shown.better->cards)
            if (one.id == *id) {
                card = &one;
                break;
            }
    const ToDoChangeRow* row = nullptr;
    for (const ToDoChangeRow& one : shown.changes.rows)
        if (one.id == *id) {
            row = &one;
            break;
        }
    if (!card && !row)
        return false;
    // One of the two is set from here on, and a card wins over a row. A branch that has refused a
    // card may therefore use row without testing it.
    const NextStep step = card ? card->step : row->step;

    if (action == "trackCard") {
        if (!card)
            return false;
        StepActions::trackCard(model, step);
        return true;
    }
    if (action == "track") {
        if (card || !row->track || !std::holds_alternative<ToDoTrack::Available>(row->track->value))
            return false;
        startOnMain(mainOf(model), StepActions::track(model, step));
        return true;
    }
    if (action == "prepare") {
        if (card || !row->prepare)
            return false;
        StepActions::prepare(model, step);
        return true;
    }
    if (action == "keyword") {
        if (card || !row->keywordPhrase)
            return false;
        StepActions::openKeyword(model, *row->keywordPhrase, step.app);
        return true;
    }
    if (action == "toggle") {
        if (card)
            return false;
        steps.toggle(*id);
        return true;
    }
    if (action == "choose") {
        if (!card || !country)
            return false;
        // The country must be one this card offers, spelled exactly as offered; no other code
        // reaches the model from here.
        for (const ToDoCountry& offered : card->countries)
            if (offered.code == *country) {
                steps.choose(*country, *id);
                return true;
            }
        return false;
    }
    return false;
}

bool NextStepsPresenter::switchStore(AppModel& model, Store store) {
    const ToDoPage shown = page(model);
    for (const ToDoElsewhere& link : shown.elsewhere)
        if (link.store == store) {
            ShownPage::setStore(model, store);
            return true;
        }
    return false;
}

namespace {

// Serves both encoders. The inner call passes pairs of name and glyph, so it resolves to another
// overload and does not recurse.
template <typename W>
void putGlyphs(W& out, const NextStepsPresenter::Glyphs& glyphs) {
    putGlyphs(out, {{"check", glyphs.check},
                    {"caretRight", glyphs.caretRight},
                    {"hourglass", glyphs.hourglass},
                    {"eyeSlash", glyphs.eyeSlash},
                    {"question", glyphs.question}});
}

}  // namespace

void to_json(JSON& json, const NextStepsPresenter::Glyphs& glyphs) {
    JSONTree out(json);
    putGlyphs(out, glyphs);
}

void to_json(JSON& json, const NextStepsPresenter::View& view) {
    json = JSON::object();
    json["page"] = view.page;
    json["working"] = view.working;
    json["glyphs"] = view.glyphs;
}

void write(JSONStream& out, const NextStepsPresenter::View& view) {
    // The 3 matches the keys page, working and glyphs; a key added here needs a new count and its
    // twin in to_json().
    out.beginObject(3);
    out.key("page");
    write(out, view.page);
    out.field("working", view.working).key("glyphs");
    putGlyphs(out, view.glyphs);
    out.endObject();
}

std::optional<std::string> NextStepsPresenter::readFrom(const AppModel& model) {
    return nextStepsOf(model).readFrom();
}

}  // namespace quorvel
