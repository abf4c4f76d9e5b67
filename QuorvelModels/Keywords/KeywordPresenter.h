#pragma once
// The keyword detail page: one tracked phrase of the shown app in one country, with its reading, five
// dials, the rank chart, the store's results, the experiment, where the reading comes from, and the
// note and tags of its concept. Pure functions of what the application model loaded; rebuilt at
// every request.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/ReadModels/KeywordDetailModel.h"
#include "QuorvelModels/Glyphs/Ph.h"
#include "QuorvelModels/Shared/Hue.h"
#include "QuorvelModels/Shared/LocalWordNote.h"

namespace quorvel {

class AppModel;
class KeywordNotesModel;

namespace KeywordPresenter {

struct Dial {
    // One styled run of a value. `style` is the run's role for the page's type: "numeral",
    // "ordinal", "text", "delta", "placeholder" or "raised".
    struct Part {
        std::string text{};
        Hue hue = Hue::ink;
        std::string style{};
        double size = 0;
        int64_t weight = 400;
        std::optional<Ph> glyph{};
        bool operator==(const Part&) const = default;
    };
    std::string label{};
    std::vector<Part> parts{};
    std::optional<std::string> help{};
    bool operator==(const Dial&) const = default;
};

struct Chart {
    struct Change {
        int64_t day = 0;  // index in the series
        std::string field{};
        bool operator==(const Change&) const = default;
    };
    struct Label {
        int64_t day = 0;  // index in the series
        std::string text{};
        bool operator==(const Label&) const = default;
    };
    int64_t days = 0;
    std::vector<std::optional<int64_t>> ranks{};
    std::vector<std::optional<std::string>> gaps{};
    std::vector<Change> changes{};
    std::vector<int64_t> ticks{};  // from the top down
    int64_t best = 1;              // the rank at the top of the axis
    int64_t worst = 1;             // the rank at the bottom
    std::vector<Label> labels{};
    std::optional<int64_t> provisional{};
    std::optional<std::string> provisionalText{};
    std::optional<std::string> empty{};
    bool operator==(const Chart&) const = default;
};

struct Reading {
    std::string text{};
    std::optional<std::string> suffix{};
    double size = 64;
    Hue hue = Hue::graphite;
    bool state = false;  // a state, not a figure
    std::optional<std::string> help{};
    bool operator==(const Reading&) const = default;
};

struct SerpRow {
    int64_t rank = 0;
    std::string storeID{};
    std::string store{};  // the phrase's store as stored
    std::string name{};
    std::optional<std::string> detail{};
    bool mine = false;
    std::optional<std::string> new_{};  // "new"
    std::optional<int64_t> delta{};
    std::optional<std::string> deltaHelp{};
    bool operator==(const SerpRow&) const = default;
};

struct Experiment {
    struct Tile {
        std::string value{};
        std::string label{};
        Hue hue = Hue::signal;
        bool operator==(const Tile&) const = default;
    };
    std::string title{};
    std::optional<std::string> replaces{};
    std::vector<Tile> tiles{};
    std::optional<std::string> note{};
    bool operator==(const Experiment&) const = default;
};

struct Notes {
    struct Glyphs {
        Ph tag = Ph::tag;
        Ph x = Ph::x;
        Ph plus = Ph::plus;
        Ph check = Ph::checkCircle;
        Ph warning = Ph::warningCircle;
        Ph question = Ph::question;
        bool operator==(const Glyphs&) const = default;
    };
    int64_t concept_ = 0;  // "concept"
    std::string title{};
    std::string help{};
    std::string shared{};
    std::string placeholder{};
    std::string note{};
    bool busy = false;
    std::optional<std::string> failure{};
    std::string save{};
    std::string saving{};
    std::string cancel{};
    std::string saved{};
    std::string tagsTitle{};
    std::vector<std::string> tags{};
    std::vector<std::string> removeHelps{};
    std::string addTag{};
    std::string add{};
    std::string adding{};
    std::string yourTags{};
    std::vector<std::string> others{};
    std::vector<std::string> addThis{};
    Glyphs glyphs{};
    bool operator==(const Notes&) const = default;
};

struct View {
    struct Period {
        int64_t days = 0;
        std::string title{};
        bool chosen = false;
        bool operator==(const Period&) const = default;
    };
    struct LocalWord {
        std::string text{};
        std::optional<std::string> find{};
        std::string focus{};
        Ph translate = Ph::translate;
        bool operator==(const LocalWord&) const = default;
    };
    int64_t phraseID = 0;
    std::string eyebrow{};
    std::vector<Period> periods{};
    std::string title{};
    std::optional<std::string> meaning{};
    std::optional<std::string> provisional{};
    std::optional<LocalWord> localWord{};
    Reading reading{};
    std::vector<Dial> dials{};
    std::string chartTitle{};
    std::string chartDetail{};
    Chart chart{};
    std::string topTitle{};
    std::string topDetail{};
    std::optional<std::string> oneSearch{};
    std::optional<std::string> topEmpty{};
    std::vector<SerpRow> top{};
    Experiment experiment{};
    std::vector<Dial::Part> provenanceTitle{};
    std::vector<std::string> provenance{};
    Notes notes{};
    std::string footnote{};
    Ph caretUp = Ph::caretUp;
    Ph caretDown = Ph::caretDown;
    bool operator==(const View&) const = default;
};

// What the page shows of the concept's note and tags, as the notes model holds them.
struct NoteState {
    std::string note{};
    std::vector<std::string> tags{};     // the concept's, in the notes model's order
    std::vector<std::string> allTags{};  // every tag in use, sorted
    bool busy = false;                   // a write of the concept is under way
    std::optional<std::string> failure{};
    bool operator==(const NoteState&) const = default;
};

// The view of the keyword page on screen; nothing on another page or before its detail is loaded
// (or while the loaded one belongs to another app, store or phrase). On the main thread.
// Creates the notes model on first use.
std::optional<View> present(AppModel& model, const std::optional<LocalWordNote::Line>& localWord);

// The device word and search depth of a store: "iPhone" 250, "iPad" 250, "Mac" 15, "Google Play" 30.
int64_t searchDepth(Store store);

// The whole view of a loaded detail, the chart over `keywordDays` days.
View view(const KeywordDetailModel& detail, int64_t keywordDays, const NoteState& notes,
          const std::optional<LocalWordNote::Line>& localWord);

Reading reading(const KeywordDetailModel& detail, int64_t cap);
std::optional<View::LocalWord> localWord(const std::optional<LocalWordNote::Line>& line,
                                         const std::string& concept_);
Experiment experiment(const KeywordDetailModel& detail);
std::vector<Dial::Part> provenanceTitle(const KeywordDetailModel& detail);
Notes notes(const NoteState& state, const KeywordDetailModel& detail);
// What the notes model holds of the detail's concept.
Notes notes(const KeywordNotesModel& model, const KeywordDetailModel& detail);
std::vector<SerpRow> top(const KeywordDetailModel& detail);
std::optional<std::string> oneSearch(const KeywordDetailModel& detail);

// The five dials: over 7 days, best rank, popularity, difficulty, correction.
std::vector<Dial> dials(const KeywordDetailModel& detail, const Calendar& calendar = Calendar::current());
// The length of the "All" period, the longest the keyword page reads.
inline constexpr int64_t allDays = 3650;
// Where the chart starts: at the first day of the detail's window, or at its first day with a
// reading (the "All" period, which would otherwise open on years before the keyword was tracked;
// the last day alone when no day has one).
enum class ChartStart { window, firstReading };
Chart chart(const KeywordDetailModel& detail, const Calendar& calendar = Calendar::utc(),
            ChartStart start = ChartStart::window);
// The day labels under the chart; always worked out in the Gregorian calendar in UTC.
std::vector<Chart::Label> labels(const std::vector<Day>& days, const Calendar& calendar = Calendar::utc());

// The view as the page reads it.
void to_json(JSON& json, const Dial::Part& part);
void to_json(JSON& json, const Dial& dial);
void to_json(JSON& json, const Chart::Change& change);
void to_json(JSON& json, const Chart::Label& label);
void to_json(JSON& json, const Chart& chart);
void to_json(JSON& json, const Reading& reading);
void to_json(JSON& json, const SerpRow& row);
void to_json(JSON& json, const Experiment::Tile& tile);
void to_json(JSON& json, const Experiment& experiment);
void to_json(JSON& json, const Notes::Glyphs& glyphs);
void to_json(JSON& json, const Notes& notes);
void to_json(JSON& json, const View::Period& period);
void to_json(JSON& json, const View::LocalWord& word);
void to_json(JSON& json, const View& view);

}  // namespace KeywordPresenter

}  // namespace quorvel
