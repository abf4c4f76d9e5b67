/*
 * Builds the JSON that draws the listing proposer page from const references to the models.
 * present() is the way in: it fills the page head, then leaves at the first state that fits, from
 * no app chosen, through loading, an unreleased app's draft and a missing language, to the live
 * listing with or without a proposal. Except when there is no page to draw, it ends in its finish
 * lambda, which fixes the key order. live() and column() share field() and chip(), so both sides
 * of the comparison have the same shape. traces() adds what is known of a store write.
 */
#include "QuorvelModels/Proposer/ProposerPresenter.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "QuorvelCore/AI/PlanChecks.h"
#include "QuorvelCore/AI/ProposalDiff.h"
#include "QuorvelCore/AI/ProposalText.h"
#include "QuorvelCore/AI/Proposer.h"
#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/ICUText.h"
#include "QuorvelCore/Base/Joined.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Listings/ListingRules.h"
#include "QuorvelCore/NextSteps/Proposer+Prepared.h"
#include "QuorvelCore/Records/Onboarding/AppBrief.h"
#include "QuorvelCore/Strings/AIService.h"
#include "QuorvelCore/Strings/Connect.h"
#include "QuorvelCore/Strings/Estimate.h"
#include "QuorvelCore/Strings/Listing.h"
#include "QuorvelCore/Strings/Lists.h"
#include "QuorvelCore/Strings/Plan.h"
#include "QuorvelCore/Strings/Proposer.h"
#include "QuorvelCore/Strings/SideNav.h"
#include "QuorvelCore/Strings/Steps.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Vocabulary/StorefrontLocales.h"
#include "QuorvelModels/AppModel/AppModel+Chrome.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel+Products.h"
#include "QuorvelModels/AppModel/AppModel+ScreenModels.h"
#include "QuorvelModels/AppModel/AppModel+ShownProduct.h"
#include "QuorvelModels/Glyphs/Ph.h"
#include "QuorvelModels/Proposer/ProposerModel.h"
#include "QuorvelModels/Proposer/SearchPreview.h"
#include "QuorvelModels/Shared/BriefCount.h"
#include "QuorvelModels/Shared/DraftListingLines.h"

namespace quorvel::ProposerPresenter {

namespace {

// A string_view, so it has to be turned into a std::string before + can join it to another string,
// as present() does for the eyebrow.
constexpr std::string_view dot = " \u00B7 ";
// A description longer than this, in characters, opens folded under the draft editor.
constexpr int64_t foldsAfter = 280;

using Phase = ProposerModel::Phase;
using Preparing = ProposerModel::Preparing;

// The switch has no default case, so a compiler can warn when a store is left out; the return
// after it only catches a value that no case handles.
std::string storeLabel(Store store) {
    switch (store) {
        case Store::appStore:
            return "App Store";
        case Store::iPad:
            return "App Store \u00B7 iPad";
        case Store::mac:
            return "Mac App Store";
        case Store::googlePlay:
            return "Google Play";
    }
    return "App Store";
}

// One whole sentence per target field, with the words already joined by the caller. A slot with no
// case gives an empty text, which field() would still push as a move.
std::string movesTo(ListingSlot slot, const std::string& words) {
    switch (slot) {
        case ListingSlot::name:
            return Strings::Proposer::movesToName(words);
        case ListingSlot::subtitle:
            return Strings::Proposer::movesToSubtitle(words);
        case ListingSlot::keywords:
            return Strings::Proposer::movesToKeywords(words);
        case ListingSlot::title:
            return Strings::Proposer::movesToTitle(words);
        case ListingSlot::shortDescription:
            return Strings::Proposer::movesToShortDescription(words);
    }
    return {};
}

// An owned copy of the slot's stored name. field() uses it both as the "slot" key of the view and
// to sort the targets of moved words.
std::string raw(ListingSlot slot) {
    return std::string(storedValue(slot));
}

// Keeps "no entry" apart from "entry with empty text": the first gives nullopt, which field()
// draws as unknown, and the second gives an empty string, drawn as a count of 0 against the limit.
std::optional<std::string> valueOf(const ListingText& text, ListingSlot slot) {
    auto found = text.values.find(slot);
    if (found == text.values.end())
        return std::nullopt;
    return found->second;
}

// The origin of a proposal is read from its model field, which holds a fixed source name when the
// text came from the next steps. The titles, notes, footnote and cost line depend on it, and so
// does the way column() treats a field without text.
bool fromSteps(const Proposal& proposal) {
    return proposal.model == Proposer::nextStepsSource;
}

// These words are values for the view, not text for the user, so they stay untranslated; whatever
// reads the JSON has to know the same three.
std::string severityName(Severity severity) {
    switch (severity) {
        case Severity::blocking:
            return "blocking";
        case Severity::warning:
            return "warning";
        case Severity::advice:
            return "advice";
    }
    return "advice";
}

// The smallest number comes first in the findings that why() lists, so blocking ones lead. A value
// no case handles sorts with advice, in line with severityName().
int severityOrder(Severity severity) {
    switch (severity) {
        case Severity::blocking:
            return 0;
        case Severity::warning:
            return 1;
        case Severity::advice:
            return 2;
    }
    return 2;
}

// Lets chip() tell a place that is a word from one that is a figure or sign: "12", ">50" and the
// dash have no letter. It goes by code points, not bytes, so letters outside ASCII count too.
bool hasLetter(const std::string& text) {
    for (UChar32 point : codePoints(text))
        if (u_isalpha(point))
            return true;
    return false;
}

// The cases go from the surest to the weakest source: a rank wins, then the status of the reading,
// then the status text. No fact at all reads as new. With a cap of 50, a word that was looked for
// and not ranked shows as ">50".
std::string place(const FactWord* fact) {
    if (!fact)
        return Strings::Proposer::new_();
    if (fact->rank)
        return std::to_string(*fact->rank);
    // Once there is a reading, the status text below is not consulted: a reading without a status,
    // or with one not handled here, ends as a dash.
    if (fact->reading) {
        const std::optional<ObservationStatus>& status = fact->reading->status;
        if (status && status->get<ObservationStatus::NotRanked>())
            return ">" + std::to_string(fact->cap);
        if (status && status->get<ObservationStatus::Corrected>())
            return Strings::Proposer::corrected();
        return "\u2013";
    }
    // Without a reading, the status text itself is matched by its opening words. They are data and
    // must stay as they are: translating them here, or rewording them where the text is made,
    // would turn these places into a dash.
    if (fact->status.starts_with("absente"))
        return ">" + std::to_string(fact->cap);
    if (fact->status.starts_with("Apple cherche"))
        return Strings::Proposer::corrected();
    return "\u2013";
}

// Does not look at the popularity. Callers that show a single figure test the popularity first, so
// that the estimate only fills in when there is none.
std::optional<int64_t> estimateOf(const FactWord& fact) {
    if (fact.reading && fact.reading->estimate)
        return fact.reading->estimate->value;
    return std::nullopt;
}

// The parts are appended with nothing between them, so each string has to bring its own spacing.
// Exactly one popularity sentence is added: the popularity itself, else the estimate, else the one
// saying it is unknown.
std::string factHelp(const FactWord& fact) {
    std::string help = Strings::Proposer::chipHelp(fact.text, fact.statusText());
    if (fact.popularity)
        help += Strings::Proposer::applePopularity(*fact.popularity);
    else if (std::optional<int64_t> estimate = estimateOf(fact))
        help += Strings::Estimate::chipHelp(*estimate);
    else
        help += Strings::Proposer::unknownPopularity();
    if (std::optional<std::string> level = fact.competitionText())
        help += Strings::Proposer::competition(*level);
    if (fact.inDescription)
        help += Strings::Proposer::inDescriptionHelp(*fact.inDescription);
    return help;
}

// Whether the store suggested the word for any of the pack's phrases.
bool suggestedIn(const std::string& word,
                 const std::map<std::string, std::vector<std::string>>& suggestions) {
    // Whole words are compared without regard to case: "Photo" matches a suggestion "photo" but
    // not "photo editor". The phrases that led to the suggestions are not compared.
    const std::string folded = lowercased(word);
    for (const auto& [phrase, words] : suggestions)
        for (const std::string& suggested : words)
            if (lowercased(suggested) == folded)
                return true;
    return false;
}

// The map points into pack.words, so the pack must outlive it and its words must not be added to
// or moved meanwhile. If two words share an id, emplace keeps the first.
std::map<int64_t, const FactWord*> factsByID(const FactsPack& pack) {
    std::map<int64_t, const FactWord*> byID;
    for (const FactWord& word : pack.words)
        byID.emplace(word.id, &word);
    return byID;
}

// Null stands both for a target without an id and for an id the pack does not hold. place() then
// says new, and chip() explains that the word is not measured unless it was given its own help.
const FactWord* factOf(const std::map<int64_t, const FactWord*>& byID, std::optional<int64_t> id) {
    if (!id)
        return nullptr;
    auto found = byID.find(*id);
    return found == byID.end() ? nullptr : found->second;
}

// The shape shared by short texts that carry an explanation, such as the cost line and the draft
// keywords.
JSON note(std::string text, std::string help) {
    return JSON{{"text", std::move(text)}, {"help", std::move(help)}};
}

// A zero-width space after each comma gives a long keyword list places to wrap, as it may hold no
// spaces. Going byte by byte works in UTF-8, where a comma byte is never part of a longer
// character. The result is for display only: it holds characters that the stored text does not.
std::string withBreaks(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == ',')
            out += "\u200B";
    }
    return out;
}

