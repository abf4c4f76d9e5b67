#pragma once
// The host's side of the page's call channel: takes each message of the page's script message
// handler, checks it against HostPolicy, and runs the granted services: the server's start, writes
// to it and its end, and the save and open dialogs. Lines of the server reach the page as
// arguments of a function call on the main thread, in the order read.
#include <webkit2/webkit2.h>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "desktop/HostPolicy.h"
#include "desktop/Sidecar.h"

namespace quorvel {

class HostChannel {
  public:
    // A server started before the window is made (before the display is opened, even), so that it
    // opens the database meanwhile: the channel made with it takes it as the one started ahead.
    class EarlyServer;
    static std::shared_ptr<EarlyServer> startServerEarly(const std::string& serverFolder);

    // `serverFolder` holds the quorvel-server the page may start; `early`, when given, is the server
    // started for this channel before it was made.
    HostChannel(WebKitWebView* view, GtkWindow* window, std::string serverFolder,
                std::shared_ptr<EarlyServer> early = nullptr);
    ~HostChannel();  // ends every child

    // Handles one message; answers through `reply`. Returns true (the message is always handled).
    bool handle(JSCValue* message, WebKitScriptMessageReply* reply);

    // Starts the server before the page asks for it, so that it opens the database while the page
    // loads; the page's first start of the server takes this one, with every line it wrote so far.
    void startServerAhead();

    // Ends every child, the one started ahead included, as when the window closes.
    void endChildren();

    // The page is loading again: its children end and the paths its dialogs returned are forgotten.
    // A server started ahead and not yet taken stays for the page that loads.
    void pageGone();

    // Lines of every channel handed to the page whose bytes WebKit still holds: none once the page
    // has them all.
    static long linesInFlight();

  private:
    struct Outbox;
    struct Child {
        std::unique_ptr<Sidecar> sidecar;
        int channel;
    };
    static std::unique_ptr<Sidecar> startAhead(const std::string& serverFolder,
                                               const std::shared_ptr<Outbox>& outbox);
    void endPageChildren();
    void spawn(const nlohmann::json& message, JSCContext* context, WebKitScriptMessageReply* reply);
    void write(const nlohmann::json& message, JSCContext* context, WebKitScriptMessageReply* reply);
    void kill(const nlohmann::json& message, JSCContext* context, WebKitScriptMessageReply* reply);
    void dialog(bool save, const nlohmann::json& message, JSCContext* context,
                WebKitScriptMessageReply* reply);

    WebKitWebView* view_;
    GtkWindow* window_;
    std::string serverFolder_;
    HostPolicy policy_;
    std::shared_ptr<Outbox> outbox_;
    std::map<pid_t, Child> children_;
    std::unique_ptr<Sidecar> ahead_;  // started before the page asked, until a page takes it
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // dialogs may answer after the channel went
    std::shared_ptr<bool> page_ = std::make_shared<bool>(true);   // or after their page went
    // The folder of the last file saved through a dialog, where the next dialog opens.
    std::shared_ptr<std::optional<std::string>> lastSaveFolder_ =
        std::make_shared<std::optional<std::string>>();
};

}  // namespace quorvel
