/*
 * Keeps the JSON text made for views, so that a repeated ask need not make it again and may be
 * answered by a mere reference to an earlier answer. A request goes from one of the answerView
 * forms through send, which builds the key, to ViewAnswers::text, which reuses a kept text only
 * while its key matches and nothing it read has changed. heldAnswer then compares it with the text
 * last sent for that view. Under whileWatching the same path only records reads and sends nothing.
 */
#include "QuorvelModels/Server/ViewAnswers.h"

#include <algorithm>
#include <type_traits>
#include <variant>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/JSONStream.h"
#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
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

// The page, every field told apart from the next.
std::string pageKey(const std::optional<Page>& page) {
    if (!page)
        return "-";
    std::string key = std::to_string(page->value.index());
    const auto add = [&key](const auto& field) {
        if constexpr (std::is_convertible_v<decltype(field), std::string_view>) {
            const std::string_view text = field;
            // The length keeps neighbouring texts apart: "ab" and "c" give ":2:ab:1:c", while "a"
            // and "bc" give ":1:a:2:bc".
            key += ':' + std::to_string(text.size()) + ':';
            key += text;
        } else {
            key += ':' + std::to_string(static_cast<int64_t>(field));
        }
    };
    // An alternative without a branch adds only its index; if its fields affect a view, it needs a
    // branch, or two of its pages would share a key.
    std::visit(
        [&](const auto& shown) {
            using Shown = std::decay_t<decltype(shown)>;
            if constexpr (std::is_same_v<Shown, Page::Today>) {
                add(shown.productID);
            } else if constexpr (std::is_same_v<Shown, Page::Keyword>) {
                add(shown.appID);
                add(shown.phraseID);
            } else if constexpr (std::is_same_v<Shown, Page::Market>) {
                add(shown.appID);
                add(shown.country);
            } else if constexpr (std::is_same_v<Shown, Page::NameWatch>) {
                add(shown.appID);
                add(shown.storeID);
            } else if constexpr (std::is_same_v<Shown, Page::Screen>) {
                add(shown);
            } else if constexpr (std::is_same_v<Shown, Page::Experiment>) {
                add(shown.productID);
                add(shown.experimentID);
            }
        },
        page->value);
    return key;
}

std::string made(const ViewAnswers::Make& make, bool& keep) {
    std::string text;
    keep = make(text);
    return text;
}

void send(ServerSession& session, const ServerRequest& request, const std::string& ownKey,
          const ViewAnswers::Make& make, const ViewAnswers::AtAsk& atAsk = nullptr,
          ViewAnswers::PageInKey page = ViewAnswers::PageInKey::whole) {
    const std::string key = ViewAnswers::commonKey(session, page) + '\n' + ownKey;
    const std::string* text = nullptr;
    const bool watching = session.viewAnswers().watching();
    try {
        text = &session.viewAnswers().text(request.method, key, make);
    } catch (const JSONError&) {
        // No ask waits for a line while watching, and made() has already recorded what the failed
        // making read.
        if (!watching)
            session.fail(request, request.method + ": the answer could not be written");
        return;
    }
    if (watching)
        return;
    // Runs at each ask, for a kept text too, so it can settle what neither the key nor the
    // recorded reads cover; nullopt sends the text as it is.
    const std::optional<std::string> settled = atAsk ? atAsk(*text) : std::nullopt;
    const std::string& sent = settled ? *settled : *text;
    if (const std::optional<int64_t> held =
            session.viewAnswers().heldAnswer(request.method, request.id, sent)) {
        session.answerSame(request, *held);
        return;
    }
    session.answerText(request, sent);
}

}  // namespace

const std::string& ViewAnswers::text(const std::string& view, const std::string& key, const Make& make) {
    if (!watching_ && Observation::isTracking()) {
        // Inside another tracking, which must record the reads itself.
        bool keep = false;
        scratch_ = quorvel::made(make, keep);
        return scratch_;
    }
    std::vector<Kept>& kept = kept_[view];
    const auto found =
        std::find_if(kept.begin(), kept.end(), [&](const Kept& one) { return one.key == key; });
    if (found != kept.end()) {
        // Recorded in the watch before the text is looked at, so that a change in between is
        // either seen here or ends the watch.
        if (watching_)
            Observation::recordAgain(found->reads);
        if (!found->reads.changed()) {
            // Moves the text to the end, leaving the one unused longest in front: using A in [A,
            // B, C] gives [B, C, A], so made() drops B first once the view is full.
            std::rotate(found, found + 1, kept.end());
            return kept.back().text;
        }
        kept.erase(found);
    }
    return made(kept, key, make);
}