// finish() puts this set on the page in each state; the draft block carries a smaller set of its
// own under the same key.
JSON glyphs() {
    return JSON{{"lock", rawValue(Ph::lock)},
                {"lockOpen", rawValue(Ph::lockOpen)},
                {"arrowsClockwise", rawValue(Ph::arrowsClockwise)},
                {"checkCircle", rawValue(Ph::checkCircle)},
                {"warningCircle", rawValue(Ph::warningCircle)},
                {"xCircle", rawValue(Ph::xCircle)},
                {"warning", rawValue(Ph::warning)},
                {"info", rawValue(Ph::info)}};
}

// A failed phase does not count as busy, so the buttons come back after a failure and the user can
// try again. A write to a store console is not part of this test.
bool busy(const Phase& phase) {
    return phase.kind == Phase::Kind::asking || phase.kind == Phase::Kind::loading;
}

// The model's wait note, when there is one, replaces the caller's standard text. Callers use this
// only while the phase is asking.
std::string waitingText(const ProposerModel& proposer, std::string fallback) {
    const std::optional<std::string>& wait = proposer.waitNote.get();
    return wait ? *wait : fallback;
}

// The bar shown when the facts are read but no proposal exists. The quota and waiting keys are
// left out, not left empty, when there is nothing to say; the button is off while loading as well
// as while asking.
JSON ask(const ProposerModel& proposer) {
    const std::optional<ProposalLanguage>& language = proposer.selected.get();
    const Phase& phase = proposer.phase.get();
    JSON bar = JSON::object();
    bar["title"] = Strings::Proposer::noProposalYet(Strings::languageName(language ? language->locale : ""));
    bar["intro"] = Strings::Proposer::askIntro();
    if (const std::optional<AIQuota>& quota = proposer.quota.get())
        bar["quota"] = Strings::AIService::left(*quota);
    if (phase.kind == Phase::Kind::asking)
        bar["waiting"] = waitingText(proposer, Strings::Proposer::thinkingAWhile());
    bar["propose"] = Strings::Proposer::propose();
    bar["enabled"] = !busy(phase);
    bar["help"] = "";
    return bar;
}

