/*
 * Keeps the overview page's choices and decides for each answer whether the view sweeps in, is
 * drawn at once or neither. The presenter builds the view from the model and the choices, and the
 * motion is then set from the page area and the entrance claim. Choices and area belong to one
 * window state, while the default claim draws on a set shared by the whole process. Answers read
 * the area as the last noteDrawn left it, so a draw must be noted before the answers that follow
 * it.
 */
#include "QuorvelModels/Overview/OverviewWindowState.h"

#include <algorithm>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel+ReadsInPlace.h"
#include "QuorvelModels/AppModel/AppModel+ShownProduct.h"

namespace quorvel {

namespace {

std::optional<int64_t> storedSpan(const std::string& domain) {
    const std::optional<std::string> text = Linux::string(OverviewChoices::spanKey, domain);
    if (!text)
        return std::nullopt;
    try {
        size_t used = 0;
        // "30x" parses as 30 with two of its three characters used, so the size check below
        // refuses it. Text without a number and a number out of range both throw kinds of
        // std::logic_error.
        const int64_t value = std::stoll(*text, &used);
        return used == text->size() ? std::optional<int64_t>(value) : std::nullopt;
    } catch (const std::logic_error&) {
        return std::nullopt;
    }
}

}  // namespace

FirstSight<int64_t>& OverviewSession::sweeps() {
    static FirstSight<int64_t> sweeps;
    return sweeps;
}

void PageAreaMotion::note(const std::optional<std::string>& product, const std::optional<Page>& page) {
    if (product != drawn) {
        // The first product drawn quiets no page, since nothing was drawn before it; only a later
        // change does.
        quiet = drawn ? page : std::nullopt;
        drawn = product;
        return;
    }
    // Moving to another page ends the quiet, and coming back to the first one does not restore it.
    if (!(quiet && page && *quiet == *page))
        quiet = std::nullopt;
}

OverviewWindowState::OverviewWindowState(std::optional<std::string> defaults)
    : claim([](int64_t appID) { return OverviewSession::sweeps().claim(appID); }) {
    choices.defaults = std::move(defaults);
    choices.span = OverviewChoices::defaultSpan;
    if (choices.defaults) {
        const std::optional<int64_t> stored = storedSpan(*choices.defaults);
        // A stored span that is no longer offered gives way to the default.
        if (stored && OverviewChoices::offers(*stored))
            choices.span = *stored;
    }
}

std::optional<OverviewPresenter::View> OverviewWindowState::answer(const AppModel& model) {
    std::optional<OverviewPresenter::View> view = unclaimed(model);
    if (view && view->appID)
        view->motion.sweep = sweeps(*view->appID, ShownPage::get(model));
    return view;
}

std::optional<OverviewPresenter::View> OverviewWindowState::unclaimed(const AppModel& model) const {
    std::optional<OverviewPresenter::View> view = OverviewPresenter::present(model, choices);
    if (view)
        view->motion = {false, drawnAtOnce(ShownPage::get(model))};
    return view;
}

bool OverviewWindowState::sweeps(int64_t appID, const std::optional<Page>& page) {
    // The claim comes first on purpose: with the operands swapped, a page drawn at once would
    // leave the entrance unclaimed and sweep in later.
    return claim(appID) && !drawnAtOnce(page);
}

std::optional<std::string> OverviewWindowState::enter(const std::string& text,
                                                      const std::optional<Page>& page) {
    const std::optional<int64_t> appID = OverviewPresenter::appOfText(text);
    if (!appID || !sweeps(*appID, page))
        return std::nullopt;
    return OverviewPresenter::sweptIn(text);
}

bool OverviewWindowState::drawnAtOnce(const std::optional<Page>& page) const {
    return area.quiet && page && *area.quiet == *page;
}

std::string OverviewWindowState::keptKey(const std::optional<Page>& page) const {
    // With span 30 and no app or country, a moving page that shows the overview gives
    // "30\n\n\n01".
    return std::to_string(choices.span) + '\n' + (choices.appID ? std::to_string(*choices.appID) : "") +
           '\n' + choices.country.value_or("") + (drawnAtOnce(page) ? "\n1" : "\n0") +
           (OverviewPresenter::showsOverview(page) ? "1" : "0");
}

void OverviewWindowState::choose(const AppModel& model, const std::optional<std::string>& country,
                                 std::optional<int64_t> span) {
    if (country) {
        choices.country = country->empty() ? std::nullopt : country;
        const OverviewModel* overview = ReadsInPlace::overview(model);
        // The app is recorded even when the empty country has just cleared the choice.
        choices.appID = overview ? overview->app.id : std::nullopt;
    }
    if (span && OverviewChoices::offers(*span)) {
        choices.span = *span;
        if (choices.defaults) {
            try {
                Linux::set(OverviewChoices::spanKey, std::to_string(*span), *choices.defaults);
            } catch (const Error& error) {
                // The span still holds for this run.
                Log::line(std::string("The overview's span couldn\u2019t be kept: ") + error.what());
            }
        }
    }
}

void OverviewWindowState::noteDrawn(const AppModel& model) {
    const std::optional<Product> product = shownProductOf(model);
    area.note(product ? std::optional<std::string>(product->id) : std::nullopt, ShownPage::get(model));
}

}  // namespace quorvel
