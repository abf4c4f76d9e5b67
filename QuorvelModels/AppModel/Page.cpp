/*
 * Answers questions about which case a page holds and hashes pages for unordered containers. Pages
 * without values share one variant alternative, so both the hash and the tests on such pages first
 * go through screen() to tell them apart.
 */
#include "QuorvelModels/AppModel/Page.h"

#include "QuorvelCore/Base/HashCombine.h"

namespace quorvel {

namespace {

// The place of the page's case in the list of every case: today 0 ... experiment 12 ... niche 15.
size_t position(const Page& page) {
    if (auto screen = page.screen()) {
        // For example, nextSteps has index 1 and lands on 6, while reviews has index 7 and lands
        // on 13, leaving 12 free.
        const auto index = static_cast<size_t>(*screen);
        // ideas to settings are 5 to 11; reviews, launch plan and niche come after the experiment.
        return index <= static_cast<size_t>(Page::Screen::settings) ? 5 + index : 6 + index;
    }
    // Experiment is the variant's index 6, a place nextSteps already takes, so it is moved to 12.
    // The cases before Screen keep their own index.
    switch (page.value.index()) {
        case 6:
            return 12;
        default:
            return page.value.index();
    }
}

}  // namespace

std::optional<Page::Screen> Page::screen() const {
    if (const auto* screen = std::get_if<Screen>(&value))
        return *screen;
    return std::nullopt;
}

bool Page::isUnderDayPage() const {
    return std::holds_alternative<Keyword>(value) || std::holds_alternative<Market>(value) ||
           std::holds_alternative<NameWatch>(value);
}

// Today and experiment pages carry a product id rather than an app id, so they give nothing here.
std::optional<int64_t> Page::dayPageApp() const {
    if (const auto* keyword = std::get_if<Keyword>(&value))
        return keyword->appID;
    if (const auto* market = std::get_if<Market>(&value))
        return market->appID;
    if (const auto* watch = std::get_if<NameWatch>(&value))
        return watch->appID;
    return std::nullopt;
}

bool Page::showsApp() const {
    // A page that carries values has no screen and so counts as showing an app.
    const std::optional<Screen> shown = screen();
    return !shown || (*shown != Screen::apps && *shown != Screen::settings && *shown != Screen::niche);
}

}  // namespace quorvel

size_t std::hash<quorvel::Page>::operator()(const quorvel::Page& page) const noexcept {
    using quorvel::Page;
    // The position goes in first, so that a keyword and a market page of the same app start from
    // different seeds. A page without values is hashed by its position alone.
    size_t seed = quorvel::hashFields(quorvel::position(page));
    if (const auto* today = std::get_if<Page::Today>(&page.value))
        quorvel::hashCombine(seed, today->productID);
    else if (const auto* keyword = std::get_if<Page::Keyword>(&page.value))
        seed = quorvel::hashFields(seed, keyword->appID, keyword->phraseID);
    else if (const auto* market = std::get_if<Page::Market>(&page.value))
        seed = quorvel::hashFields(seed, market->appID, market->country);
    else if (const auto* watch = std::get_if<Page::NameWatch>(&page.value))
        seed = quorvel::hashFields(seed, watch->appID, watch->storeID);
    else if (const auto* experiment = std::get_if<Page::Experiment>(&page.value))
        seed = quorvel::hashFields(seed, experiment->productID, experiment->experimentID);
    return seed;
}
