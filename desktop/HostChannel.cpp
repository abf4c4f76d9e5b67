#include "desktop/HostChannel.h"

#include <atomic>
#include <deque>
#include <nlohmann/json.hpp>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Strings/Shell.h"
#include "desktop/HostScript.h"
#include "desktop/SaveFolder.h"

namespace quorvel {

// Lines read on the children's reader threads wait here until the main thread hands them to the
// page, all in one idle call, so they keep the order in which they were read.
struct HostChannel::Outbox {
    std::mutex mutex;
    std::deque<std::pair<int, std::string>> lines;
    bool scheduled = false;
    WebKitWebView* view = nullptr;  // cleared when the channel goes
    // Lines of the server started ahead of the page, kept until a page takes it on its channel.
    std::deque<std::string> ahead;
    std::optional<int> aheadChannel;

    void post(int channel, std::string line, const std::shared_ptr<Outbox>& self) {
        std::lock_guard lock(mutex);
        lines.emplace_back(channel, std::move(line));
        schedule(self);
    }

    void postAhead(std::string line, const std::shared_ptr<Outbox>& self) {
        std::lock_guard lock(mutex);
        if (!aheadChannel) {
            ahead.push_back(std::move(line));
            return;
        }
        lines.emplace_back(*aheadChannel, std::move(line));
        schedule(self);
    }

    // The page took the server started ahead: what it wrote so far comes first, in order.
    void takeAhead(int channel, const std::shared_ptr<Outbox>& self) {
        std::lock_guard lock(mutex);
        aheadChannel = channel;
        for (auto& line : ahead)
            lines.emplace_back(channel, std::move(line));
        ahead.clear();
        if (!lines.empty())
            schedule(self);
    }

    // Called with the mutex held.
    void schedule(const std::shared_ptr<Outbox>& self) {
        if (scheduled)
            return;
        scheduled = true;
        g_idle_add_full(G_PRIORITY_DEFAULT, &Outbox::drain, new std::shared_ptr<Outbox>(self),
                        [](gpointer p) { delete static_cast<std::shared_ptr<Outbox>*>(p); });
    }

    static gboolean drain(gpointer data) {
        auto& self = **static_cast<std::shared_ptr<Outbox>*>(data);
        std::deque<std::pair<int, std::string>> taken;
        WebKitWebView* view;
        {
            std::lock_guard lock(self.mutex);
            taken.swap(self.lines);
            self.scheduled = false;
            view = self.view;
        }
        if (view)
            for (auto& [channel, line] : taken)
                deliver(view, channel, line);
        return G_SOURCE_REMOVE;
    }

    static void deliver(WebKitWebView* view, int channel, const std::string& line) {
        GVariantDict args;
        g_variant_dict_init(&args, nullptr);
        g_variant_dict_insert_value(&args, "channel", g_variant_new_int32(channel));
        if (g_utf8_validate(line.data(), gssize(line.size()), nullptr)) {
            g_variant_dict_insert_value(&args, "line", g_variant_new_string(line.c_str()));
        } else {
            gchar* valid = g_utf8_make_valid(line.data(), gssize(line.size()));
            g_variant_dict_insert_value(&args, "line", g_variant_new_string(valid));
            g_free(valid);
        }
        // WebKit takes its own reference to the arguments but never sinks a floating one, so a
        // floating value, and the line in it, would live for ever: it gets one of ours, dropped here.
        GVariant* arguments = g_variant_ref_sink(counted(g_variant_dict_end(&args)));
        auto body = HostScript::deliverBody();
        webkit_web_view_call_async_javascript_function(view, body.data(), gssize(body.size()), arguments,
                                                       nullptr, nullptr, nullptr, nullptr, nullptr);
        g_variant_unref(arguments);
    }

    // The same value in its serialised form, which WebKit reads without a copy of its own, with
    // bytes counted in linesHeld until the last reference to them goes.
    static GVariant* counted(GVariant* tree) {
        g_variant_ref_sink(tree);
        GBytes* serialised = g_variant_get_data_as_bytes(tree);
        g_variant_unref(tree);
        gsize size = 0;
        gconstpointer data = g_bytes_get_data(serialised, &size);
        linesHeld.fetch_add(1);
        GBytes* bytes = g_bytes_new_with_free_func(data, size, &Outbox::release, serialised);
        GVariant* value = g_variant_new_from_bytes(G_VARIANT_TYPE_VARDICT, bytes, TRUE);
        g_bytes_unref(bytes);
        return value;
    }

    static void release(gpointer serialised) {
        g_bytes_unref(static_cast<GBytes*>(serialised));
        linesHeld.fetch_sub(1);
    }