const std::string& ViewAnswers::made(std::vector<Kept>& kept, const std::string& key, const Make& make) {
    ObservedReads reads;
    std::string text;
    bool keep = false;
    const auto making = [&] { text = quorvel::made(make, keep); };
    try {
        // Gathers the reads without a change handler, so that text() can ask later whether they
        // changed. Reads of the shown page are left out because the key holds it; a view whose key
        // omits the page must not depend on it here.
        Observation::track([&] { Observation::leavingOut(keyedBy_, making); }, {}, reads);
    } catch (...) {
        // What a failed making read still ends the watch: the next event may mend it.
        if (watching_)
            Observation::recordAgain(reads);
        throw;
    }
    // Comes before the test of `keep`, since a change to what an unkept text read must end the
    // watch as well.
    if (watching_)
        Observation::recordAgain(reads);
    if (!keep) {
        scratch_ = std::move(text);
        return scratch_;
    }
    if (kept.size() >= keptPerView)
        kept.erase(kept.begin());
    kept.push_back(Kept{key, std::move(text), std::move(reads)});
    return kept.back().text;
}

// The hold names the answer that carried the text whole: if answer 4 did, asks 5 and 6 with the
// same text both get 4. Another text at 7 replaces the hold, so the first text is sent whole again
// at 8. "null" leaves the hold as it was.
std::optional<int64_t> ViewAnswers::heldAnswer(const std::string& view, int64_t id, const std::string& text) {
    if (text == "null")
        return std::nullopt;
    const SHA256::Digest digest = digestOf(view, text);
    const auto found = held_.find(view);
    if (found != held_.end() && found->second.size == text.size() && found->second.digest == digest)
        return found->second.id;
    held_[view] = Held{id, text.size(), digest};
    return std::nullopt;
}

SHA256::Digest ViewAnswers::digestOf(const std::string& view, const std::string& text) {
    const auto kept = kept_.find(view);
    if (kept != kept_.end())
        for (Kept& one : kept->second)
            if (&one.text == &text) {
                // Found by address, not content: a kept text is hashed once, while a text settled
                // at the ask or lying in scratch_ is hashed each time.
                if (!one.digest)
                    one.digest = SHA256::digest(one.text);
                return *one.digest;
            }
    return SHA256::digest(text);
}

void ViewAnswers::whileWatching(const std::function<void()>& reads) {
    // Resets the flag even when a read throws; otherwise later asks would be taken for watching
    // and get no answer.
    struct Restore {
        ViewAnswers& answers;
        ~Restore() { answers.watching_ = false; }
    } restore{*this};
    watching_ = true;
    reads();
}

std::string ViewAnswers::commonKey(const ServerSession& session, PageInKey page) {
    const ServerTables& tables = session.tables();
    std::string key = tables.dataMark ? tables.dataMark(session).value_or("") : "";
    key += '|';
    // With the day in the key, a text made before midnight is not found after it, even if nothing
    // it read has changed.
    key += Day::of(now(), Calendar::current()).string();
    key += '|';
    key += Strings::language().rawValue();
    if (page == PageInKey::whole) {
        key += '|';
        key += pageKey(ShownPage::untracked(session.model()));
    }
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
    // When `write` returns false the text is still sent, but the next ask makes it anew.
    send(session, request, ownKey, [&](std::string& text) {
        JSONStream out(lineStyle());
        const bool keep = write(out);
        text = out.take();
        return keep;
    });
}

void answerViewAtAsk(ServerSession& session, const ServerRequest& request, const std::string& ownKey,
                     const std::function<bool(JSONStream&)>& write, const ViewAnswers::AtAsk& atAsk,
                     ViewAnswers::PageInKey page) {
    send(
        session, request, ownKey,
        [&](std::string& text) {
            JSONStream out(lineStyle());
            const bool keep = write(out);
            text = out.take();
            return keep;
        },
        atAsk, page);
}

void answerViewTree(ServerSession& session, const ServerRequest& request, const std::string& ownKey,
                    const std::function<JSON(bool& keep)>& present) {
    send(session, request, ownKey, [&](std::string& text) {
        // Starts true, so `present` has to touch it only to stop the text from being kept.
        bool keep = true;
        text = writeJSON(present(keep), lineStyle());
        return keep;
    });
}

}  // namespace quorvel
