/*
 * Decides which stored alerts are posted and builds the day's summary from the user's own apps.
 * deliver() runs deliverUrgent() first, stops if the day's setting exists or dayIsOver() says no,
 * and then joins the app lines and the other alerts into one note. Alerts are marked and the
 * setting is written only after the sink accepts the note, so a refused post is repeated by the
 * next call. dayIsOver() also gates the daily e-mail pass of AlertMailer, so a change to it moves
 * both.
 */
#include "QuorvelCore/Alerts/Notifier.h"

#include "QuorvelCore/ReadModels/ReadModels+Today.h"

#include "QuorvelCore/Alerts/AlertDigest.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Measurement/DailyPlan.h"
#include "QuorvelCore/Measurement/NotificationSink.h"
#include "QuorvelCore/Measurement/SampleBook.h"
#include "QuorvelCore/Measurement/Seal.h"
#include "QuorvelCore/ReadModels/Headline.h"
#include "QuorvelCore/Records/Search/Correction.h"
#include "QuorvelCore/Strings/Health.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/Summary.h"

namespace quorvel::Notifier {

namespace {

// The ids of the alerts that have one; unsaved alerts are never marked.
std::vector<int64_t> ids(const std::vector<Alert>& alerts) {
    std::vector<int64_t> found;
    for (const Alert& alert : alerts)
        if (alert.id)
            found.push_back(*alert.id);
    return found;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (size_t index = 0; index < parts.size(); ++index) {
        if (index > 0)
            text += ' ';
        text += parts[index];
    }
    return text;
}

// Both halves end up marked as delivered: muted ones without a post, wanted ones only after a
// successful one.
struct Sorted {
    std::vector<Alert> wanted;
    std::vector<Alert> muted;
};

// The recent unnotified alerts whose urgency is `urgent`, split by whether the user wants their kind.
Sorted unnotified(const QuorvelDatabase& db, std::optional<Day> today, bool urgent,
                  const AlertChoices& choices) {
    Sorted sorted;
    // Alerts older than the window are dropped here without being marked, so they stay unnotified
    // in the store and are filtered out again each time.
    for (Alert& alert : recent(AlertStore::unnotifiedAlerts(db), today)) {
        // Keeps the urgent kinds when `urgent` is true and all others when it is false, so the two
        // deliveries never take the same alert.
        if (AlertDigest::urgent().contains(alert.kind) != urgent)
            continue;
        (choices.sends(alert.kind) ? sorted.wanted : sorted.muted).push_back(std::move(alert));
    }
    return sorted;
}

struct AppLine {
    TrackedApp app;
    std::string text;
};

}  // namespace

std::string summaryKey(Day day) {
    return "summary." + day.string();
}

std::vector<Alert> recent(const std::vector<Alert>& alerts, std::optional<Day> today) {
    if (!today)
        return alerts;
    // The window includes today: for 2026-03-07 the cutoff is 2026-03-01, and an alert of that day
    // is still kept. There is no upper bound.
    const Day cutoff = today->adding(-(keptDays - 1));
    std::vector<Alert> kept;
    for (const Alert& alert : alerts)
        if (alert.day >= cutoff)
            kept.push_back(alert);
    return kept;
}

void deliverUrgent(const std::shared_ptr<QuorvelDatabase>& db, NotificationSink& sink,
                   std::optional<Day> today, const AlertChoices& choices) {
    const Sorted urgent = unnotified(*db, today, true, choices);
    // What the user does not want counts as delivered before anything is posted.
    AlertStore::markNotified(*db, ids(urgent.muted));
    // Each group is marked right after its own post, so a refused or failing later group doesn't
    // cause the earlier ones to be posted twice.
    for (const AlertDigest::Group& group : AlertDigest::groups(urgent.wanted))
        if (sink.post(group.note))
            AlertStore::markNotified(*db, ids(group.alerts));
}

bool stillDue(const std::shared_ptr<QuorvelDatabase>& db, const TrackedApp& app, Day day) {
    if (!app.id)
        return false;
    std::vector<TrackingRow> rows;
    // Phrases tracked only from a later day on have no samples planned for this one.
    for (TrackingRow& row : db->trackings())
        if (row.app.id == app.id && row.since <= day)
            rows.push_back(std::move(row));
    const SampleBook book(ObservationStore::observations(*db, day));
    for (const Slot& slot : DailyPlan::slots(day, rows)) {
        if (!slot.phrase.id)
            continue;
        // A failed sample is in the book too, so it counts as present here and does not by itself
        // keep the day open.
        if (book.find(*app.id, *slot.phrase.id, slot.sample))
            continue;
        if (slot.sample == 0)
            return true;
        // A later sample waits for its predecessor, and a failed predecessor is retried first.
        const RankObservation* previous = book.find(*app.id, *slot.phrase.id, slot.sample - 1);
        // With sample 0 taken and sample 1 absent, sample 1 is still due. With sample 0 failed,
        // sample 1 does not count.
        if (previous && !previous->status.get<ObservationStatus::Failed>())
            return true;
    }
    return false;
}

bool dayIsOver(const std::shared_ptr<QuorvelDatabase>& db, Day day, const Calendar& calendar, Instant now) {
    const int64_t hour = calendar.civil(now).hour;
    for (const TrackedApp& app : db->apps()) {
        if (!app.isMine)
            continue;
        const SealState seal = Seal::state(db, app, day, now);
        // An own app without a run holds the day open at any hour; summaryHour lifts only the wait
        // for open searches.
        if (seal == SealState::noRunToday)
            return false;
        const SealPartial* partial = seal.get<SealPartial>();
        // At 19:59 an open search that is still due holds the day back; at 20:00 it no longer
        // does. stillDue() comes last because it reads the day's trackings and observations.
        if (partial && partial->open >= 1 && hour < summaryHour && stillDue(db, app, day))
            return false;
    }
    return true;
}

AppDay readDay(const std::shared_ptr<QuorvelDatabase>& db, const TrackedApp& app, Day day,
               const Calendar& calendar, Instant now) {
    const TodayModel today = ReadModels::today(db, app, day, calendar, now);
    AppDay read;
    if (const SealPartial* partial = today.seal.get<SealPartial>())
        read.open = partial->open;
    // The order of the moves must survive the copy, since summary() takes the first one as the
    // best.
    read.headline = today.headline;
    for (const MoveRow& row : today.moves)
        read.moves.push_back(row.move);
    // The qualified name is the read model's type; plain Overtake in this namespace is the smaller
    // one the summary uses.
    for (const quorvel::Overtake& overtake : today.overtakes)
        read.overtakes.push_back(Overtake{overtake.competitor, overtake.phrase, overtake.country});
    return read;
}

std::optional<std::string> summary(const AppDay& day) {
    std::vector<std::string> parts;
    // The headline is used only along with a move: a day with three overtakes and no moves gives
    // two overtake sentences and no headline.
    if (!day.moves.empty()) {
        const Move& best = day.moves.front();
        parts.push_back(day.headline);
        parts.push_back(
            Strings::Summary::move(best.phrase, Strings::countryName(best.country), best.to, best.delta()));
    }
    for (size_t index = 0; index < day.overtakes.size() && index < 2; ++index) {
        const Overtake& overtake = day.overtakes[index];
        parts.push_back(Strings::Summary::overtook(overtake.competitor, overtake.phrase,
                                                   Strings::countryName(overtake.country)));
    }
    if (parts.empty())
        return std::nullopt;
    return joined(parts);
}

void deliver(const std::shared_ptr<QuorvelDatabase>& db, NotificationSink& sink, Day day,
             const Calendar& calendar, Instant now, const AlertChoices& choices, const DayReader& read) {
    deliverUrgent(db, sink, day, choices);
    const std::string key = summaryKey(day);
    // Either value, "sent" or "quiet", ends the day. Other alerts stored after that wait for the
    // summary of a following day.
    if (SettingStore::setting(*db, key))
        return;
    if (!dayIsOver(db, day, calendar, now))
        return;

    std::vector<AppLine> lines;
    if (choices.sends(AlertTopic::dailyMoves)) {
        for (const TrackedApp& app : db->apps()) {
            if (!app.isMine)
                continue;
            const AppDay today = read(db, app, day, calendar, now);
            std::vector<std::string> parts;
            if (std::optional<std::string> line = summary(today))
                parts.push_back(std::move(*line));
            // Searches can still be open although the day counts as over, after summaryHour or
            // behind a failed sample. Such an app gets a line even without moves or overtakes.
            if (today.open >= 1)
                parts.push_back(Strings::Health::notMeasuredYet(today.open));
            if (!parts.empty())
                lines.push_back(AppLine{app, joined(parts)});
        }
    }

    const Sorted others = unnotified(*db, day, false, choices);
    // Done before the post, so unwanted alerts are settled even when the sink refuses the note.
    AlertStore::markNotified(*db, ids(others.muted));

    std::string body;
    // A single app is named in the title, so its text stands alone; with several, each text
    // carries its app's name and store. Without lines the body starts empty and holds only the
    // alerts below.
    if (lines.size() == 1) {
        body = lines.front().text;
    } else {
        std::vector<std::string> prefixed;
        for (const AppLine& line : lines)
            prefixed.push_back(Strings::Summary::appLine(line.app.displayName(), line.app.store, line.text));
        body = joined(prefixed);
    }
    for (const Alert& alert : others.wanted) {
        if (!body.empty())
            body += ' ';
        body += alert.message;
    }
    if (body.empty()) {
        // Marks the day as done without a post, so later calls that day don't read the apps again.
        SettingStore::setSetting(*db, key, "quiet");
        return;
    }

    std::string title(Note::productTitle);
    if (lines.size() == 1)
        title = lines.front().app.displayName() + " · " + std::string(displayName(lines.front().app.store));
    // On a refusal neither the alerts nor the day are marked, and the next delivery builds the
    // whole note anew.
    if (!sink.post(Note{std::move(title), std::move(body)}))
        return;
    AlertStore::markNotified(*db, ids(others.wanted));
    SettingStore::setSetting(*db, key, "sent");
}

}  // namespace quorvel::Notifier
