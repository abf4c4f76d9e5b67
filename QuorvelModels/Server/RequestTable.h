#pragma once
// A group's request table, written the way the protocol's method tables read: one row per method
// with its name, the parameters it reads in order (RequestParam.h), and what it does with them.
//
//   void ExampleRequests::add(ServerTables& tables) {
//       using namespace Params;
//       RequestTable table(tables.methods);
//       table.on("back").done([](ServerSession& session) { session.model().backToToday(); });
//       table.on("openKeyword", integer("id", "which?")).done([](ServerSession& session, int64_t id) {
//           session.model().openKeyword(id);
//       });
//       table.on("switcherSearch", textOr("query", "")).answer([](ServerSession& session, const std::string&
//       query) {
//           return JSON(SidebarPresenter::search(session.model(), query));
//       });
//   }
//
// The table reads the parameters in the row's order. The first that cannot be read answers
// "<method>: <which>" (here "openKeyword: which?") and nothing after it runs, so a handler gets the
// typed values only and writes no failure of its own. Each handler takes the session, then one value
// per parameter. The reply forms (the tables' "Reply" column):
//   done(f)              f acts; answered done
//   doneWhen(which, f)   f acts and says whether it could; done, or "<method>: <which>"
//   answer(f)            f's JSON is the answer (orNull for a view that may be absent)
//   start(f)             f gives a long action (MainTask<void>), started; answered done at once
//   awaited(f)           f is a task (MainTask<JSON>) the request loop waits for; its JSON is the answer
//   doneAfter(which, f)  f is a task the request loop waits for, ending with {known, failure}: done,
//                        "<method>: <which>" when it could not act, or its failure's text
//   reply(f)             f takes the request too and writes its own reply (answerWritten)
// A handler that reads the request itself (a reply form, or a helper given the request) names what
// it reads with alsoReads({ParamField::maybeText("country"), ...}) before its reply form; a
// Params::checked reader names its own. A row that answers a value names it before its reply form:
// answers<Saved>() for a record (AnswerName.h: std::optional<T> for one that may be null,
// std::vector<T> for a list, ServerDone for a reply form that answers done), answersView("niche") for
// one of the views (ViewRequests.h). The rows' parameters and reply forms are the list of served
// requests (RequestList.h) that the page's request map is checked against, and the test rigs hold
// every read of a request to what its row names.
// Every method name is added once: a second row of a name throws at start-up (ServerMethods::add).
// A new or changed row changes that list: tests/models/Server/ServerTablesTests.cpp says how to
// write it again.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelModels/Server/AnswerName.h"
#include "QuorvelModels/Server/RequestParam.h"
#include "QuorvelModels/Server/RequestShape.h"
#include "QuorvelModels/Server/ServerMethods.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerSession.h"

namespace quorvel {

template <class... Ts>
class [[nodiscard]] RequestRow {
  public:
    RequestRow(ServerMethods& methods, std::string name, RequestParam<Ts>... params)
        : methods_(methods), name_(std::move(name)), params_(std::move(params)...) {}

    template <class F>
    void done(F act) && {
        add(ReplyKind::done, [act](ServerSession& session, const ServerRequest& request, Ts&... values) {
            act(session, values...);
            session.done(request);
        });
    }

    template <class F>
    void doneWhen(std::string which, F act) && {
        add(ReplyKind::done, [which = std::move(which), act](ServerSession& session,
                                                             const ServerRequest& request, Ts&... values) {
            if (act(session, values...))
                session.done(request);
            else
                session.fail(request, request.method + ": " + which);
        });
    }

    template <class F>
    void answer(F present) && {
        add(ReplyKind::value, [present](ServerSession& session, const ServerRequest& request, Ts&... values) {
            session.answer(request, present(session, values...));
        });
    }

    template <class F>
    void start(F action) && {
        add(ReplyKind::done, [action](ServerSession& session, const ServerRequest& request, Ts&... values) {
            session.startAction(action(session, values...));
            session.done(request);
        });
    }

    template <class F>
    void reply(F handle) && {
        add(ReplyKind::value, [handle](ServerSession& session, const ServerRequest& request, Ts&... values) {
            handle(session, request, values...);
        });
    }

    template <class F>
    void doneAfter(std::string which, F operation) && {
        RequestShape made = shape(ReplyKind::done);
        methods_.addAwaited(
            std::move(name_),
            [params = std::move(params_), which = std::move(which), operation](ServerSession& session,
                                                                               const ServerRequest& request) {
                return doneAfterRun(params, which, operation, session, request);
            },
            std::move(made));
    }

