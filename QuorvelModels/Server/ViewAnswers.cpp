#include "QuorvelModels/Server/ViewAnswers.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/JSONStream.h"
#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel {

namespace {

// As the answer line is written: compact, a number that is not finite refused.
JSONStyle lineStyle() {
    JSONStyle style = JSONStyle::compact();
    style.refuseNonFinite = true;
    return style;
}

std::string made(const ViewAnswers::Make& make, bool& keep) {
    std::string text;
    keep = make(text);
    return text;
}

void send(ServerSession& session, const ServerRequest& request, const std::string& ownKey,
          const ViewAnswers::Make& make, const ViewAnswers::AtAsk& atAsk = nullptr) {
    const std::string key = ViewAnswers::commonKey(session) + '\n' + ownKey;
    const std::string* text = nullptr;
    const bool watching = session.viewAnswers().watching();
    try {
        text = &session.viewAnswers().text(request.method, key, make);
    } catch (const JSONError&) {
        if (!watching)
            session.fail(request, request.method + ": the answer could not be written");
        return;
    }
    if (watching)
        return;
    const std::optional<std::string> settled = atAsk ? atAsk(*text) : std::nullopt;
    if (settled) {
        session.answerText(request, *settled);
        return;
    }
    session.answerText(request, *text);
}

}  // namespace

const std::string& ViewAnswers::text(const std::string& view, const std::string& key, const Make& make) {
    bool keep = false;
    if (watching_) {
        // Made again whatever is kept: the watch's tracking must record the reads.
        std::string text = made(make, keep);
        if (!keep) {
            kept_.erase(view);
            scratch_ = std::move(text);
            return scratch_;
        }
        Kept& kept = kept_[view];
        kept = Kept{key, std::move(text), watching_};
        return kept.text;
    }
    if (Observation::isTracking()) {
        scratch_ = made(make, keep);
        return scratch_;
    }
    auto found = kept_.find(view);
    if (found != kept_.end() && found->second.key == key && !found->second.changed->load())
        return found->second.text;
    if (found != kept_.end())
        kept_.erase(found);
    auto changed = std::make_shared<std::atomic<bool>>(false);
    std::string text;
    Observation::track([&] { text = made(make, keep); }, [changed] { changed->store(true); });
    if (!keep) {
        scratch_ = std::move(text);
        return scratch_;
    }
    Kept& kept = kept_[view];
    kept = Kept{key, std::move(text), std::move(changed)};
    return kept.text;
}

void ViewAnswers::whileWatching(const std::shared_ptr<std::atomic<bool>>& changed,
                                const std::function<void()>& reads) {
    struct Restore {
        ViewAnswers& answers;
        ~Restore() { answers.watching_.reset(); }
    } restore{*this};
    watching_ = changed;
    reads();
}

std::string ViewAnswers::commonKey(const ServerSession& session) {
    const ServerTables& tables = session.tables();
    std::string key = tables.dataMark ? tables.dataMark(session).value_or("") : "";
    key += '|';
    key += Day::of(now(), Calendar::current()).string();
    key += '|';
    key += Strings::language().rawValue();
    return key;
}

void answerView(ServerSession& session, const ServerRequest& request, const std::string& ownKey,
                const std::function<void(JSONStream&)>& write) {
    answerViewKept(session, request, ownKey, [&](JSONStream& out) {
        write(out);
        return true;
    });
}

void answerViewKept(ServerSession& session, const ServerRequest& request, const std::string& ownKey,
                    const std::function<bool(JSONStream&)>& write) {
    send(session, request, ownKey, [&](std::string& text) {
        JSONStream out(lineStyle());
        const bool keep = write(out);
        text = out.take();
        return keep;
    });
}

void answerViewAtAsk(ServerSession& session, const ServerRequest& request, const std::string& ownKey,
                     const std::function<bool(JSONStream&)>& write, const ViewAnswers::AtAsk& atAsk) {
    send(
        session, request, ownKey,
        [&](std::string& text) {
            JSONStream out(lineStyle());
            const bool keep = write(out);
            text = out.take();
            return keep;
        },
        atAsk);
}

void answerViewTree(ServerSession& session, const ServerRequest& request, const std::string& ownKey,
                    const std::function<JSON(bool& keep)>& present) {
    send(session, request, ownKey, [&](std::string& text) {
        bool keep = true;
        text = writeJSON(present(keep), lineStyle());
        return keep;
    });
}

}  // namespace quorvel
