#include "QuorvelModels/Ideas/IdeasRequests.h"

#include <algorithm>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Ideas/IdeasPresenter.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::IdeasRequests {

namespace {

bool offered(const AppModel& model, const std::string& country) {
    const std::vector<std::string> countries = model.ideaCountries();
    return std::find(countries.begin(), countries.end(), country) != countries.end();
}

// The first idea of the shown slot whose key is `id`, exactly.
RequestParam<WordIdea> idea() {
    return Params::checked<WordIdea>("which?", {ParamField::text("id")},
                                     [](ServerSession& session, const ServerRequest& request) {
                                         std::optional<WordIdea> found;
                                         const std::optional<std::string> id = request.string("id");
                                         if (!id)
                                             return found;
                                         for (const WordIdea& one : session.model().ideas())
                                             if (one.id() == *id) {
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
                model.setIdeasSeed(seed);
                if (country && offered(model, *country))
                    model.setIdeasCountry(*country);
                return model.findIdeas();
            });
    table
        .on("ideasCountry", checked<std::string>("which?", {ParamField::text("country")},
                                                 [](ServerSession& session, const ServerRequest& request) {
                                                     std::optional<std::string> country =
                                                         request.string("country");
                                                     if (country && !offered(session.model(), *country))
                                                         country.reset();
                                                     return country;
                                                 }))
        .done([](ServerSession& session, const std::string& country) {
            session.model().setIdeasCountry(country);
        });
    table.on("ideaMeasure", idea()).start([](ServerSession& session, const WordIdea& one) {
        return session.model().checkIdea(one);
    });
    table.on("ideaTrack", idea()).start([](ServerSession& session, const WordIdea& one) {
        return session.model().followIdea(one);
    });
    table.on("ideasMeasureAll").start([](ServerSession& session) { return session.model().checkAllIdeas(); });
    table.on("ideasStop").done([](ServerSession& session) { session.model().stopIdeas(); });
    tables.reads.set(WatchedRead::ideas,
                     [](ServerSession& session) { IdeasPresenter::present(session.model()); });
}

}  // namespace quorvel::IdeasRequests
