/*
 * Registers the niche page's requests and ties the session's page state, the niche model and the
 * presenter together. View requests may first change the page state, then answer with a freshly
 * built view. Action requests go through one shared wrapper that finds the model and marks the
 * page as having acted, then call the model and answer done or a failure; they carry no view. The
 * registration ends by telling the server which values the view depends on and how long to hold
 * back its events.
 */
#include "QuorvelModels/Niche/NicheRequests.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/Niche/NicheModel.h"
#include "QuorvelModels/Niche/NichePageState.h"
#include "QuorvelModels/Niche/NichePresenter.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerAnswer.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::NicheRequests {

// Returns a reference into the session's screens, so what one handler writes here, such as the map
// width or the frozen order, is there for the next request of the same session.
NichePageState& state(ServerSession& session) {
    return session.screens.of<NichePageState>();
}

namespace {

// Builds the view from the model and page state as they are at the call, so a handler must store
// its change first and call this last.
JSON view(ServerSession& session) {
    return orNull(NichePresenter::present(session.model(), state(session)));
}

// The pieces of "4,,+7,-2" that are whole decimal numbers, in order.
std::vector<int64_t> ordinals(const std::string& text) {
    std::vector<int64_t> found;
    const std::string_view all(text);
    // The bound is <= because the last piece ends at the text's end, not at a comma. For
    // "4,,+7,-2", of size 8, start goes 0, 2, 3, 6 and then 9, which ends the loop with 4, 7 and
    // -2 found. An empty text makes one pass over an empty piece and yields nothing.
    for (size_t start = 0; start <= all.size();) {
        const size_t comma = std::min(all.find(',', start), all.size());
        std::string_view digits = all.substr(start, comma - start);
        start = comma + 1;
        if (digits.empty())
            continue;
        // std::from_chars accepts a leading minus but no plus, so without this "+7" would be
        // dropped.
        if (digits.front() == '+')
            digits.remove_prefix(1);
        int64_t value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // Requiring the parse to reach the end of the piece drops "12x" instead of taking it as
        // 12; a number too large for int64_t is dropped through the error. Duplicates are kept.
        if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty())
            found.push_back(value);
    }
    return found;
}

using Act = std::function<void(ServerSession&, const ServerRequest&, NicheModel&)>;

// A niche action: fails without a niche model; otherwise notes that the page acted before reading
// anything, so a request that then fails has noted it too.
// `reads` are the parameters `act` reads.
void action(RequestTable& table, std::string name, std::vector<ParamField> reads, Act act) {
    table.on(std::move(name))
        .alsoReads(std::move(reads))
        .answers<ServerDone>()
        .reply([act](ServerSession& session, const ServerRequest& request) {
            // Looked up again on each request, not captured at registration, so `act` can rely on
            // a model that exists now.
            NicheModel* niche = NicheModel::of(session.model());
            if (!niche) {
                session.fail(request, request.method + ": no database");
                return;
            }
            state(session).asked = true;
            act(session, request, *niche);
        });
}

// The load is started only with the page shown and a model present. Otherwise loadStarted stays
// false, so a later "niche" request can still start it; once set, nothing here clears it, and
// later requests go straight to the view.
MainTask<JSON> loadThenView(ServerSession& session) {
    NichePageState& page = state(session);
    const std::optional<Page>& shown = ShownPage::get(session.model());
    NicheModel* niche = NicheModel::of(session.model());
    // The request loop waits for this answer, so no second "niche" can come while the load runs.
    if (shown && shown->screen() == Page::Screen::niche && niche && !page.loadStarted) {
        page.loadStarted = true;
        co_await page.load(*niche);
    }
    // Built after the await, so the answer to the first request already reflects what the load
    // changed.
    co_return view(session);
}

bool knownGenre(int64_t genre) {
    return std::ranges::any_of(NicheFinder::categories(), [genre](const NicheFinder::Category& category) {
        return category.genre == genre;
    });
}

}  // namespace

