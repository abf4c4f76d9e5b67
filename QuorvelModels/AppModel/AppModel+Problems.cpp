/*
 * Chooses the one stored problem text to show for the page on screen, and gives callers that hold
 * only the notices header a way to the model's notices. The choice rests on two lists that have to
 * agree: pageKey() names the open page's key, and pageKeys() says which keys belong to some page.
 * The ShownNotices functions keep nothing of their own and work on the model they are given.
 */
#include <utility>

#include "QuorvelModels/AppModel/AppModel+Notices.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/ProblemTexts.h"

namespace quorvel {

// A key given by pageKey() has to be here too. One left out would count as general, and problem()
// could then show its text on other pages.
const std::set<std::string>& AppModel::pageKeys() {
    static const std::set<std::string> keys = {"today",     "keywordTable", "keyword",     "market",
                                               "nameWatch", "storeHistory", "competitors", "launchPlan"};
    return keys;
}

// The first five pages match by their kind, whatever they carry; the last three are compared with
// one fixed page. A page matching none, the settings for one, has no key.
std::optional<std::string> AppModel::pageKey() const {
    const std::optional<Page>& shown = page.get();
    if (!shown)
        return std::nullopt;
    if (std::holds_alternative<Page::Today>(shown->value))
        return "today";
    if (std::holds_alternative<Page::KeywordTable>(shown->value))
        return "keywordTable";
    if (std::holds_alternative<Page::Keyword>(shown->value))
        return "keyword";
    if (std::holds_alternative<Page::Market>(shown->value))
        return "market";
    if (std::holds_alternative<Page::NameWatch>(shown->value))
        return "nameWatch";
    if (shown == Page::storeHistory())
        return "storeHistory";
    if (shown == Page::competitors())
        return "competitors";
    if (shown == Page::launchPlan())
        return "launchPlan";
    return std::nullopt;
}

// The database's text wins over the page's own, and that over a general one. With "apps" and
// "market" both set, the market page shows the "market" text and the keyword page the "apps" one;
// a "database" text would replace either. Another page's text is never shown in its place.
std::optional<std::string> AppModel::problem() const {
    const std::map<std::string, std::string>& all = problems.get();
    if (auto database = all.find("database"); database != all.end())
        return database->second;
    if (std::optional<std::string> key = pageKey())
        if (auto own = all.find(*key); own != all.end())
            return own->second;
    // The map is ordered by key, so the first other key is the smallest.
    for (const auto& [key, text] : all)
        if (!pageKeys().contains(key))
            return text;
    return std::nullopt;
}

void AppModel::fail(const std::string& message) {
    failure = message;
}

const std::optional<std::string>& ShownNotices::failure(const AppModel& model) {
    return model.failure.get();
}

const std::optional<std::string>& ShownNotices::notice(const AppModel& model) {
    return model.notice.get();
}

const std::map<std::string, std::string>& ShownNotices::problems(const AppModel& model) {
    return model.problems.get();
}

std::optional<std::string> ShownNotices::problem(const AppModel& model) {
    return model.problem();
}

std::optional<std::string> ShownNotices::pageKey(const AppModel& model) {
    return model.pageKey();
}

bool ShownNotices::showsNoApp(const AppModel& model) {
    return model.showsNoApp();
}

void ShownNotices::fail(AppModel& model, const std::string& message) {
    model.fail(message);
}

void ShownNotices::show(AppModel& model, const std::string& text) {
    model.show(text);
}

void ShownNotices::dismissFailure(AppModel& model) {
    model.dismissFailure();
}

void ShownNotices::setProblem(AppModel& model, const std::string& key, std::optional<std::string> text) {
    ProblemTexts::set(model.problems, key, std::move(text));
}

}  // namespace quorvel
