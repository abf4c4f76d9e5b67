#pragma once
// The to-do page as the web page draws it: one tree of plain records rooted in ToDoPage, built fresh
// for every request. Optional fields are left out of the JSON, never written as null. Cards and rows
// carry their step for the page's actions; it is never written.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/NextSteps/NextStep.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelModels/Glyphs/Ph.h"
#include "QuorvelModels/NextSteps/ToDoEmpty.h"
#include "QuorvelModels/Shared/Hue.h"

namespace quorvel {

class JSONStream;

struct ToDoAction {
    std::string title;
    std::string help;
    bool enabled = true;
    bool operator==(const ToDoAction&) const = default;
};

struct ToDoElsewhere {
    Store store = Store::appStore;
    int64_t count = 0;
    std::string title;
    // The link's tooltip, written under "help".
    std::string help() const;
    bool operator==(const ToDoElsewhere&) const = default;
};

struct ToDoHiddenNote {
    std::string text;
    std::string showAgain;
    bool operator==(const ToDoHiddenNote&) const = default;
};

struct ToDoNotice {
    std::string id;
    std::optional<int64_t> appID;
    std::string text;
    std::string undo;
    int64_t serial = 0;
    bool operator==(const ToDoNotice&) const = default;
};

struct ToDoCountry {
    std::string code;
    std::string name;
    bool chosen = false;
    std::string help;
    bool operator==(const ToDoCountry&) const = default;
};

struct ToDoMeter {
    std::string legend;
    std::optional<std::string> qualifier;
    std::optional<std::string> qualifierHelp;
    std::optional<int64_t> value;
    std::optional<std::string> valueText;
    std::optional<double> reference;
    std::optional<std::string> referenceText;
    std::optional<std::string> absent;
    std::optional<std::string> note;
    std::string accessibility;

    // A market's popularity against the middle of the app's own keywords; estimated ones say so.
    static ToDoMeter popularity(const BetterKeywordReading::Market& market, Store store);
    // Its difficulty against the app's own; without one, why the store gives none.
    static ToDoMeter difficulty(const BetterKeywordReading::Market& market, Store store);
    bool operator==(const ToDoMeter&) const = default;
};

struct ToDoRank {
    std::string legend;
    std::optional<int64_t> rank;
    std::string text;
    std::string note;
    bool operator==(const ToDoRank&) const = default;
};

struct ToDoBetterMarket {
    std::string country;
    ToDoMeter popularity;
    ToDoMeter difficulty;
    ToDoRank rank;
    std::string why;
    bool operator==(const ToDoBetterMarket&) const = default;
};

struct ToDoBetterCard {
    std::string id;
    NextStep step;
    std::string phrase;
    std::vector<ToDoCountry> countries;
    ToDoBetterMarket shown;
    bool tracked = false;
    ToDoAction track;
    std::string trackedTitle;
    ToDoAction notNow;

    // The step's reading in the chosen country when the reading has one, else in its lead market;
    // none without a reading or a lead market.
    static std::optional<ToDoBetterCard> make(const NextStep& step, const std::optional<std::string>& chosen,
                                              bool tracked, Day today);
    bool operator==(const ToDoBetterCard&) const = default;
};

struct ToDoBetterSection {
    std::string title;
    std::string detail;
    std::vector<ToDoBetterCard> cards;
    std::optional<ToDoEmpty> empty;
    bool operator==(const ToDoBetterSection&) const = default;
};

// A row's track control: the button, what shows once done, or the work under way.
struct ToDoTrack {
    struct Available {
        ToDoAction action;
        bool operator==(const Available&) const = default;
    };
    struct Done {
        std::string title;
        bool operator==(const Done&) const = default;
    };
    struct Working {
        bool operator==(const Working&) const = default;
    };
    std::variant<Available, Done, Working> value;
    bool operator==(const ToDoTrack&) const = default;
};

struct ToDoChangeRow {
    std::string id;
    NextStep step;
    Ph glyph = Ph::lightbulb;
    Hue hue = Hue::graphite;
    Hue legendHue = Hue::graphite;
    std::string legend;
    std::vector<std::string> countries;
    std::string title;
    std::string summary;
    bool expanded = false;
    std::optional<ToDoAction> prepare;
    std::string evidenceLegend;
    std::vector<StepLine> evidence;
    std::string editLegend;
    std::vector<StepLine> edit;
    std::optional<ToDoTrack> track;
    std::optional<ToDoAction> keyword;
    std::optional<int64_t> keywordPhrase;
    std::optional<ToDoAction> localWords;
    ToDoAction notNow;
    std::string toggle;

    static ToDoChangeRow make(const NextStep& step, Day today, bool expanded, bool tracked, bool working);
    // The first evidence line, after the names of its countries when the step concerns several.
    static std::string summaryOf(const NextStep& step, const std::vector<StepLine>& evidence);
    bool operator==(const ToDoChangeRow&) const = default;
};

struct ToDoChangesSection {
    std::string title;
    std::optional<std::string> detail;
    std::vector<ToDoChangeRow> rows;
    std::optional<ToDoEmpty> empty;
    std::optional<std::string> showMore;
    bool operator==(const ToDoChangesSection&) const = default;
};

struct ToDoPage {
    std::optional<int64_t> appID;
    std::string headline;
    int64_t count = 0;
    std::string intro;
    std::optional<std::string> order;
    std::optional<std::string> waiting;
    std::optional<std::string> problem;
    bool loading = false;
    std::vector<ToDoElsewhere> elsewhere;
    std::optional<ToDoBetterSection> better;
    ToDoChangesSection changes;
    std::optional<ToDoHiddenNote> hidden;
    std::optional<ToDoNotice> notice;
    bool operator==(const ToDoPage&) const = default;
};

// Country codes as the page's texts list them: upper-cased, joined with ", ".
std::string upperCountries(const std::vector<std::string>& codes);

void to_json(JSON& json, const ToDoEmpty& empty);
void to_json(JSON& json, const ToDoAction& action);
void to_json(JSON& json, const ToDoElsewhere& link);
void to_json(JSON& json, const ToDoHiddenNote& note);
void to_json(JSON& json, const ToDoNotice& notice);
void to_json(JSON& json, const ToDoCountry& country);
void to_json(JSON& json, const ToDoMeter& meter);
void to_json(JSON& json, const ToDoRank& rank);
void to_json(JSON& json, const ToDoBetterMarket& market);
void to_json(JSON& json, const ToDoBetterCard& card);
void to_json(JSON& json, const ToDoBetterSection& section);
void to_json(JSON& json, const ToDoTrack& track);
void to_json(JSON& json, const ToDoChangeRow& row);
void to_json(JSON& json, const ToDoChangesSection& section);
void to_json(JSON& json, const ToDoPage& page);
// The page written straight into an answer line, the same text as its value tree.
void write(JSONStream& out, const ToDoPage& page);

}  // namespace quorvel