void add(ServerTables& tables) {
    using namespace Params;
    RequestTable table(tables.methods);
    table.on("niche").answersView("niche").awaited(
        [](ServerSession& session) { return loadThenView(session); });
    table
        .on("nicheMap", checked<double>("how wide?", {ParamField::number("width")},
                                        [](ServerSession&, const ServerRequest& request) {
                                            std::optional<double> width = request.number("width");
                                            // Zero, negative and NaN widths all fail the
                                            // comparison and count as missing, so the handler
                                            // below stores only positive widths.
                                            return width && *width > 0 ? width : std::nullopt;
                                        }))
        .answersView("niche")
        .answer([](ServerSession& session, double width) {
            state(session).mapWidth = width;
            return view(session);
        });
    // Frozen only while the pointer is inside and the page gave the order it shows.
    table.on("nicheHover", maybeFlag("inside"), maybeText("order"))
        .answersView("niche")
        .answer([](ServerSession& session, const std::optional<bool>& inside,
                   const std::optional<std::string>& order) {
            // An absent `inside` does not equal true, so it unfreezes just as false does. An empty
            // order text still freezes, to an empty list, which differs from no frozen order.
            state(session).frozen = inside == true && order ? std::optional(ordinals(*order)) : std::nullopt;
            return view(session);
        });
    table.on("nicheList", text("which", "which?"), textOr("query", ""))
        .answers<std::vector<NichePresenter::Item>>()
        .reply([](ServerSession& session, const ServerRequest& request, const std::string& which,
                  const std::string& query) {
            if (std::optional<std::vector<NichePresenter::Item>> items = NichePresenter::items(which, query))
                session.answer(request, JSON(*items));
            else
                session.fail(request, "nicheList: which?");
        });

    action(table, "nicheChoose", {ParamField::maybeText("country"), ParamField::maybeInteger("genre")},
           [](ServerSession& session, const ServerRequest& request, NicheModel& niche) {
               // A listed country wins when both parameters are given. A country not in the list
               // is no failure by itself: the genre is tried next, and the request fails only if
               // that is missing or unknown too.
               const std::vector<std::string>& codes = OnboardingCountries::all();
               if (std::optional<std::string> code = request.string("country");
                   code && std::ranges::find(codes, *code) != codes.end()) {
                   // The request is answered without awaiting the action's outcome, so done means
                   // accepted, not finished.
                   session.startAction(niche.choose(*code));
                   session.done(request);
               } else if (std::optional<int64_t> genre = request.integer("genre");
                          genre && knownGenre(*genre)) {
                   session.startAction(niche.choose(*genre));
                   session.done(request);
               } else {
                   session.fail(request, "nicheChoose: which?");
               }
           });
    action(table, "nicheOpen", {ParamField::integer("run")},
           [](ServerSession& session, const ServerRequest& request, NicheModel& niche) {
               if (std::optional<int64_t> run = request.integer("run")) {
                   session.startAction(niche.open(*run));
                   session.done(request);
               } else {
                   session.fail(request, "nicheOpen: which run?");
               }
           });
    action(table, "nicheStart", {},
           [](ServerSession& session, const ServerRequest& request, NicheModel& niche) {
               niche.start();
               session.done(request);
           });
    action(table, "nicheStop", {},
           [](ServerSession& session, const ServerRequest& request, NicheModel& niche) {
               niche.stop();
               session.done(request);
           });
    action(table, "nicheSelect", {ParamField::maybeInteger("ordinal")},
           [](ServerSession& session, const ServerRequest& request, NicheModel& niche) {
               // A missing ordinal is passed on as none, not refused as in nicheToggle.
               niche.select(request.integer("ordinal"));
               session.done(request);
           });
    action(table, "nicheToggle", {ParamField::integer("ordinal")},
           [](ServerSession& session, const ServerRequest& request, NicheModel& niche) {
               const std::optional<int64_t> ordinal = request.integer("ordinal");
               const std::optional<NicheFinder::Result>& shown = niche.result.get();
               // Only an ordinal among the current result's phrases may be toggled; with no result
               // every ordinal is refused.
               const bool known = ordinal && shown &&
                                  std::ranges::any_of(shown->phrases, [&](const NicheFinder::Phrase& phrase) {
                                      return phrase.ordinal == *ordinal;
                                  });
               if (!known) {
                   session.fail(request, "nicheToggle: which?");
                   return;
               }
               niche.toggleChosen(*ordinal);
               session.done(request);
           });
    action(table, "nicheMove", {ParamField::integer("step")},
           [](ServerSession& session, const ServerRequest& request, NicheModel& niche) {
               const std::optional<int64_t> step = request.integer("step");
               if (!step) {
                   session.fail(request, "nicheMove: which way?");
                   return;
               }
               // The step is taken along the order the presenter gives for this page state, so the
               // selection follows the list as the page shows it.
               niche.moveSelection(*step, NichePresenter::order(niche, state(session)));
               session.done(request);
           });

    action(table, "nicheSuggest", {},
           [](ServerSession& session, const ServerRequest& request, NicheModel& niche) {
               session.startAction(niche.suggestIdeas());
               session.done(request);
           });

    // The view is built only for the values read on the way, and the result is dropped. Using the
    // same function as the answers keeps the watched values in step with what the view shows.
    tables.reads.set(WatchedRead::niche, [](ServerSession& session) {
        NichePresenter::present(session.model(), state(session));
    });
    tables.eventDelay = [](ServerSession& session) { return state(session).pushDelay(session.model()); };
}

}  // namespace quorvel::NicheRequests
