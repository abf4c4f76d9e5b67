#pragma once
// The local-words sheet's view: title and actions, the cost line with the AI quota, the status line,
// then the groups of rows with their candidates, store checks, own word and buttons. Keeps no state;
// main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelModels/Glyphs/Ph.h"
#include "QuorvelModels/LocalWords/LocalWordsModel.h"

namespace quorvel {

class AppModel;
class JSONStream;

namespace LocalWordsPresenter {

struct Action {
    std::string title;
    std::optional<std::string> working;  // shown instead of the title while the action runs
    bool enabled = false;
    std::optional<std::string> help;
    bool operator==(const Action&) const = default;
};

struct Status {
    std::string text;
    bool failed = false;
    bool operator==(const Status&) const = default;
};

struct Candidate {
    std::string id;
    std::string text;
    bool chosen = false;
    std::optional<std::string> mark;  // "checking", "suggested" or "refused"
    std::optional<std::string> byYou;
    std::string help;
    bool operator==(const Candidate&) const = default;
};

struct Checks {
    std::string text;
    bool suggested = false;
    bool operator==(const Checks&) const = default;
};

struct Own {
    std::string placeholder;
    std::string draft;
    std::string check;
    std::string checkHelp;
    bool operator==(const Own&) const = default;
};

struct Actions {
    std::string use;
    std::optional<std::string> working;
    bool useEnabled = false;
    std::string useHelp;
    std::string keep;
    bool keepEnabled = false;
    std::string keepHelp;
    bool operator==(const Actions&) const = default;
};

struct Row {
    std::string id;
    std::string place;
    std::string stores;
    std::string languages;
    std::optional<std::string> settled;
    std::optional<std::string> empty;
    std::vector<Candidate> candidates;
    std::optional<Checks> checks;
    Own own;
    std::optional<Actions> actions;
    bool operator==(const Row&) const = default;
};

struct Group {
    std::string id;
    std::string word;
    std::string detail;
    std::optional<std::string> showAll;  // more than three rows
    bool expanded = false;
    std::vector<Row> rows;
    bool operator==(const Group&) const = default;
};

struct View {
    struct Glyphs {
        Ph translate = Ph::translate;
        Ph checkCircle = Ph::checkCircle;
        Ph minusCircle = Ph::minusCircle;
        Ph warningCircle = Ph::warningCircle;
        bool operator==(const Glyphs&) const = default;
    };
    std::string title;
    std::string lead;
    std::string done;
    Action find;
    Action useAll;
    std::string cost;
    std::optional<Status> status;
    bool loading = false;
    std::optional<std::string> nothingNeeded;
    std::vector<Group> groups;
    std::string showLess;
    Glyphs glyphs;
    bool operator==(const View&) const = default;
};

// The open sheet's view; nothing while no sheet is open.
std::optional<View> present(const AppModel& model);
Group group(const LocalWordsModel::Group& group, const LocalWordsModel& sheet);
Row row(const LocalWordsModel::Row& row, const LocalWordsModel& sheet);

// The open sheet's view written straight into the answer line (null without a sheet): a sheet of
// thousands of rows costs more as a value tree than to present.
void writePresented(JSONStream& out, const AppModel& model);

void to_json(JSON& json, const Action& action);
void to_json(JSON& json, const Status& status);
void to_json(JSON& json, const Candidate& candidate);
void to_json(JSON& json, const Checks& checks);
void to_json(JSON& json, const Own& own);
void to_json(JSON& json, const Actions& actions);
void to_json(JSON& json, const Row& row);
void to_json(JSON& json, const Group& group);
void to_json(JSON& json, const View& view);

}  // namespace LocalWordsPresenter

}  // namespace quorvel