// `keyless`: an Apple store with no App Store Connect key stored, where Prepare could write nothing.
JSON footer(const ProposerModel& proposer, const Proposal& proposal, Store store, bool keyless) {
    // Built from the model's current phase on each call, so a proposal already on screen keeps its
    // footer while another is asked for, with the button off and a waiting text added.
    const Phase& phase = proposer.phase.get();
    const bool play = store == Store::googlePlay;
    JSON out = JSON::object();
    out["another"] = Strings::Proposer::another();
    out["anotherEnabled"] = !busy(phase);
    out["help"] = "";
    if (phase.kind == Phase::Kind::asking)
        out["waiting"] = waitingText(proposer, Strings::Proposer::thinking());
    const std::optional<AIQuota>& quota = proposer.quota.get();
    // The line is left out in one case only: a proposal made from the next steps while no quota is
    // known. A known quota takes the place of the cost line, and the proposal's own cost stays in
    // the help.
    if (!(fromSteps(proposal) && !quota))
        out["cost"] = note(quota ? Strings::AIService::left(*quota) : ProposalText::costLine(proposal),
                           ProposalText::cost(proposal));
    // The missing key is said in place of the note, before the user reads the plan or confirms it.
    const std::string prepareNote = !proposal.isPreparable() ? Strings::Proposer::blocking()
                                    : play                   ? Strings::Proposer::preparePlayNote()
                                    : keyless                ? Strings::Proposer::connectAppStoreFirst()
                                                             : Strings::Proposer::prepareAppStoreNote();
    out["note"] = prepareNote;
    out["prepare"] = play ? Strings::Proposer::preparePlay() : Strings::Proposer::prepareAppStore();
    const Preparing& preparing = proposer.preparing.get();
    // Only the two busy states give a working text. While a plan waits for confirmation, or once
    // the write has ended, traces() adds the sheet or the outcome instead.
    if (preparing.kind == Preparing::Kind::reading)
        out["working"] = play ? Strings::Proposer::readingPlay() : Strings::Proposer::readingAppStore();
    else if (preparing.kind == Preparing::Kind::writing)
        out["working"] = play ? Strings::Proposer::writingPlay() : Strings::Proposer::writingAppStore();
    // Three things can hold the button back: findings that make the proposal unpreparable, an AI
    // ask under way, which may replace the proposal being written, and an Apple store without its
    // key. A mere load does not.
    out["prepareEnabled"] = proposal.isPreparable() && phase.kind != Phase::Kind::asking && !keyless;
    out["prepareHelp"] = prepareNote;
    return out;
}

// The write traces: at most one of outcome, preparedOn and sheet.
void traces(JSON& view, const ProposerModel& proposer, const Proposal& proposal, const Calendar& calendar) {
    const Preparing& preparing = proposer.preparing.get();
    const std::optional<TrackedApp>& app = proposer.app.get();
    // An empty name is harmless in the sheet, which drops empty parts from its detail line.
    const std::string name = app ? app->displayName() : "";
    // The state of the current write goes before the stored trace of an earlier one. Idle, reading
    // and writing fall to the default case, so the date of the last preparation stays visible
    // until the new plan is ready.
    switch (preparing.kind) {
        case Preparing::Kind::confirming:
            // The plan is read without a test: this state must be built with
            // Preparing::confirming, which sets it. The same holds for confirmingPlay and playPlan
            // below.
            view["sheet"] = sheet(Strings::Proposer::prepareQuestion(preparing.plan->versionString),
                                  {name, Strings::Connect::versionState(preparing.plan->versionState),
                                   Strings::languageName(preparing.plan->locale)},
                                  Strings::Proposer::nowInAppStoreConnect(), preparing.plan->changes,
                                  Strings::Proposer::prepareNothingSubmitted());
            return;
        case Preparing::Kind::confirmingPlay:
            view["sheet"] = sheet(Strings::Proposer::preparePlayQuestion(),
                                  {name, Strings::languageName(preparing.playPlan->language)},
                                  Strings::Proposer::nowInPlayConsole(), preparing.playPlan->changes,
                                  Strings::Proposer::preparePlayNothingPublished());
            return;
        case Preparing::Kind::done:
        case Preparing::Kind::failed:
            view["outcome"] =
                JSON{{"text", preparing.text}, {"succeeded", preparing.kind == Preparing::Kind::done}};
            return;
        default:
            // Both the date and the detail are needed, as the sentence is made of the two; with
            // one missing nothing is shown.
            if (proposal.preparedAt && proposal.preparedDetail)
                view["preparedOn"] = Strings::Proposer::preparedOn(
                    Strings::shortDay(Day::of(*proposal.preparedAt, calendar)), *proposal.preparedDetail);
            return;
    }
}

}  // namespace

// Cuts the text into runs so that the highlighted words can be drawn apart; the pieces joined
// again give the text back. Words are runs of letters and digits, and unmarked words gather with
// the signs between them. With "editor" to highlight, "Photo Editor, Pro" gives "Photo ", then
// "Editor" as added, then ", Pro".
std::vector<Piece> pieces(const std::string& text, const std::vector<std::string>& highlight) {
    // The shortcut returns one piece even for an empty text, whereas the loop below returns none
    // for it.
    if (highlight.empty())
        return {Piece{text, false}};
    std::vector<Piece> out;
    std::string plain;
    // Two kinds of position meet here: index and end count code points, while start and end of a
    // scalar are byte offsets into the text, as substr needs.
    const std::vector<UTF8Scalar> scalars = utf8Scalars(text);
    size_t index = 0;
    while (index < scalars.size()) {
        if (!u_isalnum(scalars[index].value)) {
            plain += text.substr(scalars[index].start, scalars[index].end - scalars[index].start);
            ++index;
            continue;
        }
        size_t end = index;
        while (end < scalars.size() && u_isalnum(scalars[end].value))
            ++end;
        const std::string word =
            text.substr(scalars[index].start, scalars[end - 1].end - scalars[index].start);
        // Only the text's word is lowercased, so the highlight list must already hold lowercase
        // words. The piece itself keeps the word as written.
        const std::string lower = utf8(unicode(word).toLower(""));
        if (std::find(highlight.begin(), highlight.end(), lower) != highlight.end()) {
            // The gathered plain text goes out before the marked word to keep the order, and
            // exchange empties it for the next run. The test avoids an empty piece between two
            // marked words or at the start.
            if (!plain.empty())
                out.push_back(Piece{std::exchange(plain, {}), false});
            out.push_back(Piece{word, true});
        } else {
            plain += word;
        }
        index = end;
    }
    if (!plain.empty())
        out.push_back(Piece{plain, false});
    return out;
}

