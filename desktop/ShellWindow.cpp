#include "desktop/ShellWindow.h"

#include <libsoup/soup.h>
#include <unistd.h>
#include <filesystem>

#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Records/Runtime/Brand.h"
#include "desktop/HostScript.h"
#include "desktop/SoftwareRendering.h"

namespace quorvel {

namespace {

constexpr const char* origin = "keldra://app/";

gboolean onMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                   gpointer channel) {
    return static_cast<HostChannel*>(channel)->handle(message, reply);
}

// The page may go only to its own files; links to anywhere else, and new windows, are refused.
gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                        gpointer) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
        return FALSE;
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        auto* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        if (uri && g_str_has_prefix(uri, origin)) {
            webkit_policy_decision_use(decision);
            return TRUE;
        }
    }
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

// The driver's session asks for a browsing context: it gets the window's one view, never a second.
void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
    g_signal_connect(session, "create-web-view", G_CALLBACK(+[](WebKitAutomationSession*, gpointer shell) {
                         return static_cast<ShellWindow*>(shell)->view();
                     }),
                     self);
}

}  // namespace

ShellWindow::ShellWindow(ShellOptions options) : options_(std::move(options)) {
    WebKitWebsiteDataManager* data =
        webkit_website_data_manager_new("base-data-directory", options_.dataFolder.c_str(),
                                        "base-cache-directory", options_.cacheFolder.c_str(), nullptr);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);
    webkit_web_context_register_uri_scheme(context, scheme, &ShellWindow::serve, this, nullptr);
    // The web process's sandbox shows it only the paths it is given: the module's folder among them.
    if (!options_.webProcessFolder.empty() &&
        g_file_test(options_.webProcessFolder.c_str(), G_FILE_TEST_IS_DIR)) {
        webkit_web_context_set_web_extensions_directory(context, options_.webProcessFolder.c_str());
        webkit_web_context_add_path_to_sandbox(context, options_.webProcessFolder.c_str(), TRUE);
    }
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
    // The window tests drive this same view through WebDriver; a user's start never sets this.
    const bool automated = g_getenv("KELDRA_TEST_AUTOMATION") != nullptr;
    if (automated) {
        webkit_web_context_set_automation_allowed(context, TRUE);
        g_signal_connect(context, "automation-started", G_CALLBACK(onAutomationStarted), this);
    }

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    const char* allowed[] = {"keldra://*/*", nullptr};
    auto source = HostScript::source();
    WebKitUserScript* script =
        webkit_user_script_new(std::string(source).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowed, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    webkit_user_content_manager_register_script_message_handler_with_reply(
        content, std::string(HostScript::handlerName).c_str(), nullptr);

    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                         content, "is-controlled-by-automation", automated, nullptr));
    g_object_unref(context);
    g_object_unref(content);
    WebKitSettings* settings = webkit_web_view_get_settings(view_);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_enable_developer_extras(settings, g_getenv("KELDRA_WEB_INSPECTOR") != nullptr);
    if (SoftwareRendering::onThisMachine())
        webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

    window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(window_, std::string(Brand::name).c_str());
    gtk_window_set_default_size(window_, width, height);
    GdkGeometry hints{};
    hints.min_width = minimumWidth;
    hints.min_height = minimumHeight;
    gtk_window_set_geometry_hints(window_, nullptr, &hints, GDK_HINT_MIN_SIZE);
    gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));

    channel_ =
        std::make_unique<HostChannel>(view_, window_, options_.serverFolder, std::move(options_.earlyServer));
    g_signal_connect(content,
                     ("script-message-with-reply-received::" + std::string(HostScript::handlerName)).c_str(),
                     G_CALLBACK(onMessage), channel_.get());
    g_signal_connect(view_, "decide-policy", G_CALLBACK(onDecidePolicy), nullptr);
    // A reload of the page starts its own server: the old one ends first, and its file choices go.
    g_signal_connect(view_, "load-changed",
                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                         if (event == WEBKIT_LOAD_STARTED)
                             static_cast<ShellWindow*>(self)->channel_->pageGone();
                     }),
                     this);
    g_signal_connect(
        window_, "destroy",
        G_CALLBACK(+[](GtkWidget*, gpointer self) { static_cast<ShellWindow*>(self)->closeDown(); }), this);
}

ShellWindow::~ShellWindow() {
    if (!closed_)
        gtk_widget_destroy(GTK_WIDGET(window_));
}

void ShellWindow::open() {
    // The server opens the database while the window maps and the page loads (unless it was started
    // before the window).
    channel_->startServerAhead();
    gtk_widget_show_all(GTK_WIDGET(window_));
    // The page has one route, "/": the table serves index.html there.
    webkit_web_view_load_uri(view_, origin);
}

void ShellWindow::closeDown() {
    if (closed_)
        return;
    closed_ = true;
    channel_->endChildren();
}

void ShellWindow::serve(WebKitURISchemeRequest* request, gpointer data) {
    auto* self = static_cast<ShellWindow*>(data);
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    std::optional<Asset> asset;
    if (uri && g_str_has_prefix(uri, origin))
        asset = self->options_.assets->find(webkit_uri_scheme_request_get_path(request));
    if (!asset) {
        GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, uri ? uri : "");
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    gsize size = asset->bytes.size();
    GBytes* bytes = g_bytes_new(asset->bytes.data(), size);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    g_bytes_unref(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, gint64(size));
    g_object_unref(stream);
    webkit_uri_scheme_response_set_status(response, 200, nullptr);
    webkit_uri_scheme_response_set_content_type(response, asset->contentType.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Security-Policy",
                                self->options_.assets->contentSecurityPolicy(scheme).c_str());
    soup_message_headers_append(headers, "Content-Type", asset->contentType.c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
}

std::string programFolder() {
    const std::optional<std::filesystem::path> self = Linux::ownExecutable();
    return self ? self->parent_path().string() : std::string(".");
}

}  // namespace quorvel