    static inline std::atomic<long> linesHeld{0};
};

namespace {

void answer(WebKitScriptMessageReply* reply, JSCValue* value) {
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
}

void fail(WebKitScriptMessageReply* reply, const std::string& text) {
    webkit_script_message_reply_return_error_message(reply, text.c_str());
}

}  // namespace

// Its lines wait in the outbox it was started with until a page takes it; it ends with the
// channel that took it, or here when no channel did.
class HostChannel::EarlyServer {
  public:
    std::shared_ptr<Outbox> outbox = std::make_shared<Outbox>();
    std::unique_ptr<Sidecar> sidecar;
};

std::unique_ptr<Sidecar> HostChannel::startAhead(const std::string& serverFolder,
                                                 const std::shared_ptr<Outbox>& outbox) {
    try {
        return Sidecar::start(serverFolder + "/quorvel-server",
                              [outbox](std::string line) { outbox->postAhead(std::move(line), outbox); });
    } catch (const Error&) {
        // The page's own request starts it again, and shows the page why it cannot.
        return nullptr;
    }
}

std::shared_ptr<HostChannel::EarlyServer> HostChannel::startServerEarly(const std::string& serverFolder) {
    auto early = std::make_shared<EarlyServer>();
    early->sidecar = startAhead(serverFolder, early->outbox);
    return early;
}

HostChannel::HostChannel(WebKitWebView* view, GtkWindow* window, std::string serverFolder,
                         std::shared_ptr<EarlyServer> early)
    : view_(view),
      window_(window),
      serverFolder_(std::move(serverFolder)),
      outbox_(early ? early->outbox : std::make_shared<Outbox>()) {
    outbox_->view = view;
    if (early)
        ahead_ = std::move(early->sidecar);
}

long HostChannel::linesInFlight() {
    return Outbox::linesHeld.load();
}

HostChannel::~HostChannel() {
    *alive_ = false;
    endChildren();
    std::lock_guard lock(outbox_->mutex);
    outbox_->view = nullptr;
}

void HostChannel::startServerAhead() {
    if (ahead_)
        return;
    ahead_ = startAhead(serverFolder_, outbox_);
}

void HostChannel::pageGone() {
    endPageChildren();
    // Paths chosen for the old page are not the new page's, nor are those of its dialogs still open.
    policy_.forgetPaths();
    *page_ = false;
    page_ = std::make_shared<bool>(true);
}

void HostChannel::endChildren() {
    endPageChildren();
    if (ahead_)
        ahead_->stop(std::chrono::seconds(1));
    ahead_.reset();
}

void HostChannel::endPageChildren() {
    // Each server sees the end of its input and ends; one that lingers is killed after a second.
    for (auto& [pid, child] : children_)
        child.sidecar->closeInput();
    for (auto& [pid, child] : children_)
        child.sidecar->stop(std::chrono::seconds(1));
    children_.clear();
}

bool HostChannel::handle(JSCValue* message, WebKitScriptMessageReply* reply) {
    JSCContext* context = jsc_value_get_context(message);
    char* text = jsc_value_to_json(message, 0);
    auto parsed = nlohmann::json::parse(text ? text : "", nullptr, false);
    g_free(text);
    std::string op = parsed.is_object() && parsed.value("op", nlohmann::json()).is_string()
                         ? parsed["op"].get<std::string>()
                         : "";
    if (op == "spawn")
        spawn(parsed, context, reply);
    else if (op == "write")
        write(parsed, context, reply);
    else if (op == "kill")
        kill(parsed, context, reply);
    else if (op == "save" || op == "open")
        dialog(op == "save", parsed, context, reply);
    else
        fail(reply, Strings::Shell::refusedService(op));
    return true;
}

void HostChannel::spawn(const nlohmann::json& message, JSCContext* context, WebKitScriptMessageReply* reply) {
    std::string program =
        message.value("program", nlohmann::json()).is_string() ? message["program"].get<std::string>() : "";
    std::vector<std::string> args;
    if (auto found = message.find("args"); found != message.end() && found->is_array())
        for (const auto& arg : *found)
            args.push_back(arg.is_string() ? arg.get<std::string>() : arg.dump());
    if (auto refusal = HostPolicy::refuseStart(program, args)) {
        fail(reply, *refusal);
        return;
    }
    int channel =
        message.value("channel", nlohmann::json()).is_number_integer() ? message["channel"].get<int>() : 0;
    if (ahead_) {
        pid_t pid = ahead_->pid();
        outbox_->takeAhead(channel, outbox_);
        children_[pid] = Child{std::move(ahead_), channel};
        answer(reply, jsc_value_new_number(context, double(pid)));
        return;
    }
    try {
        auto outbox = outbox_;
        auto sidecar = Sidecar::start(serverFolder_ + "/quorvel-server", [outbox, channel](std::string line) {
            outbox->post(channel, std::move(line), outbox);
        });
        pid_t pid = sidecar->pid();
        children_[pid] = Child{std::move(sidecar), channel};
        answer(reply, jsc_value_new_number(context, double(pid)));
    } catch (const Error& error) {
        fail(reply, Strings::Shell::startFailed(error.what()));
    }
}

void HostChannel::write(const nlohmann::json& message, JSCContext* context, WebKitScriptMessageReply* reply) {
    auto pid = message.value("pid", nlohmann::json());
    auto child = pid.is_number_integer() ? children_.find(pid.get<pid_t>()) : children_.end();
    if (child == children_.end()) {
        fail(reply, Strings::Shell::unknownChild());
        return;
    }
    std::string text =
        message.value("text", nlohmann::json()).is_string() ? message["text"].get<std::string>() : "";
    if (auto refusal = policy_.admit(text)) {
        // The page's call waits for an answer by id: settle it here, since the server never sees it.
        outbox_->post(child->second.channel, HostPolicy::refusedAnswer(text, *refusal), outbox_);
        fail(reply, *refusal);
        return;
    }
    child->second.sidecar->write(std::move(text));
    answer(reply, jsc_value_new_null(context));
}

void HostChannel::kill(const nlohmann::json& message, JSCContext* context, WebKitScriptMessageReply* reply) {
    auto pid = message.value("pid", nlohmann::json());
    auto child = pid.is_number_integer() ? children_.find(pid.get<pid_t>()) : children_.end();
    if (child == children_.end()) {
        fail(reply, Strings::Shell::unknownChild());
        return;
    }
    child->second.sidecar->stop(std::chrono::milliseconds(0));
    children_.erase(child);
    answer(reply, jsc_value_new_null(context));
}

namespace {

struct PendingDialog {
    HostPolicy* policy;
    HostPolicy::Dialog kind;
    std::shared_ptr<bool> alive;
    std::shared_ptr<bool> page;  // false once the page that opened the dialog went
    std::shared_ptr<std::optional<std::string>> lastSaveFolder;
    JSCContext* context;
    WebKitScriptMessageReply* reply;
};

}  // namespace

void HostChannel::dialog(bool save, const nlohmann::json& message, JSCContext* context,
                         WebKitScriptMessageReply* reply) {
    nlohmann::json options = message.value("options", nlohmann::json::object());
    std::string title = save ? Strings::Shell::saveTitle() : Strings::Shell::openTitle();
    GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
        title.c_str(), window_, save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, nullptr,
        nullptr);
    GtkFileChooser* files = GTK_FILE_CHOOSER(chooser);
    gtk_file_chooser_set_current_folder(files, SaveFolder::forUser(*lastSaveFolder_).c_str());
    if (save) {
        gtk_file_chooser_set_do_overwrite_confirmation(files, TRUE);
        if (options.is_object() && options.value("defaultPath", nlohmann::json()).is_string()) {
            std::string proposed = options["defaultPath"].get<std::string>();
            gchar* name = g_path_get_basename(proposed.c_str());
            gtk_file_chooser_set_current_name(files, name);
            g_free(name);
        }
    }
    if (options.is_object() && options.value("filters", nlohmann::json()).is_array())
        for (const auto& filter : options["filters"]) {
            if (!filter.is_object())
                continue;
            GtkFileFilter* chosen = gtk_file_filter_new();
            if (filter.value("name", nlohmann::json()).is_string())
                gtk_file_filter_set_name(chosen, filter["name"].get<std::string>().c_str());
            if (filter.value("extensions", nlohmann::json()).is_array())
                for (const auto& extension : filter["extensions"])
                    if (extension.is_string())
                        gtk_file_filter_add_pattern(chosen, ("*." + extension.get<std::string>()).c_str());
            gtk_file_chooser_add_filter(files, chosen);
        }
    auto* pending = new PendingDialog{&policy_,
                                      save ? HostPolicy::Dialog::save : HostPolicy::Dialog::open,
                                      alive_,
                                      page_,
                                      lastSaveFolder_,
                                      JSC_CONTEXT(g_object_ref(context)),
                                      webkit_script_message_reply_ref(reply)};
    g_signal_connect(chooser, "response",
                     G_CALLBACK(+[](GtkNativeDialog* dialog, gint response, gpointer data) {
                         auto* pending = static_cast<PendingDialog*>(data);
                         JSCValue* value = nullptr;
                         if (response == GTK_RESPONSE_ACCEPT) {
                             char* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
                             if (path && *pending->alive && *pending->page)
                                 pending->policy->allowPath(path, pending->kind);
                             if (path && pending->kind == HostPolicy::Dialog::save)
                                 *pending->lastSaveFolder = SaveFolder::of(path);
                             if (path)
                                 value = jsc_value_new_string(pending->context, path);
                             g_free(path);
                         }
                         answer(pending->reply, value ? value : jsc_value_new_null(pending->context));
                         webkit_script_message_reply_unref(pending->reply);
                         g_object_unref(pending->context);
                         delete pending;
                         g_object_unref(dialog);
                     }),
                     pending);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

}  // namespace quorvel