// Makes a keyword list break only after its commas: spaces inside an item become no-break spaces
// and each comma is followed by a zero-width space. So "photo editor,crop" can wrap before "crop"
// but not inside "photo editor". Other fields pass through unchanged. Use it for drawing, never
// for counting or storing.
std::string shown(const std::string& text, ListingSlot slot) {
    if (slot != ListingSlot::keywords)
        return text;
    std::vector<std::string> items;
    for (std::string item : ListingRules::keywordItems(text)) {
        std::string spaced;
        for (char c : item)
            spaced += c == ' ' ? std::string("\u00A0") : std::string(1, c);
        items.push_back(std::move(spaced));
    }
    return joined(items, ",\u200B");
}

// One record for a field of either side; live() passes no highlight, removals or moves. Without
// text there is no count, only the unknown note and an empty bar. Removed words are split in two:
// if "photo" and "crop" are gone and movedTo sends "crop" to the keywords, "photo" is listed as
// removed and "crop" appears in a sentence about the keywords.
JSON field(ListingSlot slot, const std::optional<std::string>& text,
           const std::vector<std::string>& highlight, const std::vector<std::string>& removed,
           const std::map<std::string, ListingSlot>& movedTo, const std::string& unknownNote) {
    // The qualified name is needed: from here on the local variable hides the function of the same
    // name, even in its own initializer.
    const int64_t limit = quorvel::limit(slot);
    JSON out = JSON::object();
    out["slot"] = raw(slot);
    out["label"] = label(slot);
    if (text) {
        // Counts the characters a reader sees, in the text as stored. Counting the result of
        // shown() would add the invisible breaks: "a,b" would come to 4 instead of 3.
        const int64_t count = Graphemes::count(*text);
        out["count"] = std::to_string(count) + "/" + std::to_string(limit);
        out["over"] = count > limit;
        out["countHelp"] = Strings::Proposer::characters(count, limit);
        JSON parts = JSON::array();
        for (const Piece& piece : pieces(shown(*text, slot), highlight))
            parts.push_back(JSON{{"text", piece.text}, {"added", piece.added}});
        out["text"] = parts;
        // Capped so that the bar never passes its end; the over flag tells the rest. A count of 45
        // against a limit of 30 gives a fill of 1 with over set, and 15 gives 0.5.
        out["fill"] = std::min(1.0, static_cast<double>(count) / static_cast<double>(limit));
    } else {
        out["over"] = false;
        out["unknown"] = unknownNote;
        out["fill"] = 0;
    }
    // A word that only changed fields is not reported as lost; it goes to the moves below.
    std::vector<std::string> dropped;
    for (const std::string& word : removed)
        if (!movedTo.contains(word))
            dropped.push_back(word);
    if (!dropped.empty()) {
        out["removedLabel"] = Strings::Proposer::removed();
        out["removed"] = joined(dropped);
    }
    // Collects each target field once, however many words went there, so that each gets a single
    // sentence.
    std::vector<ListingSlot> targets;
    for (const auto& [word, target] : movedTo)
        if (std::find(targets.begin(), targets.end(), target) == targets.end())
            targets.push_back(target);
    // The map runs in the order of its words, so without this sort the order of the sentences
    // would change with the words. Sorting by stored name makes it depend on the fields alone.
    std::sort(targets.begin(), targets.end(), [](ListingSlot a, ListingSlot b) { return raw(a) < raw(b); });
    JSON moves = JSON::array();
    for (ListingSlot target : targets) {
        // The words keep the order of the removed list. A word in the map that was not removed is
        // skipped, and a target left without words gets no sentence.
        std::vector<std::string> words;
        for (const std::string& word : removed) {
            auto found = movedTo.find(word);
            if (found != movedTo.end() && found->second == target)
                words.push_back(word);
        }
        if (!words.empty())
            moves.push_back(movesTo(target, joined(words)));
    }
    out["moves"] = moves;
    return out;
}

// Takes a null fact for a word that was not measured. The help is the caller's if given, else
// built from the fact, else the text saying there is no measure.
JSON chip(const std::string& word, const FactWord* fact, const std::optional<std::string>& detail,
          bool struck, const std::optional<std::string>& help) {
    const std::string where = place(fact);
    JSON out = JSON::object();
    out["word"] = word;
    out["place"] = where;
    out["placeIsWord"] = hasLetter(where);
    out["ranked"] = fact && fact->rank.has_value();
    putOptional(out, "detail", detail);
    out["struck"] = struck;
    out["help"] = help ? *help : fact ? factHelp(*fact) : Strings::Proposer::notMeasured();
    return out;
}

// The left side of the comparison: what the store shows today according to the pack, with a freeze
// toggle per field that was read and a chip for each word of the pack.
JSON live(const FactsPack& pack, const std::set<ListingSlot>& frozen) {
    JSON out = JSON::object();
    out["title"] = Strings::Proposer::liveToday();
    // A day that is missing or cannot be parsed gives a single space, so the detail is neither
    // absent nor empty.
    const std::optional<Day> day = pack.liveDay ? Day::parse(*pack.liveDay) : std::nullopt;
    out["detail"] = day ? Strings::Proposer::readOn(Strings::shortDay(*day)) : " ";
    JSON fields = JSON::array();
    for (ListingSlot slot : slotsFor(pack.store)) {
        // A field without a value gets one of two explanations: the keyword field is not public in
        // the store, while the others have simply not been read here.
        const std::optional<std::string> text = valueOf(pack.live, slot);
        JSON one = field(slot, text, {}, {}, {},
                         slot == ListingSlot::keywords ? Strings::Proposer::privateField()
                                                       : Strings::Proposer::neverReadHere());
        // Only a field whose current text is known can be frozen, as there is otherwise no text to
        // keep.
        if (text) {
            const bool isFrozen = frozen.contains(slot);
            JSON freeze = {
                {"title", isFrozen ? Strings::Proposer::frozen() : Strings::Proposer::freeze()},
                {"frozen", isFrozen},
                {"help", isFrozen ? Strings::Proposer::frozenHelp() : Strings::Proposer::freezeHelp()}};
            // The toggle follows the label, as the record lists it.
            JSON ordered = JSON::object();
            // Copies the record key by key to slip the toggle in after the label, which relies on
            // a JSON type that keeps insertion order. If field() stopped writing "label", the
            // toggle would vanish without an error.
            for (auto it = one.begin(); it != one.end(); ++it) {
                ordered[it.key()] = it.value();
                if (it.key() == "label")
                    ordered["freeze"] = freeze;
            }
            one = std::move(ordered);
        }
        fields.push_back(std::move(one));
    }
    out["fields"] = fields;
    if (pack.draftKeywords)
        out["draft"] = note(Strings::Proposer::draft(*pack.draftKeywords), Strings::Proposer::draftHelp());
    out["chipsTitle"] = Strings::Proposer::yourRanks();
    JSON chips = JSON::array();
    for (const FactWord& word : pack.words)
        chips.push_back(chip(word.text, &word, std::nullopt, false, std::nullopt));
    out["chips"] = chips;
    return out;
}

