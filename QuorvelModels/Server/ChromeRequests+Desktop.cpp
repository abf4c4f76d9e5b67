// The window's moves between pages and apps, and its small desktop services: icons, links,
// folders and the clipboard.
#include <fstream>
#include <sstream>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Web/WebAddress.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Server/ChromeRequests.h"
#include "QuorvelModels/Server/IconAnswer.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"
#include "QuorvelModels/Shared/Desktop.h"

namespace quorvel::ChromeRequests {

namespace {

// The icon file's bytes; none without a cache, a file, or a readable one.
std::optional<std::string> iconBytes(const AppModel& model, Store store, const std::string& storeID) {
    const std::optional<IconCache> icons = model.icons();
    if (!icons)
        return std::nullopt;
    std::ifstream file(icons->file(store, storeID), std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream bytes;
    // An empty file sets the failure bit on the string stream, not on the file, so it gives an
    // empty string and not none.
    bytes << file.rdbuf();
    if (file.bad())
        return std::nullopt;
    // Calling str on the moved stream lets it hand over its buffer, which spares a second copy of
    // the icon.
    return std::move(bytes).str();
}

// The address when it is a whole http or https address, as curl rebuilds it.
std::optional<std::string> webPage(const std::string& text) {
    // A null character would end the text early for a C library, so the address read could differ
    // from the text given.
    if (text.find('\0') != std::string::npos)
        return std::nullopt;
    std::optional<WebAddress::Reading> reading = WebAddress::read(text);
    if (!reading || (reading->scheme != "https" && reading->scheme != "http"))
        return std::nullopt;
    // Returns the rebuilt address and not the text sent, so what gets opened is the form that was
    // checked.
    return reading->url;
}

// Registers a request whose only effect is to show one fixed page; the page is captured by value
// and assigned again at each request.
void setPage(ServerMethods& methods, const char* name, Page page) {
    methods.add(name, [page](ServerSession& session, const ServerRequest& request) {
        session.model().page = page;
        session.done(request);
    });
}

}  // namespace

// Registers the requests that navigate or use the desktop. ChromeRequests::add calls this, so
// whoever calls add needn't call it too.
void addDesktop(ServerTables& tables) {
    ServerMethods& methods = tables.methods;
    methods.add("icon", [](ServerSession& session, const ServerRequest& request) {
        const std::optional<std::string> storeText = request.string("store");
        const std::optional<Store> store = storeText ? ServerSession::store(*storeText) : std::nullopt;
        const std::optional<std::string> storeID = request.string("storeID");
        if (!store || !storeID) {
            session.fail(request, "icon: which app?");
            return;
        }
        AppModel& model = session.model();
        IconAnswer answer;
        // A missing icon is no failure: the url keeps its default and the answer still goes out
        // with the icons' version.
        if (std::optional<std::string> bytes = iconBytes(model, *store, *storeID))
            answer.url = IconAnswer::dataAddress(*bytes);
        answer.version = model.iconsVersion.get();
        session.answer(request, JSON(answer));
    });
    methods.add("openLink", [](ServerSession& session, const ServerRequest& request) {
        const std::optional<std::string> url = request.string("url");
        // An absent url and one that webPage refuses end in the same failure, and nothing is
        // opened.
        const std::optional<std::string> page = url ? webPage(*url) : std::nullopt;
        if (!page) {
            session.fail(request, "openLink: which page?");
            return;
        }
        Desktop::open(*page);
        session.done(request);
    });
    methods.add("copyText", [](ServerSession& session, const ServerRequest& request) {
        std::optional<std::string> text = request.string("text");
        // Only a missing text fails; an empty one is handed to the clipboard.
        if (!text) {
            session.fail(request, "copyText: what?");
            return;
        }
        Desktop::copy(std::move(*text));
        session.done(request);
    });
    methods.add("openFolder", [](ServerSession& session, const ServerRequest& request) {
        const AppModel& model = session.model();
        // Just the exact value "backups" selects the backups folder; an absent or other value
        // means the data folder. The failure below is therefore about a folder the model can't
        // give, not about an unknown name.
        const std::optional<std::filesystem::path> folder =
            request.string("which") == "backups" ? model.backupsFolder() : model.dataFolder();
        if (!folder) {
            session.fail(request, "openFolder: which?");
            return;
        }
        // The path is encoded because a folder name may hold characters an address can't carry as
        // they are, such as a space or a percent sign. An absolute path brings its own leading
        // slash, which makes the three slashes of a local file address.
        Desktop::open("file://" + WebAddress::percentEncoded(folder->string(), "/"));
        session.done(request);
    });

    // selectProduct, setStore, back, showApp, openKeyword, openCountry, openNameWatch and
    // dismissFailure are the application model's own requests (AppModelRequests).
    methods.add("open", [](ServerSession& session, const ServerRequest& request) {
        const std::optional<std::string> text = request.string("item");
        // An absent item and a text that SidebarLayout::item doesn't recognise fail alike, before
        // the model is asked to open anything.
        const std::optional<SidebarLayout::Item> item = text ? SidebarLayout::item(*text) : std::nullopt;
        if (!item) {
            session.fail(request, "open: which item?");
            return;
        }
        session.model().open(*item);
        session.done(request);
    });
    methods.add("openKeywords", [](ServerSession& session, const ServerRequest& request) {
        AppModel& model = session.model();
        model.keywordFilter = KeywordFilter::all();
        model.keywordCountry = std::nullopt;
        model.page = Page::keywordTable();
        session.done(request);
    });
    setPage(methods, "openSteps", Page::nextSteps());
    setPage(methods, "addByLink", Page::apps());
    setPage(methods, "openApps", Page::apps());
}

}  // namespace quorvel::ChromeRequests
