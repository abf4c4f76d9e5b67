// The window's small services: the bug report and the pages behind the overview's figures.
#include "QuorvelModels/Window/ChromeRequests.h"

#include <map>

#include "QuorvelCore/Agent/BugReport.h"
#include "QuorvelCore/ReadModels/TodayModel.h"
#include "QuorvelCore/Strings/BugReport.h"
#include "QuorvelModels/AppModel/AppModel+Notices.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel+PageReads.h"
#include "QuorvelModels/AppModel/AppModel+Products.h"
#include "QuorvelModels/Chrome/SidebarLayout.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Shared/Desktop.h"

namespace quorvel::ChromeRequests {

// Collects the figures into a context, then tries to open a mail with it, and falls back to the
// clipboard when that fails. Each of the three endings shows one notice.
void reportBug(ServerSession& session) {
    AppModel& model = session.model();
    BugContext context = BugContext::thisMac();
    // Other products are only counted; own ones also add the phrases of each of their apps. An own
    // product with two apps of 12 and 8 phrases beside one other product gives mine 1, others 1
    // and keywords 20.
    for (const Product& product : ProductFigures::products(model)) {
        if (!product.isMine) {
            ++context.others;
            continue;
        }
        ++context.mine;
        for (const TrackedApp& app : product.apps())
            context.keywords += ProductFigures::phraseCount(model, app);
    }
    // The day, seal and screen the report was sent from.
    if (const std::optional<TodayModel> today = ShownReads::today(model)) {
        // Without a reading of today both fields keep what thisMac gave them.
        context.countries = today->countryCount;
        context.lastMeasurement = today->day.string() + " · " + today->sealText;
    }
    // A page that belongs to no sidebar item leaves the context's page as it was.
    if (const std::optional<SidebarLayout::Item> item =
            SidebarLayout::item(ShownPage::get(model), ShownPage::keywordReturn(model)))
        context.page = SidebarLayout::title(*item);
    if (Desktop::open(BugReport::mail(context))) {
        ShownNotices::show(model, Strings::BugReport::opened());
        return;
    }
    // The copied text is the address, the subject, an empty line and the body, each joined by a
    // line break; the empty string in the list makes the gap.
    std::string report(BugReport::address);
    for (const std::string& line :
         {Strings::BugReport::subject(context.version), std::string(), BugReport::body(context)})
        report.append("\n").append(line);
    ShownNotices::show(model, Desktop::copy(std::move(report)) ? Strings::BugReport::copied()
                                                               : Strings::BugReport::notCopied());
}

// The result tells whether the target was known: openFigure turns false into the failure "what?",
// and the page stays as it was.
bool open(ServerSession& session, std::string_view target) {
    AppModel& model = session.model();
    if (target == "keywords:topTen" || target == "keywords:ranked") {
        ShownPage::openKeywordTable(
            model, target == "keywords:topTen" ? KeywordFilter::topTen() : KeywordFilter::ranked(),
            std::nullopt);
        return true;
    }
    // Built once, at the first call that gets here. The keys are views of string literals, which
    // live as long as the program, so they stay valid between calls.
    static const std::map<std::string_view, Page> pages = {
        {"traffic", Page::storeHistory()}, {"settings", Page::settings()},       {"reviews", Page::reviews()},
        {"findKeywords", Page::ideas()},   {"competitors", Page::competitors()},
    };
    auto found = pages.find(target);
    if (found == pages.end())
        return false;
    ShownPage::set(model, found->second);
    return true;
}

}  // namespace quorvel::ChromeRequests