// The right side of the comparison. Changes are measured against proposal.facts.live, the listing
// the proposal was made from, while the ranks in the chips come from the pack now loaded. The
// marked words therefore stay true to the proposal even when the pack is newer.
JSON column(const Proposal& proposal, const FactsPack& pack) {
    const std::map<int64_t, const FactWord*> byID = factsByID(pack);
    JSON out = JSON::object();
    out["title"] = fromSteps(proposal) ? Strings::Steps::preparedTitle() : Strings::Proposer::aiProposal();
    // A failed repair is looked for among the findings and goes before the repaired flag, so a
    // proposal with both is not announced as repaired.
    const bool impossible =
        std::any_of(proposal.findings.begin(), proposal.findings.end(),
                    [](const RuleFinding& f) { return f.kind.kind == FindingKind::Case::repairFailed; });
    out["detail"] = impossible          ? Strings::Proposer::repairImpossible()
                    : proposal.repaired ? Strings::Proposer::repairedOnce()
                                        : Strings::Proposer::checked();
    JSON fields = JSON::array();
    for (ListingSlot slot : slotsFor(proposal.store)) {
        const std::optional<std::string> liveText = valueOf(proposal.facts.live, slot);
        const ProposalDiff diff(liveText, proposal.text.text(slot));
        std::optional<std::string> text = valueOf(proposal.text, slot);
        // An AI proposal without text for a field shows it as empty, with a count of 0. One made
        // from the next steps leaves it unknown, so the page does not suggest that the field
        // should be cleared.
        if (!text && !fromSteps(proposal))
            text = std::string();
        const std::map<std::string, ListingSlot> moves =
            ProposalDiff::destinations(diff.removed, slot, proposal.text);
        fields.push_back(field(slot, text, diff.added, diff.removed, moves,
                               slot == ListingSlot::keywords ? Strings::Proposer::privateField()
                                                             : Strings::Proposer::neverRead()));
    }
    out["fields"] = fields;
    out["chipsTitle"] = Strings::Proposer::targetsAndRank();
    JSON chips = JSON::array();
    // Both flags are gathered over the targets alone and choose the note under the chips; dropped
    // and removed words do not affect it.
    bool anyFigure = false;
    bool anyEstimateOnly = false;
    for (const ProposalTarget& target : proposal.targets) {
        const FactWord* fact = factOf(byID, target.factID);
        // The word's own fact may say it was suggested; the search through the pack's suggestions
        // also covers targets that have no fact.
        const bool suggested =
            (fact && fact->suggested == true) || suggestedIn(target.word, pack.suggestions);
        std::vector<std::string> parts;
        if (fact) {
            if (fact->popularity)
                parts.push_back(Strings::Proposer::popularityShort(*fact->popularity));
            else if (std::optional<int64_t> estimate = estimateOf(*fact))
                parts.push_back(Strings::Estimate::chip(*estimate));
            // A popularity or an estimate counts as a figure. The second flag is set only by a
            // word that has an estimate and no popularity.
            anyFigure = anyFigure || fact->popularity || estimateOf(*fact);
            anyEstimateOnly = anyEstimateOnly || (!fact->popularity && estimateOf(*fact));
        }
        if (suggested)
            parts.push_back(Strings::Proposer::suggested());
        if (fact && fact->inDescription)
            parts.push_back(Strings::Proposer::inDescription(*fact->inDescription));
        chips.push_back(chip(target.word, fact,
                             parts.empty() ? std::nullopt : std::optional(joined(parts, dot)), false,
                             std::nullopt));
    }
    // Words the proposal gave up are struck through and carry no detail, only their place and the
    // help built from their fact.
    for (const ProposalTarget& dropped : proposal.dropped)
        chips.push_back(chip(dropped.word, factOf(byID, dropped.factID), std::nullopt, true, std::nullopt));
    // Struck through as well, but the help gives the reason for removing the word from the live
    // listing instead of its measures.
    for (const ProposalTarget& removed : proposal.removed)
        chips.push_back(chip(removed.word, factOf(byID, removed.factID), std::nullopt, true,
                             Strings::Proposer::removedFromLive(removed.why)));
    out["chips"] = chips;
    // No figure on any target, which includes having no targets, gives the note on unknown
    // popularity. Otherwise one estimated word is enough for the estimate note: with one
    // popularity and one estimate it is shown, with two popularities there is none.
    if (!anyFigure)
        out["chipsNote"] = Strings::Proposer::popularityUnknown();
    else if (anyEstimateOnly)
        out["chipsNote"] = Strings::Estimate::chipNote();
    return out;
}

// The reasons given with the proposal, followed by the findings of the rules. "findings" is
// present even when empty, and the sentence saying there is nothing to object is then added.
JSON why(const Proposal& proposal, const std::optional<std::string>& keepNote) {
    JSON out = JSON::object();
    out["title"] = Strings::Proposer::why();
    out["detail"] = fromSteps(proposal) ? Strings::Steps::preparedNote() : Strings::Proposer::aiOpinion();
    out["lines"] = proposal.why;
    if (proposal.findings.empty())
        out["fine"] = Strings::Proposer::nothingToObject();
    // Sorts a copy, as the proposal is const. The stable sort keeps the original order within a
    // severity: advice A, blocking B, advice C becomes B, A, C.
    std::vector<RuleFinding> findings = proposal.findings;
    std::stable_sort(findings.begin(), findings.end(), [](const RuleFinding& a, const RuleFinding& b) {
        return severityOrder(a.severity) < severityOrder(b.severity);
    });
    JSON list = JSON::array();
    for (const RuleFinding& finding : findings)
        list.push_back(JSON{{"message", finding.message()}, {"severity", severityName(finding.severity)}});
    out["findings"] = list;
    // Google Play gets no such line. The model's note is used only when the proposal's facts have
    // nothing on this subject; facts that are there always win over the note.
    if (proposal.store != Store::googlePlay)
        out["customPages"] =
            !proposal.facts.keep && keepNote ? *keepNote : ProposalText::customPages(proposal.facts.keep);
    out["footnote"] =
        fromSteps(proposal) ? Strings::Steps::preparedFootnote() : Strings::Proposer::everyRankMeasured();
    return out;
}

