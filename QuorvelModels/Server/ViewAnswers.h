#pragma once
// The last answer texts of the views the page asks for on every change event, kept until something
// the view read changes or its key does, so that an event that changed nothing a view shows sends
// the same text again without presenting or encoding the view.
//
// A view's text is made under an observation tracking of its own: the first later change to any
// observable property the making read marks that text stale, on whichever thread makes the change.
// The key names what else the view depends on that no property tracks: the session's own choices
// for the view, and (commonKey) the database's data mark as of the last refresh, the day, the
// language and the page shown. The page's property is left out of each text's reads, as the key
// holds it: a view kept for one page is still good when the window comes back to it. A few texts
// are kept for each view, one for each key, the newest last.
//
// The change watch makes again the views the page asked last (remember), the way their requests
// made them: a text still good is not made again, its reads are recorded again in the watch, so
// that a change to any of them still ends it; so the page's asks that the watch's event prompts are
// answered without making the views a second time.
//
// The page keeps the last text it was sent whole of each view: a view whose text is that one again
// is answered by naming that answer ({"id":…,"same":…}, ServerSame) rather than sending it again,
// so that a page shown again, or a view drawn under another page, costs the page no copy of a text
// it holds (heldAnswer).
// Main thread only, like the session.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/Base/SHA256.h"
#include "QuorvelModels/Server/WatchedReads.h"

namespace quorvel {

class ServerSession;
struct ServerRequest;

class ViewAnswers {
  public:
    // Makes the view's text (compact, as the answer line is written) and answers whether the same
    // text may be sent again while nothing it read changes (false for a view that shows something
    // once, such as a first entrance).
    using Make = std::function<bool(std::string& text)>;
    // What the page is sent at one ask in place of the kept text, or nothing for the text as it is.
    using AtAsk = std::function<std::optional<std::string>(const std::string& text)>;

    // The kept text of `view` when it was made under `key` and nothing it read has changed since;
    // otherwise the text `make` makes, kept from now on when `make` allows. Inside another tracking
    // (but the watch's making of views, see watching), the text is made and nothing is kept: the
    // outer tracking must record the reads. Throws what `make` throws, keeping nothing.
    const std::string& text(const std::string& view, const std::string& key, const Make& make);
    // Forgets every kept text.
    void clear() { kept_.clear(); }

    // The answer of `view` (its method) whose text the page holds, when `text` is that text: the
    // last answer of the method that carried its text whole. Otherwise nothing, and the answer `id`,
    // about to carry `text` whole, is the one the page holds from now on. A view's null is never the
    // one held: the page keeps the last view it had, and null costs nothing to send.
    std::optional<int64_t> heldAnswer(const std::string& view, int64_t id, const std::string& text);

    using Again = WatchedReads::Read;
    using Agains = std::array<Again, watchedReadCount>;
    // How the watch makes the slot's view again: as the page's last request for it did.
    void remember(WatchedRead slot, Again again) { again_[static_cast<size_t>(slot)] = std::move(again); }
    const Agains& agains() const { return again_; }

    // Runs `reads` (the watch's, inside its tracking), every text made or kept recording its reads
    // in the watch; no answer line is sent meanwhile.
    void whileWatching(const std::function<void()>& reads);
    bool watching() const { return watching_; }

    // The property whose reads the texts leave out, as their key holds its value (the page's).
    void keyBy(const void* property) { keyedBy_ = property; }

    // What a text's key holds of the page shown: the whole page, or only what the view's own key
    // says of it (a view that shows the same beside several pages).
    enum class PageInKey { whole, ownKey };
    // The data mark the last refresh read, the day, the language and (whole) the page shown.
    static std::string commonKey(const ServerSession& session, PageInKey page = PageInKey::whole);

    // The texts kept for each view, at most.
    static constexpr size_t keptPerView = 3;

  private:
    struct Kept {
        std::string key;
        std::string text;
        ObservedReads reads;  // its own tracking's, which says when the text went stale
        std::optional<SHA256::Digest> digest = std::nullopt;  // found when first sent
    };
    const std::string& made(std::vector<Kept>& kept, const std::string& key, const Make& make);
    // The text's digest: found once for a kept text, each time for any other.
    SHA256::Digest digestOf(const std::string& view, const std::string& text);

    // The answer of each view that carried the text the page holds, and that text's size and digest.
    struct Held {
        int64_t id = 0;
        size_t size = 0;
        SHA256::Digest digest{};
    };

    std::map<std::string, std::vector<Kept>> kept_;
    std::map<std::string, Held> held_;
    std::string scratch_;
    Agains again_{};
    bool watching_ = false;
    const void* keyedBy_ = nullptr;
};

// Answer the request with the view's text from the session's ViewAnswers, under commonKey and
// `ownKey`; an answer that cannot be encoded gets the failure line, as answerWritten does. The view
// is written straight into its text, or presented as a value tree that may forbid its keeping; a
// view written straight may forbid it too, answering false.
void answerView(ServerSession& session, const ServerRequest& request, const std::string& ownKey,
                const std::function<void(JSONStream&)>& write);
void answerViewKept(ServerSession& session, const ServerRequest& request, const std::string& ownKey,
                    const std::function<bool(JSONStream&)>& write);
void answerViewTree(ServerSession& session, const ServerRequest& request, const std::string& ownKey,
                    const std::function<JSON(bool& keep)>& present);
// As answerViewKept, with the text sent settled by `atAsk` at each ask of the page (never while the
// watch makes the view): what a view shows only once, such as an entrance, stays out of the kept
// text, so that the watch can make the costly rest ahead of the ask. With PageInKey::ownKey, what
// the view shows of the page must be all in `ownKey`.
void answerViewAtAsk(ServerSession& session, const ServerRequest& request, const std::string& ownKey,
                     const std::function<bool(JSONStream&)>& write, const ViewAnswers::AtAsk& atAsk,
                     ViewAnswers::PageInKey page = ViewAnswers::PageInKey::whole);

}  // namespace quorvel
