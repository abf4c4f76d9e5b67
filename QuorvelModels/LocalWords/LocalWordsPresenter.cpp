#include "QuorvelModels/LocalWords/LocalWordsPresenter.h"

#include <algorithm>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Joined.h"
#include "QuorvelCore/LocalWords/LocalWordPair.h"
#include "QuorvelCore/LocalWords/LocalWords+Text.h"
#include "QuorvelCore/Strings/AIService.h"
#include "QuorvelCore/Strings/Count.h"
#include "QuorvelCore/Strings/Lists.h"
#include "QuorvelCore/Strings/LocalWords.h"
#include "QuorvelCore/Strings/Onboarding.h"
#include "QuorvelCore/Strings/Quoted.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/AppModel/AppModel.h"

namespace quorvel::LocalWordsPresenter {

namespace {

constexpr const char* dot = " \u00B7 ";

using Model = LocalWordsModel;
using Kind = Model::Row::State::Kind;

bool isChecking(const Model& sheet, const Model::Row& row, const Model::Candidate& word) {
    const std::set<std::string>& running = sheet.checkingWords.get();
    return !running.empty() && running.contains(row.id + "|" + word.id());
}

Candidate candidate(const Model::Candidate& word, const Model::Row& row, const Model& sheet,
                    const std::optional<Model::Candidate>& choice, const std::vector<Store>& stores) {
    Candidate made;
    made.id = word.id();
    made.text = word.text;
    made.chosen = choice && choice->id() == made.id;
    const bool refused = word.refused(stores);
    if (isChecking(sheet, row, word))
        made.mark = "checking";
    else if (word.suggested())
        made.mark = "suggested";
    else if (refused)
        made.mark = "refused";
    if (word.source == LocalCandidate::Source::you)
        made.byYou = Strings::LocalWords::byYou();
    made.help = word.suggested() ? Strings::LocalWords::suggested()
                : refused        ? Strings::LocalWords::notSuggested()
                                 : Strings::LocalWords::notChecked();
    return made;
}

Checks checks(const Model::Candidate& chosen, const Model::Row& row, const Model& sheet,
              const std::vector<Store>& stores) {
    std::vector<std::string> answers;
    std::optional<Day> latest;
    for (Store store : stores) {
        const auto found = chosen.checks.find(store);
        if (found == chosen.checks.end())
            continue;
        const std::string storeName = Strings::storeName(store);
        const std::string country = Strings::countryName(row.country);
        answers.push_back(found->second.suggested ? Strings::LocalWords::suggestedBy(storeName, country)
                                                  : Strings::LocalWords::notSuggestedBy(storeName, country));
        if (!latest || *latest < found->second.day)
            latest = found->second.day;
    }
    Checks made;
    made.suggested = chosen.suggested();
    if (!answers.empty())
        made.text = joined(answers, dot) + dot + Strings::shortDay(*latest);
    else if (!isChecking(sheet, row, chosen))
        made.text = Strings::LocalWords::notChecked();
    return made;
}

std::vector<std::string> names(const std::vector<std::string>& codes) {
    std::vector<std::string> named;
    for (const std::string& code : codes)
        named.push_back(Strings::Onboarding::languageName(code));
    return named;
}

}  // namespace

Row row(const Model::Row& row, const Model& sheet) {
    const std::vector<Store> stores = row.stores();
    const std::optional<Model::Candidate> choice = row.choice();
    Row made;
    made.id = row.id;
    made.place = Strings::flag(row.country) + "  " + Strings::countryName(row.country);
    std::vector<std::string> labels;
    for (Store store : stores)
        labels.emplace_back(displayName(store));
    made.stores = joined(labels, dot);
    made.languages = Strings::LocalWords::searchIn(Strings::list(names(row.languages)));
    for (const Model::Candidate& word : row.candidates)
        made.candidates.push_back(candidate(word, row, sheet, choice, stores));
    const std::map<std::string, std::string>& drafts = sheet.drafts.get();
    const auto draft = drafts.find(row.id);
    made.own = Own{Strings::LocalWords::yourWord(), draft == drafts.end() ? std::string() : draft->second,
                   Strings::LocalWords::check(), Strings::LocalWords::checkHelp()};

    switch (row.state.kind) {
        case Kind::kept:
            made.settled = row.state.text.empty() ? Strings::LocalWords::kept()
                                                  : Strings::LocalWords::keptBecause(row.state.text);
            return made;
        case Kind::used:
            made.settled = Strings::LocalWords::usedSince(Strings::quoted(row.state.text),
                                                          Strings::shortDay(row.state.day.value_or(Day{})));
            return made;
        case Kind::notAsked:
        case Kind::proposed:
        case Kind::nothing: break;
    }
    if (row.candidates.empty())
        made.empty = row.state.kind == Kind::nothing ? Strings::LocalWords::nothingUsable()
                                                     : Strings::LocalWords::notAsked();
    else if (choice)
        made.checks = checks(*choice, row, sheet, stores);

    const bool busy = sheet.working.get().contains(row.id);
    const bool usingAll = sheet.usingAll.get();
    Actions actions;
    actions.use = Strings::LocalWords::use();
    if (busy)
        actions.working = Strings::LocalWords::switching();
    actions.useEnabled = choice.has_value() && !usingAll && !busy;
    actions.useHelp = choice ? Strings::LocalWords::useHelp(Strings::quoted(choice->text), Strings::quoted(row.word))
                             : Strings::LocalWords::notAsked();
    actions.keep = Strings::LocalWords::keepThis();
    actions.keepEnabled = !busy && !usingAll;
    actions.keepHelp = Strings::LocalWords::keepHelp();
    made.actions = std::move(actions);
    return made;
}

Group group(const Model::Group& group, const Model& sheet) {
    std::string origin;
    if (group.foreign)
        origin = Strings::LocalWords::foreignLetters();
    else if (!group.from.empty())
        origin = Strings::LocalWords::copiedFrom(Strings::Onboarding::languageName(group.from.front()));
    else
        origin = Strings::LocalWords::copiedAsWritten();
    Group made;
    made.id = group.id();
    made.word = Strings::quoted(group.word);
    const auto count = static_cast<int64_t>(group.rows.size());
    made.detail = origin + dot + Strings::Count::countries(count);
    if (count >= 4)
        made.showAll = Strings::Lists::showAll(count);
    made.expanded = sheet.expanded.get().contains(made.id);
    for (const Model::Row& one : group.rows)
        made.rows.push_back(row(one, sheet));
    return made;
}

std::optional<View> present(const AppModel& model) {
    const std::shared_ptr<LocalWordsModel> sheet = model.localWords.get();
    if (!sheet)
        return std::nullopt;
    const Model::Phase phase = sheet->phase.get();
    const bool asking = phase.kind == Model::Phase::Kind::asking;
    const bool usingAll = sheet->usingAll.get();
    const auto toAsk = static_cast<int64_t>(sheet->toAsk().size());

    View view;
    view.title = Strings::LocalWords::title();
    view.lead = Strings::LocalWords::lead();
    view.done = Strings::LocalWords::done();
    view.find = Action{Strings::LocalWords::find(), asking ? std::optional(Strings::LocalWords::asking()) : std::nullopt,
                       toAsk > 0 && !usingAll, std::nullopt};
    view.useAll = Action{Strings::LocalWords::useAllSuggested(),
                         usingAll ? std::optional(Strings::LocalWords::switching()) : std::nullopt,
                         sheet->suggestedCount() > 0 && !asking, Strings::LocalWords::useAllHelp()};
    view.cost = toAsk > 0 ? Strings::LocalWords::oneProposalFor(toAsk) : Strings::LocalWords::allAsked();
    if (const std::optional<AIQuota>& quota = sheet->quota.get())
        view.cost += dot + Strings::AIService::left(*quota);

    if (phase.kind == Model::Phase::Kind::failed)
        view.status = Status{phase.message, true};
    else if (const std::optional<std::string>& problem = sheet->problem.get())
        view.status = Status{*problem, true};
    else if (const std::optional<std::string>& note = sheet->waitNote.get())
        view.status = Status{*note, false};
    else if (const std::optional<Model::Progress>& checking = sheet->checking.get())
        view.status = Status{Strings::LocalWords::checking(checking->done, checking->total), false};

    view.loading = phase.kind == Model::Phase::Kind::loading;
    if (!view.loading && sheet->rows.get().empty())
        view.nothingNeeded = Strings::LocalWords::nothingNeeded();
    for (const Model::Group& one : sheet->groups())
        view.groups.push_back(group(one, *sheet));
    view.showLess = Strings::Lists::showLess();
    return view;
}

void to_json(JSON& json, const Action& action) {
    JSONFields(json, 4)
        .add("title", action.title)
        .optional("working", action.working)
        .add("enabled", action.enabled)
        .optional("help", action.help);
}

void to_json(JSON& json, const Status& status) {
    JSONFields(json, 2).add("text", status.text).add("failed", status.failed);
}

void to_json(JSON& json, const Candidate& candidate) {
    JSONFields(json, 6)
        .add("id", candidate.id)
        .add("text", candidate.text)
        .add("chosen", candidate.chosen)
        .optional("mark", candidate.mark)
        .optional("byYou", candidate.byYou)
        .add("help", candidate.help);
}

void to_json(JSON& json, const Checks& checks) {
    JSONFields(json, 2).add("text", checks.text).add("suggested", checks.suggested);
}

void to_json(JSON& json, const Own& own) {
    JSONFields(json, 4)
        .add("placeholder", own.placeholder)
        .add("draft", own.draft)
        .add("check", own.check)
        .add("checkHelp", own.checkHelp);
}

void to_json(JSON& json, const Actions& actions) {
    JSONFields(json, 7)
        .add("use", actions.use)
        .optional("working", actions.working)
        .add("useEnabled", actions.useEnabled)
        .add("useHelp", actions.useHelp)
        .add("keep", actions.keep)
        .add("keepEnabled", actions.keepEnabled)
        .add("keepHelp", actions.keepHelp);
}

void to_json(JSON& json, const Row& row) {
    JSONFields(json, 10)
        .add("id", row.id)
        .add("place", row.place)
        .add("stores", row.stores)
        .add("languages", row.languages)
        .optional("settled", row.settled)
        .optional("empty", row.empty)
        .add("candidates", row.candidates)
        .optional("checks", row.checks)
        .add("own", row.own)
        .optional("actions", row.actions);
}

void to_json(JSON& json, const Group& group) {
    JSONFields(json, 6)
        .add("id", group.id)
        .add("word", group.word)
        .add("detail", group.detail)
        .optional("showAll", group.showAll)
        .add("expanded", group.expanded)
        .add("rows", group.rows);
}

void to_json(JSON& json, const View& view) {
    JSON glyphs;
    JSONFields(glyphs, 4)
        .add("translate", rawValue(view.glyphs.translate))
        .add("checkCircle", rawValue(view.glyphs.checkCircle))
        .add("minusCircle", rawValue(view.glyphs.minusCircle))
        .add("warningCircle", rawValue(view.glyphs.warningCircle));
    JSONFields(json, 12)
        .add("title", view.title)
        .add("lead", view.lead)
        .add("done", view.done)
        .add("find", view.find)
        .add("useAll", view.useAll)
        .add("cost", view.cost)
        .optional("status", view.status)
        .add("loading", view.loading)
        .optional("nothingNeeded", view.nothingNeeded)
        .add("groups", view.groups)
        .add("showLess", view.showLess)
        .add("glyphs", std::move(glyphs));
}

}  // namespace quorvel::LocalWordsPresenter