// The confirmation sheet of both consoles. The rows come from the plan's changes, not from the
// proposal, so the user confirms what confirmPrepare() will write.
JSON sheet(const std::string& question, const std::vector<std::string>& detail, const std::string& nowColumn,
           const std::vector<ListingChange>& changes, const std::string& note) {
    std::vector<std::string> parts;
    for (const std::string& part : detail)
        if (!part.empty())
            parts.push_back(part);
    JSON rows = JSON::array();
    for (const ListingChange& change : changes) {
        const bool keywords = change.slot == ListingSlot::keywords;
        JSON row = JSON::object();
        row["label"] = label(change.slot);
        // A field that is empty today shows a word saying so, and beforeEmpty tells that word
        // apart from a listing text that happens to read the same.
        row["before"] = change.before.empty() ? Strings::Proposer::empty()
                        : keywords            ? withBreaks(change.before)
                                              : change.before;
        row["beforeEmpty"] = change.before.empty();
        row["after"] = keywords ? withBreaks(change.after) : change.after;
        rows.push_back(std::move(row));
    }
    JSON out = JSON::object();
    out["question"] = question;
    out["detail"] = joined(parts, dot);
    out["nowColumn"] = nowColumn;
    out["proposedColumn"] = Strings::Proposer::proposed();
    out["changes"] = rows;
    out["note"] = note;
    out["cancel"] = Strings::Proposer::cancel();
    out["prepare"] = Strings::Proposer::prepare();
    return out;
}

// The qualified call reaches the shared function; without the namespace the name would find this
// function and it would call itself.
JSON briefCount(const std::string& text, const std::string& saved) {
    return JSON(quorvel::briefCount(text, saved));
}

// Draws the app as a search result, with or without a proposal. It gives nothing only when there
// is neither a proposal nor an app; with an app alone the row holds just its name.
std::optional<JSON> preview(const ProposerModel& proposer) {
    const std::optional<Proposal>& proposal = proposer.proposal.get();
    const std::optional<TrackedApp>& app = proposer.app.get();
    const std::optional<FactsPack>& pack = proposer.pack.get();
    auto firstTarget = [](const FactsPack& facts) -> std::optional<std::string> {
        const std::vector<DraftTarget> top = DraftListingLines::targets(facts, 1);
        return top.empty() ? std::nullopt : std::optional(top.front().keyword);
    };
    SearchPreview::Row row;
    std::string query;
    std::optional<std::string> rowNote;
    if (proposal) {
        row = SearchPreview::row(proposal->text);
        // The loaded pack goes before the facts stored with the proposal, so the query follows the
        // newest measures. If neither gives a target, the proposal's own first target is used, and
        // without that the query stays empty.
        std::optional<std::string> term = firstTarget(pack ? *pack : proposal->facts);
        if (!term && !proposal->targets.empty())
            term = proposal->targets.front().word;
        query = term.value_or("");
        rowNote = row.note();
    } else {
        if (!app)
            return std::nullopt;
        // The name goes into the slot that holds it in that store, title for Google Play and name
        // for the others, so the row is built by the same code as for a proposal.
        ListingText alone{app->store, {}};
        alone.values[app->store == Store::googlePlay ? ListingSlot::title : ListingSlot::name] =
            app->displayName();
        row = SearchPreview::row(alone);
        query = pack ? firstTarget(*pack).value_or("") : "";
    }
    // Taken from the row, hence from the proposal when there is one, and not from the app.
    const bool apple = row.store != Store::googlePlay;
    JSON out = JSON::object();
    out["apple"] = apple;
    out["query"] = query;
    out["first"] = JSON{{"text", row.first.text}, {"cut", row.first.cut}};
    out["second"] = JSON{{"text", row.second.text}, {"cut", row.second.cut}};
    putOptional(out, "note", rowNote);
    out["newWord"] = Strings::Plan::new_();
    out["get"] = Strings::Plan::get();
    if (app) {
        out["iconStore"] = std::string(storedValue(app->store));
        out["iconStoreID"] = app->storeID;
    }
    out["appName"] = app ? app->displayName() : "";
    // These sizes are fixed here, while textWidth comes from SearchPreview for the row's store.
    // When one changes, check that the other still fits.
    out["phoneWidth"] = 390;
    out["margin"] = 16;
    out["icon"] = 64;
    out["gap"] = 12;
    out["button"] = 72;
    out["textWidth"] = SearchPreview::textWidth(row.store);
    return out;
}

// One field of the draft editor. Keywords get their line breaks from shown() before the cut into
// pieces, while the count stays that of the row, untouched by the added characters.
JSON draftLine(const DraftField& row) {
    const bool keywords = row.id == storedValue(ListingSlot::keywords);
    JSON parts = JSON::array();
    for (const Piece& piece :
         pieces(keywords ? shown(row.text, ListingSlot::keywords) : row.text, row.marked))
        parts.push_back(JSON{{"text", piece.text}, {"added", piece.added}});
    // A limit below 1 gives a fraction of 0 and avoids the division; otherwise the value stops at
    // 1. Only a description can be "long": 280 characters stay open, 281 open folded.
    return JSON{{"id", row.id},
                {"label", row.label},
                {"countText", row.countText},
                {"countHelp", Strings::Proposer::characters(row.count, row.limit)},
                {"over", row.count > row.limit},
                {"fraction", row.limit >= 1 ? std::min(1.0, static_cast<double>(row.count) /
                                                                static_cast<double>(row.limit))
                                            : 0.0},
                {"pieces", parts},
                {"isDescription", row.isDescription},
                {"long", row.isDescription && row.count > foldsAfter}};
}

