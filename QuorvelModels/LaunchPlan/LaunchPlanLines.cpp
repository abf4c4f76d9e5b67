/*
 * Turns a loaded launch plan into the display lines of its page and writes those lines as JSON.
 * Steps take their text and button from words(), then gain a number, a state word and the mark of
 * the step to take next. Keyword rows get their gauges from popularity() and difficulty(), which
 * both limit the value with bounded() before deriving the fraction and the figure. Each line type
 * has one put template that serves both the JSON tree and the text stream, so a field added there
 * reaches both forms.
 */
#include "QuorvelModels/LaunchPlan/LaunchPlanLines.h"

#include <algorithm>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Strings/Competition.h"
#include "QuorvelCore/Strings/Plan.h"
#include "QuorvelCore/Strings/SideNav.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel {

namespace {

// Keeps a gauge value within 0 and 100, so that the fraction made from it stays within 0 and 1:
// 130 becomes 100 and -5 becomes 0.
int64_t bounded(int64_t value) {
    return std::clamp<int64_t>(value, 0, 100);
}

// The store names of the header are the stores' own, written the same in every language.
std::string_view storeName(Store store) {
    switch (store) {
        case Store::appStore:
            return "App Store";
        case Store::iPad:
            return "App Store · iPad";
        case Store::mac:
            return "Mac App Store";
        case Store::googlePlay:
            return "Google Play";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // that warns about unhandled enumerators can point at a store added later.
    return "App Store";
}

// Sorts the languages into written and missing, then picks the sentence by which of the two lists
// is empty. With French written and German not, neither is empty and the last sentence names both.
std::string listingDetail(const LaunchPlanModel& model) {
    // Must come first: with no listings the missing list is empty as well, and the next test would
    // say "written in" with no language to name.
    if (model.listings.empty())
        return Strings::Plan::listingNeedsKeywords();
    std::vector<std::string> written;
    std::vector<std::string> missing;
    // The conditional yields a reference to one of the two vectors, so the name lands in the real
    // list, and both lists keep the model's order.
    for (const LaunchListing& listing : model.listings)
        (listing.written ? written : missing).push_back(Strings::languageName(listing.language.locale));
    if (missing.empty())
        return Strings::Plan::writtenIn(Strings::list(written));
    if (written.empty())
        return Strings::Plan::notWrittenYet(Strings::list(missing));
    return Strings::Plan::writtenInNotYet(Strings::list(written), Strings::list(missing));
}

std::string stateWord(LaunchStep::State state) {
    switch (state) {
        case LaunchStep::State::done:
            return Strings::Plan::stepDone();
        case LaunchStep::State::partly:
            return Strings::Plan::stepPartly();
        case LaunchStep::State::toDo:
            return Strings::Plan::stepToDo();
    }
    return Strings::Plan::stepToDo();
}

}  // namespace

// These texts are written into the JSON and matched again by launchStepAction, so changing one
// changes what a client must send back.
std::string_view rawValue(LaunchStepLine::Action action) {
    switch (action) {
        case LaunchStepLine::Action::edit:
            return "edit";
        case LaunchStepLine::Action::findMore:
            return "findMore";
        case LaunchStepLine::Action::writeListing:
            return "writeListing";
        case LaunchStepLine::Action::linkIt:
            return "linkIt";
    }
    return "edit";
}

// Compares with the texts of rawValue, so reading and writing cannot drift apart. The match is
// exact, case included. A new action has to be added to this list too, or its text is refused.
std::optional<LaunchStepLine::Action> launchStepAction(std::string_view text) {
    for (const LaunchStepLine::Action action :
         {LaunchStepLine::Action::edit, LaunchStepLine::Action::findMore,
          LaunchStepLine::Action::writeListing, LaunchStepLine::Action::linkIt})
        if (rawValue(action) == text)
            return action;
    return std::nullopt;
}

namespace LaunchPlanLines {

std::vector<LaunchStepLine> steps(const LaunchPlanModel& model) {
    const std::vector<LaunchStep> all = model.steps();
    auto current = std::find_if(all.begin(), all.end(),
                                [](const LaunchStep& step) { return step.state != LaunchStep::State::done; });
    std::vector<LaunchStepLine> lines;
    for (size_t i = 0; i < all.size(); ++i) {
        Words said = words(all[i], model);
        // Filled by position, so the values must follow the field order of LaunchStepLine.
        // Swapping two string fields there would still compile and show the texts in the wrong
        // places. The number is the index plus one.
        lines.push_back({all[i].kind, static_cast<int64_t>(i) + 1, std::move(said.title),
                         std::move(said.detail), all[i].state, stateWord(all[i].state), said.action,
                         std::move(said.actionTitle),
                         current != all.end() && static_cast<size_t>(current - all.begin()) == i});
    }
    return lines;
}

// Gives a step its title, detail, action and button title. The detail depends on the plan, while
// the action is fixed by the kind of step.
Words words(const LaunchStep& step, const LaunchPlanModel& model) {
    switch (step.kind) {
        case LaunchStep::Kind::whatItDoes: {
            // Trimmed before the test, so a brief made of nothing but whitespace is reported as
            // missing.
            std::string brief = model.brief ? trimmingWhitespace(model.brief->text) : std::string();
            return {Strings::Plan::stepWhatItDoes(),
                    brief.empty() ? Strings::Plan::briefMissing() : std::move(brief),
                    LaunchStepLine::Action::edit, Strings::Plan::edit()};
        }
        case LaunchStep::Kind::keywords:
            return {Strings::Plan::stepKeywords(),
                    model.keywords == 0 ? Strings::Plan::noKeyword()
                                        : Strings::Plan::keywordsMeasured(
                                              model.keywords, static_cast<int64_t>(model.countries.size())),
                    LaunchStepLine::Action::findMore, Strings::Plan::findMore()};
        case LaunchStep::Kind::listing:
            return {Strings::Plan::stepListing(), listingDetail(model), LaunchStepLine::Action::writeListing,
                    Strings::SideNav::writeYourListing()};
        case LaunchStep::Kind::launch:
            return {Strings::Plan::stepLaunch(),
                    model.linked() ? Strings::Plan::launchLinked() : Strings::Plan::launchToDo(),
                    LaunchStepLine::Action::linkIt, Strings::Plan::linkIt()};
    }
    // For a kind outside the enumerators: empty texts, and the action is value-initialized to the
    // first enumerator, edit.
    return {};
}

// Makes one line per row, in the model's order. A figure the row lacks leaves its gauge unset,
// which keeps "not measured" apart from a measured 0.
std::vector<LaunchKeywordLine> keywords(const LaunchPlanModel& model) {
    std::vector<LaunchKeywordLine> lines;
    for (const LaunchKeyword& row : model.rows) {
        LaunchKeywordLine line;
        line.id = row.phraseID;
        line.keyword = row.keyword;
        line.country = Strings::countryName(row.country);
        if (row.popularity)
            line.popularity = popularity(*row.popularity);
        if (row.competition)
            line.difficulty = difficulty(*row.competition);
        // Tests whether the count exists, not whether it is above zero: a known count of 0 still
        // gets the count text, its help and smallKnown.
        if (row.smallApps) {
            line.small = Strings::Plan::smallApps(*row.smallApps);
            line.smallHelp = Strings::Plan::smallAppsHelp(*row.smallApps, row.known);
            line.smallKnown = true;
        } else {
            line.small = Strings::Plan::noRatingsYet();
        }
        // Takes the first three ids at most. The minimum keeps the end iterator inside the vector:
        // five ids give three, two give two, none gives an empty list.
        line.smallIDs.assign(row.smallAppIDs.begin(),
                             row.smallAppIDs.begin() +
                                 static_cast<std::ptrdiff_t>(std::min<size_t>(3, row.smallAppIDs.size())));
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string header(const LaunchPlanModel& model) {
    const std::string_view store = storeName(model.app.store);
    // Without keywords the sentence names the store alone, and the countries are not looked at.
    if (model.keywords == 0)
        return Strings::Plan::headerNoKeyword(store);
    std::vector<std::string> names;
    for (const std::string& country : model.countries)
        names.push_back(Strings::countryName(country));
    return Strings::Plan::header(store, model.keywords, Strings::list(names));
}

// The figure is made from the limited value, so text and fraction agree: an estimate of 42 gives
// 42, 0.42 and "~42", a measured one "42". The word stays unset.
LaunchGauge popularity(const PopularityFigure& figure) {
    LaunchGauge gauge;
    const bool estimated = figure.isEstimate();
    gauge.value = bounded(figure.value());
    gauge.fraction = static_cast<double>(gauge.value) / 100.0;
    gauge.figure = (estimated ? "~" : "") + std::to_string(gauge.value);
    gauge.help = Strings::Plan::popularityHelp(gauge.value, estimated);
    return gauge;
}

// The value is derived from the median review count, while the word comes from the competition's
// own label and is not worked out from the limited value. The figure never carries the "~" of an
// estimate.
LaunchGauge difficulty(const Competition& competition) {
    LaunchGauge gauge;
    gauge.value = bounded(Competition::difficulty(competition.medianReviews));
    gauge.fraction = static_cast<double>(gauge.value) / 100.0;
    gauge.figure = std::to_string(gauge.value);
    gauge.word = competition.label();
    gauge.help = Strings::Competition::difficultyHelp(competition);
    return gauge;
}

}  // namespace LaunchPlanLines

namespace {

template <typename Out>
void put(Out& out, const LaunchStepLine& line) {
    out.beginObject(9);
    // The kind goes out as its enumerator's number, unlike state and action, so reordering
    // LaunchStep::Kind changes the output.
    out.field("kind", static_cast<int64_t>(line.kind))
        .field("number", line.number)
        .field("title", line.title)
        .field("detail", line.detail)
        .field("state", storedValue(line.state))
        .field("stateWord", line.stateWord)
        .field("action", rawValue(line.action))
        .field("actionTitle", line.actionTitle)
        .field("primary", line.primary);
    out.endObject();
}

template <typename Out>
void put(Out& out, const LaunchGauge& gauge) {
    out.beginObject(6);
    out.field("value", gauge.value).field("fraction", gauge.fraction).field("figure", gauge.figure);
    out.optional("word", gauge.word).field("help", gauge.help).field("hue", Hues::rawValue(gauge.hue));
    out.endObject();
}

template <typename Out>
void put(Out& out, const LaunchKeywordLine& line) {
    out.beginObject(9);
    out.field("id", line.id).field("keyword", line.keyword).field("country", line.country);
    out.optional("popularity", line.popularity).optional("difficulty", line.difficulty);
    out.field("small", line.small).optional("smallHelp", line.smallHelp);
    // Written by hand as an array, so the key is present even when there are no ids.
    out.key("smallIDs");
    out.beginArray(line.smallIDs.size());
    for (const std::string& id : line.smallIDs)
        out.value(id);
    out.endArray();
    out.field("smallKnown", line.smallKnown);
    out.endObject();
}

// Each line's tree and text come from its one put.
template <typename T>
void toTree(JSON& json, const T& value) {
    JSONTree tree(json);
    put(tree, value);
}

}  // namespace

void to_json(JSON& json, const LaunchStepLine& line) {
    toTree(json, line);
}
void to_json(JSON& json, const LaunchGauge& gauge) {
    toTree(json, gauge);
}
void to_json(JSON& json, const LaunchKeywordLine& line) {
    toTree(json, line);
}
// The write overloads send the fields straight to the stream, without building a tree first.
void write(JSONStream& out, const LaunchStepLine& line) {
    put(out, line);
}
void write(JSONStream& out, const LaunchGauge& gauge) {
    put(out, gauge);
}
void write(JSONStream& out, const LaunchKeywordLine& line) {
    put(out, line);
}

}  // namespace quorvel
