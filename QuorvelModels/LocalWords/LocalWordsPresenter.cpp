/*
 * Turns the open local-words sheet into display texts, marks and button states, and writes them as
 * JSON. There are two ways out: present builds a whole View value from the model's folded groups,
 * while writePresented streams the same fields and makes one row at a time. Both start from
 * viewHead, make rows through rowWith and groups through groupHead, and end in the same put and
 * putView templates, so a change there reaches both outputs. A Texts cache is created for one call
 * and handed down by reference. Nothing here changes the model.
 */
#include "QuorvelModels/LocalWords/LocalWordsPresenter.h"

#include <algorithm>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/JSONStream.h"
#include "QuorvelCore/Base/Joined.h"
#include "QuorvelCore/Base/MadeOnce.h"
#include "QuorvelCore/LocalWords/LocalWordPair.h"
#include "QuorvelCore/LocalWords/LocalWords+Text.h"
#include "QuorvelCore/Strings/AIService.h"
#include "QuorvelCore/Strings/Count.h"
#include "QuorvelCore/Strings/Lists.h"
#include "QuorvelCore/Strings/LocalWords.h"
#include "QuorvelCore/Strings/Onboarding.h"
#include "QuorvelCore/Strings/Quoted.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/AppModel/AppModel+LocalWords.h"
#include "QuorvelModels/Glyphs/GlyphTable.h"

namespace quorvel::LocalWordsPresenter {

namespace {

// Stands between the parts of one line, as in the store names of a row, the answers and their day,
// a group's origin and its count, or the cost and the quota.
constexpr const char* dot = " \u00B7 ";

using Model = LocalWordsModel;
using Kind = Model::Row::State::Kind;

// The texts many rows share, each worked out once per view: a sheet lists the same few countries,
// languages and days over and over.
class Texts {
  public:
    // The fixed texts of rows and candidates.
    const std::string byYou = Strings::LocalWords::byYou();
    const std::string suggested = Strings::LocalWords::suggested();
    const std::string notSuggested = Strings::LocalWords::notSuggested();
    const std::string notChecked = Strings::LocalWords::notChecked();
    const std::string yourWord = Strings::LocalWords::yourWord();
    const std::string check = Strings::LocalWords::check();
    const std::string checkHelp = Strings::LocalWords::checkHelp();
    const std::string kept = Strings::LocalWords::kept();
    const std::string nothingUsable = Strings::LocalWords::nothingUsable();
    const std::string notAsked = Strings::LocalWords::notAsked();
    const std::string use = Strings::LocalWords::use();
    const std::string switching = Strings::LocalWords::switching();
    const std::string keepThis = Strings::LocalWords::keepThis();
    const std::string keepHelp = Strings::LocalWords::keepHelp();

    const std::string& country(const std::string& code) {
        return madeOnce(countries_, code, [&] { return Strings::countryName(code); });
    }
    // Filling places_ calls country(), which fills countries_. The nested call works on a
    // different map from the one being filled, and the same holds for answer() below.
    const std::string& place(const std::string& code) {
        return madeOnce(places_, code, [&] { return Strings::flag(code) + "  " + country(code); });
    }
    const std::string& languages(const std::vector<std::string>& codes) {
        // The key is the whole list in its order, so the same languages in another order get an
        // entry of their own.
        return madeOnce(languages_, codes, [&] {
            std::vector<std::string> named;
            for (const std::string& code : codes)
                named.push_back(language(code));
            return Strings::LocalWords::searchIn(Strings::list(named));
        });
    }
    const std::string& language(const std::string& code) {
        return madeOnce(languageNames_, code, [&] { return Strings::Onboarding::languageName(code); });
    }
    const std::string& day(const Day& day) {
        return madeOnce(days_, day, [&] { return Strings::shortDay(day); });
    }
    const std::string& store(Store store) {
        return madeOnce(stores_, store, [&] { return Strings::storeName(store); });
    }
    // The stores' short names joined, as a row lists them.
    const std::string& labels(const std::vector<Store>& stores) {
        // These are the short names from displayName, unlike store() above, which gives the name
        // used inside sentences.
        return madeOnce(labels_, stores, [&] {
            std::vector<std::string> named;
            for (Store one : stores)
                named.emplace_back(displayName(one));
            return joined(named, dot);
        });
    }
    // What a store answered about a word in a country.
    const std::string& answer(Store store, const std::string& code, bool suggested) {
        // The sentence depends on the store, the country and the verdict, so all three form the
        // key. With one of them left out, one store's answer would be shown for another.
        return madeOnce(answers_, std::tuple(store, code, suggested), [&] {
            // The parameter hides the method of the same name, hence this->store.
            return suggested ? Strings::LocalWords::suggestedBy(this->store(store), country(code))
                             : Strings::LocalWords::notSuggestedBy(this->store(store), country(code));
        });
    }

