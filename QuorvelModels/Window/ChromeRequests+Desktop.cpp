// The window's moves between pages and apps, and its small desktop services: icons, links,
// folders and the clipboard.
#include <utility>

#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/Web/Icons/IconCache.h"
#include "QuorvelCore/Web/WebAddressReading.h"
#include "QuorvelModels/AppModel/AppModel+Chrome.h"
#include "QuorvelModels/AppModel/AppModel+Icons.h"
#include "QuorvelModels/Chrome/SidebarPresenter.h"
#include "QuorvelModels/Server/IconAnswer.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerTables.h"
#include "QuorvelModels/Shared/Desktop.h"
#include "QuorvelModels/Window/ChromeRequests.h"

namespace quorvel::ChromeRequests {

namespace {

// The icon file's bytes; none without a cache, a file, or a readable one. A FIFO or a device at the
// icon's name is never read, and an icon is a small file.
std::optional<std::string> iconBytes(const AppModel& model, Store store, const std::string& storeID) {
    const std::optional<IconCache> icons = iconCacheOf(model);
    if (!icons)
        return std::nullopt;
    Files::FileRead read = Files::read(icons->file(store, storeID), Files::smallFileLimit);
    if (!read.wasRead())
        return std::nullopt;
    return std::move(read.contents);
}

// The address when it is a whole http or https address, as curl rebuilds it.
std::optional<std::string> webPage(const std::string& text) {
    if (text.find('\0') != std::string::npos)
        return std::nullopt;
    std::optional<WebAddressReading> reading = readWebAddress(text);
    if (!reading || (reading->scheme != "https" && reading->scheme != "http"))
        return std::nullopt;
    return reading->url;
}

// The folder the "which" parameter names: "backups", or else the data folder; none when unknown.
RequestParam<std::filesystem::path> folder() {
    return Params::checked<std::filesystem::path>(
        "which?", {ParamField::maybeText("which")}, [](ServerSession& session, const ServerRequest& request) {
            const AppModel& model = session.model();
            return request.string("which") == "backups" ? backupsFolderOf(model) : dataFolderOf(model);
        });
}

RequestParam<SidebarLayout::Item> item() {
    return Params::checked<SidebarLayout::Item>(
        "which item?", {ParamField::text("item")}, [](ServerSession&, const ServerRequest& request) {
            const std::optional<std::string> text = request.string("item");
            return text ? SidebarLayout::item(*text) : std::nullopt;
        });
}

}  // namespace

void addDesktop(ServerTables& tables) {
    using namespace Params;
    RequestTable table(tables.methods);
    table.on("icon", store("which app?"), text("storeID", "which app?"))
        .answers<IconAnswer>()
        .answer([](ServerSession& session, Store store, const std::string& storeID) {
            AppModel& model = session.model();
            IconAnswer answer;
            if (std::optional<std::string> bytes = iconBytes(model, store, storeID))
                answer.url = IconAnswer::dataAddress(*bytes);
            answer.version = iconsVersionOf(model);
            return JSON(answer);
        });
    table
        .on("openLink", checked<std::string>("which page?", {ParamField::text("url")},
                                             [](ServerSession&, const ServerRequest& request) {
                                                 const std::optional<std::string> url = request.string("url");
                                                 return url ? webPage(*url) : std::nullopt;
                                             }))
        .done([](ServerSession&, const std::string& page) { Desktop::open(page); });
    table.on("copyText", text("text", "what?"))
        .doneWhen("no clipboard program",
                  [](ServerSession&, std::string& text) { return Desktop::copy(std::move(text)); });
    table.on("openFolder", folder()).done([](ServerSession&, const std::filesystem::path& folder) {
        Desktop::open("file://" + WebAddress::percentEncoded(folder.string(), "/"));
    });
    // The other moves between pages and apps are the application model's own requests
    // (AppModelRequests).
    table.on("open", item()).done([](ServerSession& session, SidebarLayout::Item item) {
        SidebarPresenter::open(session.model(), item);
    });
}

}  // namespace quorvel::ChromeRequests