// The block for an app that is not out yet. It has no live side to compare with: the brief takes
// its place, and the proposal, its checks and the search preview come as the model gets them. It
// copes with any of these being absent.
JSON draft(const AppModel& model) {
    const ProposerModel& proposer = proposerOf(model);
    const std::optional<TrackedApp>& app = proposer.app.get();
    const std::optional<AppBrief>& brief = proposer.brief.get();
    const std::optional<Proposal>& proposal = proposer.proposal.get();
    const std::optional<FactsPack>& pack = proposer.pack.get();
    const Phase& phase = proposer.phase.get();
    const std::optional<ProposalLanguage>& selected = proposer.selected.get();
    const std::string briefText = brief ? brief->text : "";
    // The brief is trimmed first, so one made only of blanks does not allow an ask.
    const bool hasBrief = !trimmed(briefText).empty();

    JSON out = JSON::object();
    out["title"] = Strings::SideNav::writeYourListing();
    if (app)
        out["chip"] = Strings::Plan::chip(app->displayName());
    out["intro"] = Strings::Plan::intro(app ? app->store : Store::appStore);
    JSON tabs = JSON::array();
    const std::vector<DraftListingTab> drawn =
        DraftListingLines::tabs(proposer.languages.get(), selected, proposer.written.get());
    for (size_t index = 0; index < drawn.size(); ++index)
        tabs.push_back(JSON{{"index", index},
                            {"country", drawn[index].country},
                            {"code", drawn[index].code},
                            {"written", drawn[index].written},
                            {"selected", drawn[index].selected}});
    out["tabs"] = tabs;
    out["writtenHelp"] = Strings::Plan::written();
    out["notWritten"] = Strings::Plan::notWritten();
    out["briefTitle"] = Strings::Plan::whatItDoes();
    out["brief"] = briefText;
    // The same text is passed as typed and as saved, because the model holds only the saved brief.
    out["briefCount"] = briefCount(briefText, briefText);
    out["save"] = Strings::Plan::save();
    out["aimsAt"] = Strings::Plan::aimsAt();
    // At most eight targets; the key is absent until the pack is read.
    if (pack)
        out["targets"] = DraftListingLines::targets(*pack, 8);
    out["aimsAtNote"] = Strings::Plan::aimsAtNote();
    out["proposalTitle"] = Strings::Plan::agentsProposal();
    out["checkedByCode"] = Strings::Plan::checkedByCode();
    if (proposal) {
        if (proposer.isStale())
            out["stale"] = Strings::Proposer::stale(
                Strings::shortDay(Day::of(proposal->createdAt, Calendar::current())));
        JSON fields = JSON::array();
        for (const DraftField& row : DraftListingLines::fields(*proposal))
            fields.push_back(draftLine(row));
        out["fields"] = fields;
        JSON checks = JSON::array();
        for (const PlanCheck& check : PlanChecks::lines(*proposal))
            checks.push_back(JSON{{"passed", check.passed}, {"text", check.text}});
        out["checks"] = checks;
    }
    // One condition for both buttons, the first writing and the rewriting: a brief to work from
    // and no load or ask under way.
    const bool free = hasBrief && !busy(phase);
    // Waits for the pack, so that the invitation to write does not flash up while a stored
    // proposal may still be loading. Once there is a proposal, canAsk below takes over.
    if (!proposal && pack) {
        JSON block = JSON::object();
        block["title"] = Strings::Plan::nothingYet(Strings::languageName(selected ? selected->locale : ""));
        if (!hasBrief)
            block["needsBrief"] = Strings::Plan::needsBrief();
        block["writeIt"] = Strings::Plan::writeIt();
        block["enabled"] = free;
        block["help"] = briefText.empty() ? Strings::Plan::needsBrief() : "";
        if (phase.kind == Phase::Kind::asking)
            block["waiting"] = waitingText(proposer, Strings::Plan::writing());
        if (const std::optional<AIQuota>& quota = proposer.quota.get())
            block["quota"] = Strings::AIService::left(*quota);
        out["ask"] = block;
    }
    // A failure is added to the block and hides nothing of it, so what was already loaded stays in
    // view.
    if (phase.kind == Phase::Kind::failed)
        out["failure"] = phase.text;
    // Loading is worked out from what is missing, not from the phase; the test for a failure keeps
    // it from lasting forever when the read failed.
    out["loading"] = !proposal && !pack && phase.kind != Phase::Kind::failed;
    out["wholeDescription"] = Strings::Plan::wholeDescription();
    out["showLess"] = Strings::Lists::showLess();
    out["howItShows"] = Strings::Plan::howItShows();
    if (std::optional<JSON> shown = preview(proposer))
        out["preview"] = *shown;
    out["copyAll"] = Strings::Plan::copyAll();
    out["export"] = Strings::Plan::export_();
    out["writeAgain"] = Strings::Plan::writeAgain();
    out["prepare"] = Strings::Plan::prepare();
    out["hasProposal"] = proposal.has_value();
    out["canAsk"] = proposal.has_value() && free;
    out["writeAgainHelp"] = "";
    out["prepareHelp"] = app && app->isDraft() ? Strings::Plan::prepareNeedsTheApp(app->store) : "";
    // For a rewrite, with the old proposal still shown. A first writing has its waiting text in
    // the ask block, which needs the proposal to be absent, so the two never appear together.
    if (proposal && phase.kind == Phase::Kind::asking)
        out["waiting"] = waitingText(proposer, Strings::Plan::writing());
    if (app)
        if (std::string note = DraftListingLines::footnote(proposer.quota.get(), *app); !note.empty())
            out["footnote"] = std::move(note);
    out["glyphs"] = JSON{{"check", rawValue(Ph::check)},
                         {"x", rawValue(Ph::x)},
                         {"magnifyingGlass", rawValue(Ph::magnifyingGlass)},
                         {"arrowsClockwise", rawValue(Ph::arrowsClockwise)}};
    return out;
}

