#pragma once
// The one window of the program: a GTK window whose whole content is a web view showing the page
// from the asset table, under the app's own scheme, with the host's call channel installed before
// the page's scripts run. Navigation never leaves the app's scheme. Closing the window ends the
// servers its page started.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include <memory>
#include <string>

#include "desktop/AssetTable.h"
#include "desktop/HostChannel.h"

namespace quorvel {

struct ShellOptions {
    const AssetTable* assets;
    std::string serverFolder;  // where quorvel-server lies: beside the program
    std::string dataFolder;    // the web view's local storage
    std::string cacheFolder;
    // The server started before the window, when it was (HostChannel::startServerEarly).
    std::shared_ptr<HostChannel::EarlyServer> earlyServer = nullptr;
    // The folder of the module the web process loads (keldra-web-process), beside the program; none
    // when empty.
    std::string webProcessFolder = {};
};

class ShellWindow {
  public:
    static constexpr const char* scheme = "keldra";
    static constexpr int width = 1440, height = 900, minimumWidth = 1120, minimumHeight = 720;

    explicit ShellWindow(ShellOptions options);
    ~ShellWindow();
    ShellWindow(const ShellWindow&) = delete;
    ShellWindow& operator=(const ShellWindow&) = delete;

    GtkWindow* window() const { return window_; }
    WebKitWebView* view() const { return view_; }
    // Shows the window and loads the page.
    void open();
    // Set once the window has been closed and its servers ended.
    bool closed() const { return closed_; }

  private:
    static void serve(WebKitURISchemeRequest* request, gpointer self);
    void closeDown();

    ShellOptions options_;
    GtkWindow* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    std::unique_ptr<HostChannel> channel_;
    bool closed_ = false;
};

// The folder of the running program, where the back-end programs are installed beside it.
std::string programFolder();

}  // namespace quorvel
