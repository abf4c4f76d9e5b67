/*
 * Chooses the first page once there are products: the launch plan or the today page of the first
 * own product, or else of the first product. The environment can then replace that page with
 * another. A page already open is left alone, so calling this again does no harm.
 */
#include <algorithm>

#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelModels/AppModel/AppModel.h"

namespace quorvel {

namespace {

// The pieces of the value split at "|", the empty ones dropped.
std::vector<std::string> pieces(const std::string& value) {
    // With "pays|fr" the bar at 4 ends "pays" and the search resumes at 5; no further bar is
    // found, so the end at 7 closes "fr" and 8 stops the loop. "a||b" gives just "a" and "b".
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= value.size()) {
        size_t bar = value.find('|', start);
        if (bar == std::string::npos)
            bar = value.size();
        if (bar > start)
            parts.push_back(value.substr(start, bar - start));
        start = bar + 1;
    }
    return parts;
}

// The ideas page with a search of the seed in the country, measured once more when asked. The caller
// awaits it, so the model outlives it.
MainTask<void> openIdeas(AppModel& model, std::string seed, std::string country, bool check) {
    // The seed and the country are set before the search is started, and the check waits for the
    // search to end.
    model.page = Page::ideas();
    model.setIdeasSeed(std::move(seed));
    model.setIdeasCountry(std::move(country));
    co_await model.findIdeas();
    if (check)
        co_await model.checkAllIdeas();
}

}  // namespace

MainTask<void> AppModel::openStartPage() {
    if (page.get())
        co_return;
    const std::vector<Product>& all = products.get();
    if (all.empty())
        co_return;  // no page yet: a later refresh that finds products chooses it
    auto mine = std::find_if(all.begin(), all.end(), [](const Product& product) { return product.isMine; });
    const Product chosen = mine != all.end() ? *mine : all.front();

    const std::map<std::string, std::string> environment = Linux::environment();
    auto variable = [&](const char* name) -> std::optional<std::string> {
        auto found = environment.find(name);
        return found == environment.end() ? std::nullopt : std::optional(found->second);
    };
    if (variable("QUORVEL_STORE") == "android")
        store = Store::googlePlay;
    // The launch plan page carries no product: currentProduct() finds it through this id.
    lastProductID = chosen.id;

    const std::vector<TrackedApp> apps = chosen.apps();
    const std::set<int64_t>& notOut = unreleased.get();
    // The test for an empty list is needed because all_of is true of one. An app without an id
    // counts as released, so one such app is enough to lead to the today page.
    const bool allUnreleased =
        !apps.empty() && std::all_of(apps.begin(), apps.end(), [&](const TrackedApp& app) {
            return app.id && notOut.contains(*app.id);
        });
    page = chosen.isMine && allUnreleased ? Page::launchPlan() : Page::today(chosen.id);

    // The default page is already set, so a value that does not split into exactly two pieces
    // leaves it in place. A first piece that is none of the three words is passed to openKeyword()
    // with the second.
    if (std::optional<std::string> open = variable("QUORVEL_OPEN")) {
        const std::vector<std::string> parts = pieces(*open);
        if (parts.size() == 2) {
            if (parts[0] == "pays")
                openCountry(parts[1]);
            else if (parts[0] == "reglages")
                page = Page::settings();
            else if (parts[0] == "idees")
                co_await openIdeas(*this, parts[1], variable("QUORVEL_IDEAS_COUNTRY").value_or(""),
                                   variable("QUORVEL_IDEAS_CHECK") == "1");
            else
                co_await openKeyword(parts[0], parts[1]);
        }
    }
}

}  // namespace quorvel
