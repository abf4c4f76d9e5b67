/*
 * Binds the ideas page's request names to the model's idea operations. Parameters are resolved
 * before a handler runs: an id becomes the idea itself, and a country is accepted only if it is
 * offered. Handlers keep no state of their own and take the model from the session at each call,
 * so an id is looked up among the ideas shown at that moment.
 */
#include "QuorvelModels/Ideas/IdeasRequests.h"

#include <algorithm>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/AppModel/AppModel+Ideas.h"
#include "QuorvelModels/Ideas/IdeasPresenter.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::IdeasRequests {

namespace {

// Exact comparison: a code in another letter case is not offered.
bool offered(const AppModel& model, const std::string& country) {
    const std::vector<std::string> countries = ShownIdeas::countries(model);
    return std::find(countries.begin(), countries.end(), country) != countries.end();
}

// The first idea of the shown slot whose key is `id`, exactly.
RequestParam<WordIdea> idea() {
    // Yields nothing when the id is missing or when no shown idea has it, for instance after a new
    // search has replaced the list.
    return Params::checked<WordIdea>("which?", {ParamField::text("id")},
                                     [](ServerSession& session, const ServerRequest& request) {
                                         std::optional<WordIdea> found;
                                         const std::optional<std::string> id = request.string("id");
                                         if (!id)
                                             return found;
                                         for (const WordIdea& one : ShownIdeas::ideas(session.model()))
                                             if (one.id() == *id) {
                                                 // Copied out, so the handler owns its idea and does
                                                 // not depend on the list it came from.
                                                 found = one;
                                                 break;
                                             }
                                         return found;
                                     });
}

}  // namespace

void add(ServerTables& tables) {
    using namespace Params;
    RequestTable table(tables.methods);
    table.on("ideas").answersView("ideas").answer(
        [](ServerSession& session) { return orNull(IdeasPresenter::present(session.model())); });
    table.on("ideasSearch", text("seed", "which word?"), maybeText("country"))
        .start(
            [](ServerSession& session, const std::string& seed, const std::optional<std::string>& country) {
                AppModel& model = session.model();
                // The search takes only the model, so the seed and the country must both be stored
                // before it starts.
                ShownIdeas::setSeed(model, seed);
                // A country that is not offered is passed over and the search still runs, with the
                // country the model already has.
                if (country && offered(model, *country))
                    ShownIdeas::setCountry(model, *country);
                return ShownIdeas::find(model);
            });
    table
        .on("ideasCountry", checked<std::string>("which?", {ParamField::text("country")},
                                                 [](ServerSession& session, const ServerRequest& request) {
                                                     std::optional<std::string> country =
                                                         request.string("country");
                                                     // Stricter than the search above: here the country
                                                     // is the whole request, so one that is not offered
                                                     // counts as no value and the handler gets nothing to
                                                     // set.
                                                     if (country && !offered(session.model(), *country))
                                                         country.reset();
                                                     return country;
                                                 }))
        .done([](ServerSession& session, const std::string& country) {
            ShownIdeas::setCountry(session.model(), country);
        });
    table.on("ideaMeasure", idea()).start([](ServerSession& session, const WordIdea& one) {
        return ShownIdeas::check(session.model(), one);
    });
    table.on("ideaTrack", idea()).start([](ServerSession& session, const WordIdea& one) {
        return ShownIdeas::follow(session.model(), one);
    });
    table.on("ideasMeasureAll").start([](ServerSession& session) {
        return ShownIdeas::checkAll(session.model());
    });
    table.on("ideasStop").done([](ServerSession& session) { ShownIdeas::stop(session.model()); });
    // The view is built and dropped: this call matters only for what it reads from the model.
    // Using the same function as the answer keeps the two sets of reads equal.
    tables.reads.set(WatchedRead::ideas,
                     [](ServerSession& session) { IdeasPresenter::present(session.model()); });
}

}  // namespace quorvel::IdeasRequests