    template <class F>
    void awaited(F operation) && {
        RequestShape made = shape(ReplyKind::value);
        methods_.addAwaited(
            std::move(name_),
            [params = std::move(params_), operation](ServerSession& session, const ServerRequest& request) {
                return awaitedRun(params, operation, session, request);
            },
            std::move(made));
    }

    // The parameters the handler reads from the request itself, beyond the row's own: what the
    // tables list for the method is the row's parameters and these.
    RequestRow&& alsoReads(std::vector<ParamField> fields) && {
        alsoReads_.insert(alsoReads_.end(), std::make_move_iterator(fields.begin()),
                          std::make_move_iterator(fields.end()));
        return std::move(*this);
    }

    // What a value row answers: the list of served requests names it for the page's contract.
    template <class T>
    RequestRow&& answers() && {
        answer_ = AnswerName<T>::of();
        sample_ = AnswerName<T>::sample();
        return std::move(*this);
    }

    RequestRow&& answersView(std::string_view view) && {
        answer_ = "view " + std::string(view);
        return std::move(*this);
    }

  private:
    using Params = std::tuple<RequestParam<Ts>...>;

    RequestShape shape(ReplyKind reply) const {
        RequestShape made{{}, reply, answer_, sample_};
        std::apply(
            [&](const RequestParam<Ts>&... each) {
                (made.params.insert(made.params.end(), each.reads.begin(), each.reads.end()), ...);
            },
            params_);
        made.params.insert(made.params.end(), alsoReads_.begin(), alsoReads_.end());
        return made;
    }

    template <class H>
    void add(ReplyKind reply, H handle) {
        RequestShape made = shape(reply);
        methods_.add(
            std::move(name_),
            [params = std::move(params_), handle](ServerSession& session, const ServerRequest& request) {
                if (std::optional<std::tuple<Ts...>> values = read(params, session, request))
                    std::apply([&](Ts&... each) { handle(session, request, each...); }, *values);
            },
            std::move(made));
    }

    // The values live in this frame, which outlasts the operation's frame that refers to them.
    template <class F>
    static MainTask<void> awaitedRun(const Params& params, F operation, ServerSession& session,
                                     const ServerRequest& request) {
        std::optional<std::tuple<Ts...>> values = read(params, session, request);
        if (!values)
            co_return;
        JSON result = co_await std::apply([&](Ts&... each) { return operation(session, each...); }, *values);
        session.answer(request, std::move(result));
    }

    template <class F>
    static MainTask<void> doneAfterRun(const Params& params, const std::string& which, F operation,
                                       ServerSession& session, const ServerRequest& request) {
        std::optional<std::tuple<Ts...>> values = read(params, session, request);
        if (!values)
            co_return;
        const auto acted =
            co_await std::apply([&](Ts&... each) { return operation(session, each...); }, *values);
        if (!acted.known)
            session.fail(request, request.method + ": " + which);
        else if (acted.failure)
            session.fail(request, *acted.failure);
        else
            session.done(request);
    }

    // Every value in the row's order, or nothing once one fails, its failure written.
    static std::optional<std::tuple<Ts...>> read(const Params& params, ServerSession& session,
                                                 const ServerRequest& request) {
        return readEach(params, session, request, std::index_sequence_for<Ts...>{});
    }

    template <size_t... I>
    static std::optional<std::tuple<Ts...>> readEach(const Params& params, ServerSession& session,
                                                     const ServerRequest& request,
                                                     std::index_sequence<I...>) {
        std::tuple<std::optional<Ts>...> values;
        const std::string* failed = nullptr;
        const bool read = ((std::get<I>(values) = std::get<I>(params).read(session, request),
                            std::get<I>(values) ? true : (failed = &std::get<I>(params).which, false)) &&
                           ...);
        if (!read) {
            session.fail(request, request.method + ": " + *failed);
            return std::nullopt;
        }
        return std::tuple<Ts...>(std::move(*std::get<I>(values))...);
    }

    ServerMethods& methods_;
    std::string name_;
    Params params_;
    std::vector<ParamField> alsoReads_;
    std::string answer_;
    std::string sample_;
};

class RequestTable {
  public:
    explicit RequestTable(ServerMethods& methods) : methods_(methods) {}

    // The row of `name`, reading `params` in this order; its reply form adds it.
    template <class... Ts>
    RequestRow<Ts...> on(std::string name, RequestParam<Ts>... params) {
        return RequestRow<Ts...>(methods_, std::move(name), std::move(params)...);
    }

  private:
    ServerMethods& methods_;
};

}  // namespace quorvel
