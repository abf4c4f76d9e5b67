// keldra: the desktop window. Everything it shows comes from the page and the server the page starts.
#include <glib-unix.h>
#include <csignal>
#include <iostream>

#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Strings/Shell.h"
#include "desktop/ShellWindow.h"

int main(int argc, char** argv) {
    quorvel::Files::useOwnerOnlyMask();
    std::signal(SIGPIPE, SIG_IGN);  // a server that went away makes its write fail, not the window
    // The server opens the database while the display opens and the window is made; without a
    // display it ends with the window that never was.
    std::shared_ptr<quorvel::HostChannel::EarlyServer> server =
        quorvel::HostChannel::startServerEarly(quorvel::programFolder());
    if (!gtk_init_check(&argc, &argv)) {
        std::cerr << quorvel::Strings::Shell::runFailed("no display to open the window on") << '\n';
        return 1;
    }
    try {
        std::string data = std::string(g_get_user_data_dir()) + "/app.keldra/WebData";
        std::string cache = std::string(g_get_user_cache_dir()) + "/app.keldra/WebData";
        quorvel::ShellWindow shell({&quorvel::builtInAssets(), quorvel::programFolder(), data, cache,
                                    std::move(server), quorvel::programFolder() + "/web-process"});
        shell.open();
        // A session that ends asks politely: close the window so that its server ends too.
        auto close = +[](gpointer window) -> gboolean {
            gtk_window_close(GTK_WINDOW(window));
            return G_SOURCE_REMOVE;
        };
        g_unix_signal_add(SIGTERM, close, shell.window());
        g_unix_signal_add(SIGINT, close, shell.window());
        while (!shell.closed())
            gtk_main_iteration();
    } catch (const std::exception& error) {
        std::cerr << quorvel::Strings::Shell::runFailed(error.what()) << '\n';
        return 1;
    }
    return 0;
}