// Nothing is returned when another page is shown or there is no product. Otherwise the steps below
// go from the least known to the most, and their order matters: each relies on the earlier ones
// having returned, as the later parts read the pack and the proposal without testing them again.
std::optional<JSON> present(const AppModel& model) {
    const std::optional<Page>& page = ShownPage::get(model);
    // With no app at all the page shows the window's no-app state.
    if (!page || !(*page == Page::proposer()) || !currentProductOf(model))
        return std::nullopt;
    const ProposerModel& proposer = proposerOf(model);
    const Store store = ShownPage::store(model);
    const std::optional<TrackedApp>& app = proposer.app.get();

    JSON view = JSON::object();
    // The store is the one of the page shown, which may already differ from that of the model's
    // app during a switch.
    view["eyebrow"] = app ? storeLabel(store) + std::string(dot) + app->displayName() : storeLabel(store);
    view["title"] = Strings::SideNav::writeYourListing();
    view["intro"] = Strings::Proposer::intro();
    // The head, in every state: the tabs come as soon as the languages are read.
    const std::vector<ProposalLanguage>& languages = proposer.languages.get();
    const std::optional<ProposalLanguage>& selected = proposer.selected.get();
    JSON tabs = JSON::array();
    for (size_t index = 0; index < languages.size(); ++index) {
        const ProposalLanguage& language = languages[index];
        std::vector<std::string> names;
        for (const std::string& country : language.countries)
            names.push_back(Strings::countryName(country));
        tabs.push_back(JSON{{"index", index},
                            {"flag", Strings::flag(language.country)},
                            {"countries", joined(names, " + ")},
                            {"locale", language.locale},
                            {"selected", selected == language}});
    }
    view["tabs"] = tabs;
    if (selected)
        putOptional(view, "sharedNote", selected->sharedNote());
    // Apple storefronts can show further languages besides the main one, and their names are
    // listed here. A storefront that is unknown or has no others adds no key.
    if (store != Store::googlePlay && selected) {
        if (std::optional<StorefrontLanguages> storefront = StoreLocales::appStore(selected->country);
            storefront && !storefront->additional.empty()) {
            std::vector<std::string> names;
            for (const std::string& locale : storefront->additional)
                names.push_back(Strings::languageName(locale));
            view["alsoShown"] =
                note(Strings::Proposer::alsoShown(joined(names)), Strings::Proposer::alsoShownHelp());
        }
    }

    // Closes a state of the page by rebuilding the view in a fixed order. Only keys named in the
    // two lists are carried over, so a new key of the view must be added to one of them or it is
    // lost silently.
    auto finish = [&](JSON& out, bool loading) -> JSON& {
        // The record's order: loading after message, failure after loading.
        JSON ordered = JSON::object();
        for (const char* key : {"eyebrow", "title", "intro", "tabs", "sharedNote", "alsoShown", "message"})
            if (out.contains(key))
                ordered[key] = out[key];
        ordered["loading"] = loading;
        for (const char* key : {"failure", "stale", "live", "proposal", "why", "ask", "footer", "outcome",
                                "preparedOn", "sheet", "draft"})
            if (out.contains(key))
                ordered[key] = out[key];
        ordered["glyphs"] = glyphs();
        out = std::move(ordered);
        return out;
    };

    if (!app) {
        view["message"] = Strings::Proposer::chooseApp();
        return finish(view, false);
    }
    // Finds the id of the app the page stands for, in the store shown. It stays empty when the
    // product has no app there.
    const std::optional<Product> shownProduct = shownProductOf(model);
    std::optional<int64_t> onScreen;
    if (shownProduct && shownProduct->app(store))
        onScreen = shownProduct->app(store)->id;
    // The model may still hold the previous app after a switch. Comparing ids keeps that app's
    // listing from appearing under the new one; the page shows loading until they agree.
    if (proposer.isReadingApp.get() || app->id != onScreen)
        return finish(view, true);
    // No listing language leaves nothing to load, a draft's facts included: its loading would never end.
    const std::optional<Product> current = currentProductOf(model);
    // A draft returns before the pack is tested, as it handles its own loading and failure.
    if (current && isNotOutOf(model, *current) && !languages.empty()) {
        view["draft"] = draft(model);
        return finish(view, false);
    }
    if (languages.empty()) {
        view["message"] = store == Store::googlePlay ? Strings::Proposer::noKeywordPlay()
                                                     : Strings::Proposer::noKeywordAppStore();
        return finish(view, false);
    }
    const Phase& phase = proposer.phase.get();
    // Does not end the page: with a pack already read, the live listing and the proposal are still
    // drawn along with the failure.
    if (phase.kind == Phase::Kind::failed)
        view["failure"] = phase.text;
    const std::optional<FactsPack>& pack = proposer.pack.get();
    // Without a pack the page is either loading or failed, never both.
    if (!pack)
        return finish(view, !view.contains("failure"));
    view["live"] = live(*pack, proposer.frozen.get());
    const std::optional<Proposal>& proposal = proposer.proposal.get();
    if (!proposal) {
        view["ask"] = ask(proposer);
        return finish(view, false);
    }
    // Shown next to the proposal, which stays usable; asking again is off while a load or an ask
    // runs.
    if (proposer.isStale())
        view["stale"] = JSON{
            {"text",
             Strings::Proposer::stale(Strings::shortDay(Day::of(proposal->createdAt, Calendar::current())))},
            {"again", Strings::Proposer::proposeAgain()},
            {"enabled", !busy(phase)},
            {"help", ""}};
    view["proposal"] = column(*proposal, *pack);
    view["why"] = why(*proposal, proposer.keepNote.get());
    // The account is looked up under Store::appStore whichever Apple store is shown, so iPad and
    // Mac share one key. Google Play is never keyless here.
    const bool keyless =
        store != Store::googlePlay && !ProductFigures::storeAccounts(model).contains(Store::appStore);
    view["footer"] = footer(proposer, *proposal, store, keyless);
    // Comes last because the trace of an earlier write is read from the proposal, which is known
    // to exist by now.
    traces(view, proposer, *proposal, Calendar::current());
    return finish(view, false);
}

}  // namespace quorvel::ProposerPresenter