  private:
    // An std::map leaves its elements in place when others are added, which lets a text returned
    // by reference stay valid while later rows fill the cache. A container that moves its elements
    // would break callers that hold two texts at once.
    std::map<std::string, std::string> countries_, places_, languageNames_;
    std::map<std::vector<std::string>, std::string> languages_;
    std::map<Day, std::string> days_;
    std::map<Store, std::string> stores_;
    std::map<std::vector<Store>, std::string> labels_;
    std::map<std::tuple<Store, std::string, bool>, std::string> answers_;
};

// The joined key must keep the form the model uses in checkingWords. The test for an empty set
// comes first so that no key string is built per candidate while no check runs.
bool isChecking(const Model& sheet, const Model::Row& row, const Model::Candidate& word) {
    const std::set<std::string>& running = sheet.checkingWords.get();
    return !running.empty() && running.contains(row.id + "|" + word.id());
}

// The caller works out stores and choice once per row and passes them in, as both would otherwise
// be worked out again for each candidate. A null choice leaves the candidate not chosen.
Candidate candidate(const Model::Candidate& word, const Model::Row& row, const Model& sheet,
                    const Model::Candidate* choice, const std::vector<Store>& stores, Texts& texts) {
    Candidate made;
    made.id = word.id();
    made.text = word.text;
    made.chosen = choice && choice->id() == made.id;
    // Refusal needs an answer from every store of the row. With two stores, one answering no and
    // the other not checked yet, refused is false: the candidate gets no mark and its help says it
    // was not checked.
    const bool refused = word.refused(stores);
    // The order decides the mark: a running check hides an earlier verdict, and one store's
    // suggestion outweighs another's refusal.
    if (isChecking(sheet, row, word))
        made.mark = "checking";
    else if (word.suggested())
        made.mark = "suggested";
    else if (refused)
        made.mark = "refused";
    if (word.source == LocalCandidate::Source::you)
        made.byYou = texts.byYou;
    // Unlike the mark, the help ignores a running check and tells what the stored checks say so
    // far.
    made.help = word.suggested() ? texts.suggested : refused ? texts.notSuggested : texts.notChecked;
    return made;
}

// Builds one line from the answers in the row's store order, followed by a single day, the latest
// among them. Two stores checked on the 3rd and the 5th give both answers and then the 5th.
Checks checks(const Model::Candidate& chosen, const Model::Row& row, const Model& sheet,
              const std::vector<Store>& stores, Texts& texts) {
    std::vector<std::string> answers;
    std::optional<Day> latest;
    for (Store store : stores) {
        const auto found = chosen.checks.find(store);
        // A store that has not been checked adds no answer, so the line may cover only some of the
        // row's stores.
        if (found == chosen.checks.end())
            continue;
        answers.push_back(texts.answer(store, row.country, found->second.suggested));
        // The first answer sets latest and a later one only moves it forward. It therefore has a
        // value whenever answers is not empty, which the dereference below relies on.
        if (!latest || *latest < found->second.day)
            latest = found->second.day;
    }
    Checks made;
    // Looks at all the candidate's checks, while the text covers only the stores in which the row
    // has a phrase.
    made.suggested = chosen.suggested();
    // With no answer yet and a check running, the text stays empty rather than claiming that the
    // word was not checked.
    if (!answers.empty())
        made.text = joined(answers, dot) + dot + texts.day(*latest);
    else if (!isChecking(sheet, row, chosen))
        made.text = texts.notChecked;
    return made;
}

// Each row gets its candidates and the field for an own word. A kept or used row then gets its
// settled text and returns early, so checks and actions are present only on open rows.
Row rowWith(const Model::Row& row, const Model& sheet, Texts& texts) {
    const std::vector<Store> stores = row.stores();
    // Points into row.candidates, so the row must stay unchanged until this method returns.
    const Model::Candidate* choice = row.chosen();
    Row made;
    made.id = row.id;
    made.place = texts.place(row.country);
    made.stores = texts.labels(stores);
    made.languages = texts.languages(row.languages);
    made.candidates.reserve(row.candidates.size());
    for (const Model::Candidate& word : row.candidates)
        made.candidates.push_back(candidate(word, row, sheet, choice, stores, texts));
    const std::map<std::string, std::string>& drafts = sheet.drafts.get();
    const auto draft = drafts.find(row.id);
    made.own = Own{texts.yourWord, draft == drafts.end() ? std::string() : draft->second, texts.check,
                   texts.checkHelp};

    switch (row.state.kind) {
        case Kind::kept:
            // A row kept without a stored reason gets the plain text, not a sentence with an empty
            // reason in it.
            made.settled =
                row.state.text.empty() ? texts.kept : Strings::LocalWords::keptBecause(row.state.text);
            return made;
        case Kind::used:
            // The day is optional in the state, so a used row without one is shown with a default
            // Day instead of reading an empty optional.
            made.settled = Strings::LocalWords::usedSince(Strings::quoted(row.state.text),
                                                          texts.day(row.state.day.value_or(Day{})));
            return made;
        case Kind::notAsked:
        case Kind::proposed:
        case Kind::nothing:
            break;
    }
    // Without candidates, only the kind nothing says that no usable word was found; the other open
    // kinds read as not asked. With candidates there is a choice, since chosen() falls back to the
    // first one.
    if (row.candidates.empty())
        made.empty = row.state.kind == Kind::nothing ? texts.nothingUsable : texts.notAsked;
    else if (choice)
        made.checks = checks(*choice, row, sheet, stores, texts);

    // A write on this row and the run over all suggested words both lock the buttons, but the
    // switching text appears only on rows listed in working.
    const bool busy = sheet.working.get().contains(row.id);
    const bool usingAll = sheet.usingAll.get();
    Actions actions;
    actions.use = texts.use;
    if (busy)
        actions.working = texts.switching;
    // Any choice will do, even one that no store suggests: the checks inform the user and do not
    // block the word.
    actions.useEnabled = choice && !usingAll && !busy;
    actions.useHelp =
        choice ? Strings::LocalWords::useHelp(Strings::quoted(choice->text), Strings::quoted(row.word))
               : texts.notAsked;
    actions.keep = texts.keepThis;
    actions.keepEnabled = !busy && !usingAll;
    actions.keepHelp = texts.keepHelp;
    made.actions = std::move(actions);
    return made;
}

// A group without its rows.
Group groupHead(std::string id, const std::string& word, const std::vector<std::string>& from, bool foreign,
                size_t rows, const Model& sheet, Texts& texts) {
    // Foreign letters take precedence over the languages the keyword was copied from, and of those
    // languages only the first is named.
    std::string origin;
    if (foreign)
        origin = Strings::LocalWords::foreignLetters();
    else if (!from.empty())
        origin = Strings::LocalWords::copiedFrom(texts.language(from.front()));
    else
        origin = Strings::LocalWords::copiedAsWritten();
    Group made;
    made.id = std::move(id);
    made.word = Strings::quoted(word);
    const auto count = static_cast<int64_t>(rows);
    made.detail = origin + dot + Strings::Count::countries(count);
    // Three countries give no "show all" text, four do.
    if (count >= 4)
        made.showAll = Strings::Lists::showAll(count);
    // The lookup uses made.id because the parameter id has been moved from by now.
    made.expanded = sheet.expanded.get().contains(made.id);
    return made;
}

Group groupWith(const Model::Group& group, const Model& sheet, Texts& texts) {
    Group made =
        groupHead(group.id(), group.word, group.from, group.foreign, group.rows.size(), sheet, texts);
    for (const Model::Row& one : group.rows)
        made.rows.push_back(rowWith(one, sheet, texts));
    return made;
}

// The sheet's groups as LocalWordsModel::groups() folds them, pointing at its rows.
std::vector<std::vector<const Model::Row*>> groupedRows(const std::vector<Model::Row>& rows) {
    // Holds pointers into rows, so the vector passed in must outlive the result and must not
    // change while it is in use.
    std::vector<std::vector<const Model::Row*>> made;
    std::unordered_map<std::string_view, size_t> byKey;
    for (const Model::Row& row : rows) {
        // Cuts the country off the row id at the last bar, so "c|k|de" gives "c|k". Searching from
        // the end keeps the cut right even if the concept contains a bar. The key is a view into
        // the row's id and copies nothing.
        const std::string_view key = std::string_view(row.id).substr(0, row.id.rfind('|'));
        // A new key takes the next free index and a known key keeps its own. Rows "c|k|de",
        // "c|m|de" and "c|k|fr" get indexes 0, 1 and 0: two groups, in the order of their first
        // rows.
        const auto [found, added] = byKey.try_emplace(key, made.size());
        if (added)
            made.emplace_back();
        made[found->second].push_back(&row);
    }
    return made;
}

}  // namespace

// For a single row on its own. The cache lasts for this call only, so presenting many rows this
// way would work out the shared texts again each time.
Row row(const Model::Row& row, const Model& sheet) {
    Texts texts;
    return rowWith(row, sheet, texts);
}

Group group(const Model::Group& group, const Model& sheet) {
    Texts texts;
    return groupWith(group, sheet, texts);
}

namespace {

// The view without its groups.
View viewHead(const Model& sheet) {
    const Model::Phase phase = sheet.phase.get();
    const bool asking = phase.kind == Model::Phase::Kind::asking;
    const bool usingAll = sheet.usingAll.get();
    // The one count serves both the find button and the cost line, so the two agree.
    const auto toAsk = static_cast<int64_t>(sheet.toAsk().size());

    View view;
    view.title = Strings::LocalWords::title();
    view.lead = Strings::LocalWords::lead();
    view.done = Strings::LocalWords::done();
    // Each of the two buttons is disabled by the other's work: find while all suggested words are
    // being put to use, useAll while the AI is being asked. A button's own work shows as its
    // working text instead.
    view.find = Action{Strings::LocalWords::find(),
                       asking ? std::optional(Strings::LocalWords::asking()) : std::nullopt,
                       toAsk > 0 && !usingAll, std::nullopt};
    view.useAll = Action{Strings::LocalWords::useAllSuggested(),
                         usingAll ? std::optional(Strings::LocalWords::switching()) : std::nullopt,
                         sheet.suggestedCount() > 0 && !asking, Strings::LocalWords::useAllHelp()};
    view.cost = toAsk > 0 ? Strings::LocalWords::oneProposalFor(toAsk) : Strings::LocalWords::allAsked();
    if (const std::optional<AIQuota>& quota = sheet.quota.get())
        view.cost += dot + Strings::AIService::left(*quota);

    // There is room for one status, and the first that applies wins: a failed phase, a problem, a
    // wait note, then the progress of the checks. Only the first two are marked as failed.
    if (phase.kind == Model::Phase::Kind::failed)
        view.status = Status{phase.message, true};
    else if (const std::optional<std::string>& problem = sheet.problem.get())
        view.status = Status{*problem, true};
    else if (const std::optional<std::string>& note = sheet.waitNote.get())
        view.status = Status{*note, false};
    else if (const std::optional<Model::Progress>& checking = sheet.checking.get())
        view.status = Status{Strings::LocalWords::checking(checking->done, checking->total), false};

    // An empty list means nothing while the needs are still being read, so the "nothing needed"
    // text waits until loading is over.
    view.loading = phase.kind == Model::Phase::Kind::loading;
    if (!view.loading && sheet.rows.get().empty())
        view.nothingNeeded = Strings::LocalWords::nothingNeeded();
    view.showLess = Strings::Lists::showLess();
    return view;
}

}  // namespace

// Gives no view when no sheet is shown. The shared_ptr keeps the sheet alive until the view is
// complete.
std::optional<View> present(const AppModel& model) {
    const std::shared_ptr<LocalWordsModel> sheet = LocalWordsSheet::shown(model);
    if (!sheet)
        return std::nullopt;
    View view = viewHead(*sheet);
    // One cache for all groups, so a country that appears in many of them is named once.
    Texts texts;
    for (const Model::Group& one : sheet->groups())
        view.groups.push_back(groupWith(one, *sheet, texts));
    return view;
}

namespace {

// One writer for the answer line and for the value tree.
template <typename W>
void put(W& out, const Action& action) {
    // The number counts every field the object can have, optional ones included: title, working,
    // enabled and help make 4. Keep it in step when a field is added; the other put overloads
    // follow the same rule.
    out.beginObject(4);
    out.field("title", action.title).optional("working", action.working).field("enabled", action.enabled);
    out.optional("help", action.help);
    out.endObject();
}

template <typename W>
void put(W& out, const Status& status) {
    out.beginObject(2);
    out.field("text", status.text).field("failed", status.failed);
    out.endObject();
}

template <typename W>
void put(W& out, const Candidate& candidate) {
    out.beginObject(6);
    out.field("id", candidate.id).field("text", candidate.text).field("chosen", candidate.chosen);
    out.optional("mark", candidate.mark).optional("byYou", candidate.byYou).field("help", candidate.help);
    out.endObject();
}

template <typename W>
void put(W& out, const Checks& checks) {
    out.beginObject(2);
    out.field("text", checks.text).field("suggested", checks.suggested);
    out.endObject();
}

template <typename W>
void put(W& out, const Own& own) {
    out.beginObject(4);
    out.field("placeholder", own.placeholder).field("draft", own.draft).field("check", own.check);
    out.field("checkHelp", own.checkHelp);
    out.endObject();
}

template <typename W>
void put(W& out, const Actions& actions) {
    out.beginObject(7);
    out.field("use", actions.use)
        .optional("working", actions.working)
        .field("useEnabled", actions.useEnabled);
    out.field("useHelp", actions.useHelp)
        .field("keep", actions.keep)
        .field("keepEnabled", actions.keepEnabled);
    out.field("keepHelp", actions.keepHelp);
    out.endObject();
}

template <typename W>
void put(W& out, const Row& row);
// Must be declared before putArray, which calls put for groups ahead of this overload's
// definition. Argument-dependent lookup does not look inside an unnamed namespace, so a later
// definition alone would not be found.
template <typename W>
void put(W& out, const Group& group);

template <typename W, typename T>
void putEach(W& out, std::string_view name, const std::vector<T>& items) {
    out.key(name);
    out.beginArray(items.size());
    for (const T& item : items)
        put(out, item);
    out.endArray();
}

template <typename W>
void put(W& out, const Row& row) {
    out.beginObject(10);
    out.field("id", row.id)
        .field("place", row.place)
        .field("stores", row.stores)
        .field("languages", row.languages);
    out.optional("settled", row.settled).optional("empty", row.empty);
    putEach(out, "candidates", row.candidates);
    // For a settled row, or for checks on a row without candidates, the key itself is left out, so
    // a reader must allow for its absence.
    if (row.checks) {
        out.key("checks");
        put(out, *row.checks);
    }
    out.key("own");
    put(out, row.own);
    if (row.actions) {
        out.key("actions");
        put(out, *row.actions);
    }
    out.endObject();
}

// A group whose rows `rows` writes, as one array.
template <typename W, typename Rows>
void putGroup(W& out, const Group& group, Rows&& rows) {
    out.beginObject(6);
    out.field("id", group.id).field("word", group.word).field("detail", group.detail);
    out.optional("showAll", group.showAll).field("expanded", group.expanded);
    // The callback must write exactly one value, since the key is already out. It lets put pass a
    // finished vector while writePresented makes its rows as it goes.
    out.key("rows");
    rows();
    out.endObject();
}

// Writes the array alone, for places where the key has already been written; putEach writes the
// key too.
template <typename W, typename T>
void putArray(W& out, const std::vector<T>& items) {
    out.beginArray(items.size());
    for (const T& item : items)
        put(out, item);
    out.endArray();
}

template <typename W>
void put(W& out, const Group& group) {
    putGroup(out, group, [&] { putArray(out, group.rows); });
}

// The view whose groups `groups` writes, as one array.
template <typename W, typename Groups>
void putView(W& out, const View& view, Groups&& groups) {
    out.beginObject(12);
    out.field("title", view.title).field("lead", view.lead).field("done", view.done);
    out.key("find");
    put(out, view.find);
    out.key("useAll");
    put(out, view.useAll);
    out.field("cost", view.cost);
    if (view.status) {
        out.key("status");
        put(out, *view.status);
    }
    out.field("loading", view.loading).optional("nothingNeeded", view.nothingNeeded);
    // As in putGroup, the callback owes exactly one array. It runs between the fields before and
    // after it, so a streaming caller does its row work at this point.
    out.key("groups");
    groups();
    out.field("showLess", view.showLess);
    out.key("glyphs");
    // viewHead does not set the glyphs, so these are the values a new View starts with.
    putGlyphs(out, {{"translate", view.glyphs.translate},
                    {"checkCircle", view.glyphs.checkCircle},
                    {"minusCircle", view.glyphs.minusCircle},
                    {"warningCircle", view.glyphs.warningCircle}});
    out.endObject();
}

template <typename W>
void put(W& out, const View& view) {
    putView(out, view, [&] { putArray(out, view.groups); });
}

// Runs the same put templates into a JSON value instead of a stream, so both forms have the same
// fields. It stands after the put overloads because it needs them declared.
template <typename T>
void tree(JSON& json, const T& value) {
    JSONTree out(json);
    put(out, value);
}

}  // namespace

// The to_json overloads stand outside the unnamed namespace, beside their types, where
// argument-dependent lookup can find them.
void to_json(JSON& json, const Action& action) {
    tree(json, action);
}
void to_json(JSON& json, const Status& status) {
    tree(json, status);
}
void to_json(JSON& json, const Candidate& candidate) {
    tree(json, candidate);
}
void to_json(JSON& json, const Checks& checks) {
    tree(json, checks);
}
void to_json(JSON& json, const Own& own) {
    tree(json, own);
}
void to_json(JSON& json, const Actions& actions) {
    tree(json, actions);
}
void to_json(JSON& json, const Row& row) {
    tree(json, row);
}
void to_json(JSON& json, const Group& group) {
    tree(json, group);
}
void to_json(JSON& json, const View& view) {
    tree(json, view);
}

// Each row is presented as it is written, and the groups point at the sheet's rows: a sheet of
// thousands of rows is neither copied into groups nor kept whole as a view.
void writePresented(JSONStream& out, const AppModel& model) {
    const std::shared_ptr<LocalWordsModel> sheet = LocalWordsSheet::shown(model);
    if (!sheet) {
        // Without a sheet the answer is still one complete JSON value, matching the empty optional
        // from present.
        out.value(nullptr);
        return;
    }
    // Its groups stay empty here; the callback below writes them straight to the stream.
    const View view = viewHead(*sheet);
    Texts texts;
    putView(out, view, [&] {
        // These pointers refer to the sheet's own rows, so nothing may change the rows until the
        // callback has finished.
        const std::vector<std::vector<const Model::Row*>> grouped = groupedRows(sheet->rows.get());
        out.beginArray(grouped.size());
        for (const std::vector<const Model::Row*>& rows : grouped) {
            // A group is created only together with its first row, so front() always exists. The
            // word, origin and foreign flag of the whole group come from that row.
            const Model::Row& first = *rows.front();
            // The row id without its country equals the id of the model's Group, which the lookup
            // in expanded depends on.
            const Group group = groupHead(first.id.substr(0, first.id.rfind('|')), first.word, first.from,
                                          first.foreign, rows.size(), *sheet, texts);
            putGroup(out, group, [&] {
                out.beginArray(rows.size());
                // Each presented row is a temporary that is gone before the next is made, so only
                // one is held at a time, however long the sheet.
                for (const Model::Row* row : rows)
                    put(out, rowWith(*row, *sheet, texts));
                out.endArray();
            });
        }
        out.endArray();
    });
}

}  // namespace quorvel::LocalWordsPresenter
