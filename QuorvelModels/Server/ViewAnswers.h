#pragma once
// The last answer text of the views the page asks for on every change event, kept until something
// the view read changes or its key does, so that an event that changed nothing a view shows sends
// the same text again without presenting or encoding the view.
//
// A view's text is made under observation tracking: the first later change to any observable
// property the making read marks the text stale, on whichever thread makes the change. The key
// names what else the view depends on that no property tracks: the session's own choices for the
// view, and (commonKey) the database's data mark as of the last refresh, the day and the language.
// Main thread only, like the session.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "QuorvelCore/Base/JSONFwd.h"

namespace quorvel {

class ServerSession;
struct ServerRequest;

class ViewAnswers {
  public:
    // Makes the view's text (compact, as the answer line is written) and answers whether the same
    // text may be sent again while nothing it read changes (false for a view that shows something
    // once, such as a first entrance).
    using Make = std::function<bool(std::string& text)>;

    // The kept text of `view` when it was made under `key` and nothing it read has changed since;
    // otherwise the text `make` makes, kept from now on when `make` allows. Inside another tracking
    // (the change watch's), the text is made and nothing is kept: the outer tracking must record
    // the reads. Throws what `make` throws, keeping nothing.
    const std::string& text(const std::string& view, const std::string& key, const Make& make);
    // Forgets every kept text.
    void clear() { kept_.clear(); }

    // The data mark the last refresh read, the day and the language.
    static std::string commonKey(const ServerSession& session);

  private:
    struct Kept {
        std::string key;
        std::string text;
        std::shared_ptr<std::atomic<bool>> changed;
    };
    std::map<std::string, Kept> kept_;
    std::string scratch_;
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

}  // namespace quorvel
