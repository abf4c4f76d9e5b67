/*
 * Chooses which status text fits a niche run and hands the wording to the Strings functions. The
 * choice goes by what the run has stored (its day, end time, app count and ending) and by what the
 * page knows of the current session. An empty optional means that no line is shown. The note on
 * open ground takes its openings from NicheList and their places from NicheMap. The structs are
 * written as JSON at the end.
 */
#include "QuorvelModels/Niche/NicheStatus.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Catalogue/NicheFinder.h"
#include "QuorvelCore/Strings/Niche.h"
#include "QuorvelCore/Strings/NicheScreen.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/Niche/NicheList.h"
#include "QuorvelModels/Niche/NicheMap.h"

namespace quorvel::NicheStatus {

namespace {

// How long a finished run took; none for a run without an end or one longer than an hour.
std::optional<std::string> took(const NicheFinder::Run& run) {
    if (!run.endedAt)
        return std::nullopt;
    const double seconds = std::chrono::duration<double>(*run.endedAt - run.startedAt).count();
    // Rounds to the nearest minute from 60 seconds on: 89 seconds give 1, 90 give 2 and 3600 give
    // 60. Above that no duration is told.
    if (seconds < 60)
        return Strings::NicheScreen::inUnderAMinute();
    if (seconds <= 3600)
        return Strings::NicheScreen::inAbout(std::max<int64_t>(1, std::llround(seconds / 60)));
    return std::nullopt;
}

std::optional<NicheFinder::Ending> endingOf(NicheFinder::Run::End end) {
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // here when an ending is added.
    switch (end) {
        case NicheFinder::Run::End::finished:
            return NicheFinder::Ending::finished;
        case NicheFinder::Run::End::stopped:
            return NicheFinder::Ending::stopped;
        case NicheFinder::Run::End::offline:
            return NicheFinder::Ending::offline;
        case NicheFinder::Run::End::unanswered:
            return NicheFinder::Ending::unanswered;
        case NicheFinder::Run::End::blocked:
            return NicheFinder::Ending::blocked;
    }
    return std::nullopt;
}

std::optional<Line> endingLine(NicheFinder::Ending ending, int64_t searched) {
    std::optional<std::string> text = Strings::Niche::ending(ending, searched);
    // An ending without a text gives no line at all. Only a blocked run gets the loss hue, which
    // Line::blocking() tests for.
    if (!text)
        return std::nullopt;
    return Line{std::move(*text), ending == NicheFinder::Ending::blocked ? Hue::loss : Hue::graphite};
}

}  // namespace

std::optional<std::string> lastReading(const std::optional<NicheFinder::Run>& run, const Day& today,
                                       const Calendar& calendar) {
    if (!run)
        return std::nullopt;
    // A run without an end is told by its start time. The day below comes from run->day and not
    // from this time.
    const std::string time = Strings::clockTime(run->endedAt.value_or(run->startedAt), calendar);
    std::string reading;
    if (run->day == today)
        reading = Strings::NicheScreen::readToday(time);
    else if (run->day == today.adding(-1, calendar))
        reading = Strings::NicheScreen::readYesterday(time);
    else
        reading = Strings::NicheScreen::readOn(Strings::dayName(run->day), time);
    // Without an app count there is nothing measured to report, so this case comes before the
    // finished and the partial lines, which both read the count.
    if (!run->apps)
        return Strings::NicheScreen::noChartsLine(reading);
    // Only a finished run tells its duration; a partial one tells how many phrases it had instead.
    if (run->finished())
        return Strings::NicheScreen::finishedLine(reading, *run->apps, run->searched, took(*run));
    return Strings::NicheScreen::partialLine(reading, *run->apps, run->searched, run->phrases);
}

Progress progress(const NicheFinder::Progress& progress) {
    Progress shown;
    shown.phase = Strings::Niche::progress(progress);
    shown.count = Strings::NicheScreen::count(progress.done, progress.total);
    // Without a total the fraction keeps its 0, which avoids a division by zero. 13 of 30 gives
    // about 0.43, and a done count above the total is held at 1.
    if (progress.total > 0)
        shown.fraction =
            std::clamp(static_cast<double>(progress.done) / static_cast<double>(progress.total), 0.0, 1.0);
    return shown;
}

std::optional<Line> ending(std::optional<NicheFinder::Ending> session,
                           const std::optional<std::string>& failure,
                           const std::optional<NicheFinder::Run>& run, bool running, const Day& today) {
    // The order of these tests is the precedence: a failure shows even while a run is under way, a
    // running search hides older endings, and the session's ending wins over the stored one.
    if (failure)
        return Line{*failure, Hue::loss};
    if (running)
        return std::nullopt;
    // Returns even when this ending has no text, so the stored run is not consulted then. Without
    // a run the searched count is 0.
    if (session)
        return endingLine(*session, run ? run->searched : 0);
    if (!run || run->finished())
        return std::nullopt;
    // For an earlier day the line names only the day, whatever ending was stored.
    if (run->day != today)
        return Line{Strings::NicheScreen::unfinishedOn(Strings::dayName(run->day)), Hue::graphite};
    // Today's run without a stored end was cut off.
    if (!run->end)
        return Line{Strings::NicheScreen::interrupted(), Hue::graphite};
    const std::optional<NicheFinder::Ending> stored = endingOf(*run->end);
    return stored ? endingLine(*stored, run->searched) : std::nullopt;
}

std::optional<std::string> openGroundNote(const std::vector<NicheFinder::Phrase>& phrases, bool running) {
    if (running)
        return std::nullopt;
    // Counts a phrase only if it has a popularity and a difficulty and is not corrected. Without
    // one the map has nothing to explain, so no note is given.
    const bool plotted = std::any_of(phrases.begin(), phrases.end(), [](const NicheFinder::Phrase& phrase) {
        return phrase.popularity && NicheList::difficulty(phrase) && !phrase.corrected;
    });
    if (!plotted)
        return std::nullopt;
    const std::vector<NicheFinder::Phrase> openings = NicheList::openings(phrases);
    // Phrases are plotted here but none counts as an opening, which has its own text.
    if (openings.empty())
        return Strings::NicheScreen::noOpening();
    // Relies on each phrase from NicheList::openings having both a popularity and a difficulty,
    // since both are read without a test here and for the best one below.
    const bool open = std::any_of(openings.begin(), openings.end(), [](const NicheFinder::Phrase& phrase) {
        return NicheMap::zone(*phrase.popularity, *NicheList::difficulty(phrase)) ==
               NicheMap::Zone::openGround;
    });
    if (open)
        return std::nullopt;
    // The note names the first opening, so its text depends on the order NicheList::openings
    // returns.
    const NicheFinder::Phrase& best = openings.front();
    return Strings::NicheScreen::nothingInOpenGround(best.term, *best.popularity,
                                                     *NicheList::difficulty(best));
}

void to_json(JSON& json, const Line& line) {
    // The number passed equals the number of fields added, here and below, so the two change
    // together.
    JSONFields(json, 2).add("text", line.text).add("hue", std::string(Hues::rawValue(line.hue)));
}

void to_json(JSON& json, const Progress& progress) {
    JSONFields(json, 3)
        .add("phase", progress.phase)
        .add("count", progress.count)
        .add("fraction", progress.fraction);
}

}  // namespace quorvel::NicheStatus
