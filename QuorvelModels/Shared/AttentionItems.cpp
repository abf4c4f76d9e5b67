/*
 * Turns one app's day into a flat list of rows, appended section by section: sorted alerts,
 * overtakes, corrections, experiments, then a single row for failed measurements. Each row gets
 * its title first, and that finished text is then cut into strong and plain runs, so the words on
 * screen and the emphasis cannot drift apart. Row ids are a section prefix plus a record id or an
 * index, which keeps rows of different sections distinct. The keyword lookup is consulted only for
 * overtakes and corrections.
 */
#include "QuorvelModels/Shared/AttentionItems.h"

#include <algorithm>

#include "QuorvelCore/Alerts/AlertDigest.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Competitors/ExperimentProgress.h"
#include "QuorvelCore/Measurement/NameWatch.h"
#include "QuorvelCore/ReadModels/TodayModel.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Strings/Health.h"
#include "QuorvelCore/Strings/RivalChanges.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/ToWatch.h"
#include "QuorvelCore/Strings/Today.h"

namespace quorvel::AttentionItems {

namespace {

// Gathers runs from left to right. As long as pieces come in through add, no run is empty and two
// neighbours never have the same strength.
struct Runs {
    std::vector<AttentionItem::Run> runs;

    void add(std::string_view piece, bool strong) {
        if (piece.empty())
            return;
        // Joining equal neighbours keeps the list short: "a" and then "b", both plain, become the
        // one run "ab".
        if (!runs.empty() && runs.back().strong == strong)
            runs.back().text.append(piece);
        else
            runs.push_back({std::string(piece), strong});
    }

    // Cuts text at the names by taking the earliest hit again and again and going on behind it.
    // With the names Alpha and Beta, "Beta passed Alpha" gives Beta strong, " passed " plain and
    // Alpha strong.
    void plain(std::string_view text, const std::vector<std::string>& names) {
        while (!text.empty()) {
            size_t at = std::string_view::npos;
            size_t length = 0;
            for (const std::string& name : names) {
                // An empty name would be found at once with length 0, nothing would be removed
                // from the text, and the outer loop would never end.
                if (name.empty())
                    continue;
                const size_t found = text.find(name);
                // The strict comparison leaves a tie at the same place with the name listed first.
                if (found != std::string_view::npos && (at == std::string_view::npos || found < at)) {
                    at = found;
                    length = name.size();
                }
            }
            if (at == std::string_view::npos) {
                add(text, false);
                return;
            }
            add(text.substr(0, at), false);
            add(text.substr(at, length), true);
            // Only the view moves forward; the characters stay in the caller's string, which must
            // outlive the call.
            text.remove_prefix(at + length);
        }
    }
};

std::string_view trimmedBlanks(std::string_view text) {
    return trimmed(text, " \t");
}

std::string upper(std::string_view code) {
    return uppercased(code);
}

// The competitor's name in a listing-change message: the text before " changed " (or the French
// " a changé "), after its last " · ".
std::vector<std::string> competitorName(const std::string& message) {
    const size_t english = message.find(" changed ");
    const size_t french = message.find(" a chang\u00E9 ");
    // A marker that is absent gives npos, the largest size_t, so the minimum is the marker that is
    // present, the earlier one when both are, and npos only when neither is.
    const size_t at = std::min(english, french);
    if (at == std::string::npos)
        return {};
    std::string name = message.substr(0, at);
    // "US · Alpha changed its title" is first cut to "US · Alpha" and then to "Alpha". The
    // separator's size is taken from the string because the dot is more than one byte in UTF-8.
    if (const size_t dot = name.rfind(" \u00B7 "); dot != std::string::npos)
        name = name.substr(dot + std::string(" \u00B7 ").size());
    // Nothing is left when, for instance, the message begins with the marker itself.
    if (name.empty())
        return {};
    return {name};
}

// Builds the row of one alert. A competitor change with grouped changes in the model is worded
// from those; every other alert, and a competitor change without them, shows its stored message.
// The position is the alert's index in the model and serves only as a substitute for a missing id.
AttentionItem alertItem(const Alert& alert, size_t position, const TodayModel& today) {
    AttentionItem item;
    switch (alert.kind) {
        case AlertKind::appNotFound:
        case AlertKind::daysMissing:
            item.glyph = Ph::warningOctagon;
            item.hue = Hue::amber;
            break;
        case AlertKind::competitorChanged:
            item.glyph = Ph::pencilSimpleLine;
            item.hue = Hue::amber;
            break;
        case AlertKind::anotherAppOnName:
            item.glyph = Ph::binoculars;
            item.hue = Hue::amber;
            break;
        default:
            item.glyph = Ph::warningOctagon;
            item.hue = Hue::loss;
            break;
    }
    // An alert without an id at index 3 becomes "alert3". The index is the one before sorting, so
    // the display order does not affect it.
    item.id = "alert" + std::to_string(alert.id ? *alert.id : static_cast<int64_t>(position));
    item.isNew = alert.day == today.day;
    if (alert.kind == AlertKind::competitorChanged) {
        const auto changes = today.rivalChanges.find(alert.subject);
        // The emptiness test has to come before front(), which is undefined on an empty vector.
        // The first change supplies the app named in the title.
        if (changes != today.rivalChanges.end() && !changes->second.empty()) {
            const TrackedApp& app = changes->second.front().app;
            item.title = Strings::ToWatch::rivalChange(app.displayName(), app.store, changes->second);
            item.detail = Strings::ToWatch::rivalWhere(changes->second, alert.day, today.day);
            item.runs = emphasised(item.title, {app.displayName()});
            return item;
        }
    }
    item.title = alert.message;
    item.detail = alertDetail(alert);
    // The one place where nameWatch is set; rows of other kinds leave it empty.
    if (alert.kind == AlertKind::anotherAppOnName)
        item.nameWatch = NameWatch::newcomer(alert.subject, today.app);
    // Here the competitor's name has to be recovered from the message. Other alerts pass no names,
    // so only quotation marks give them strong runs.
    item.runs =
        emphasised(alert.message, alert.kind == AlertKind::competitorChanged ? competitorName(alert.message)
                                                                             : std::vector<std::string>{});
    return item;
}

}  // namespace

// Takes the text one quoted stretch at a time: what precedes the opening mark is searched for
// names, the inside is added as strong without a search, and the walk resumes behind the closing
// mark. With the name Alpha, the text Alpha passed you for “map” gives Alpha strong, " passed you
// for " plain and map strong.
std::vector<AttentionItem::Run> emphasised(std::string_view text, const std::vector<std::string>& names) {
    Runs runs;
    std::string_view rest = text;
    while (!rest.empty()) {
        size_t open = std::string_view::npos;
        const std::pair<std::string_view, std::string_view>* pair = nullptr;
        // Finds the earliest opening mark of either kind. The pointer refers into the constant
        // quotes list, so it stays valid after the loop.
        for (const auto& quote : quotes) {
            const size_t found = rest.find(quote.first);
            if (found != std::string_view::npos && (open == std::string_view::npos || found < open)) {
                open = found;
                pair = &quote;
            }
        }
        if (!pair) {
            runs.plain(rest, names);
            break;
        }
        const size_t inside = open + pair->first.size();
        const size_t close = rest.find(pair->second, inside);
        // An opening mark that is never closed ends the search for quotes: the whole remainder,
        // mark included, is only searched for names.
        if (close == std::string_view::npos) {
            runs.plain(rest, names);
            break;
        }
        runs.plain(rest.substr(0, open), names);
        // Blanks inside the marks, as in « carte », stay out of the strong run. A pair holding
        // nothing but blanks yields an empty piece, which add drops.
        runs.add(trimmedBlanks(rest.substr(inside, close - inside)), true);
        rest.remove_prefix(close + pair->second.size());
    }
    return runs.runs;
}

std::string alertDetail(const Alert& alert) {
    // A text from the health strings takes precedence; the switch below is reached only when there
    // is none.
    if (std::optional<std::string> health = Strings::Health::alertDetail(alert))
        return *health;
    switch (alert.kind) {
        case AlertKind::formatChanged:
            return alert.subject.ends_with("/listing") ? Strings::Today::listingReadWaits()
                                                       : Strings::Today::formatChanged();
        case AlertKind::hostBlocked:
            return Strings::Today::hostBlocked();
        case AlertKind::canaryFailed:
            return Strings::Today::canaryFailed();
        case AlertKind::appNotFound:
            return Strings::Today::appNotFound();
        case AlertKind::daysMissing:
            return Strings::Today::daysMissing();
        case AlertKind::competitorChanged:
            return Strings::RivalChanges::alertDetail();
        case AlertKind::anotherAppOnName:
            return Strings::ToWatch::nameWatchDetail();
        // The remaining kinds have no explanation here, so their row gets an empty detail.
        default:
            return {};
    }
}

std::string experimentDetail(const ExperimentProgress& progress) {
    // One counted measure of any direction is enough for the tally: 2 up, 0 same, 1 down shows it,
    // while three zeros show the sentence about no measure yet.
    const int64_t up = progress.up(), same = progress.same(), down = progress.down();
    return Strings::Today::verdictOn(Strings::shortDay(progress.verdictOn)) +
           (up + same + down >= 1 ? Strings::Today::soFar(up, same, down)
                                  : Strings::Today::noMeasureSinceChange());
}

// The lookup may be an empty function; rows are still made, but without a phrase to open.
std::vector<AttentionItem> items(const TodayModel& today, const KeywordLookup& keyword) {
    std::vector<AttentionItem> result;
    // Indices are sorted instead of the alerts, since the model is const and alertItem needs each
    // alert's original position.
    std::vector<size_t> order(today.alerts.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const std::set<AlertKind>& urgent = AlertDigest::urgent();
    // Urgency outranks the day. With an older ordinary alert at 0, one of today at 1 and an older
    // urgent one at 2, the order becomes 2, 1, 0; remaining ties keep the model's order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Alert& x = today.alerts[a];
        const Alert& y = today.alerts[b];
        const bool xUrgent = urgent.count(x.kind) > 0, yUrgent = urgent.count(y.kind) > 0;
        if (xUrgent != yUrgent)
            return xUrgent;
        const bool xToday = x.day == today.day, yToday = y.day == today.day;
        if (xToday != yToday)
            return xToday;
        return a < b;
    });
    for (size_t position : order)
        result.push_back(alertItem(today.alerts[position], position, today));

    for (size_t i = 0; i < today.overtakes.size(); ++i) {
        const Overtake& overtake = today.overtakes[i];
        AttentionItem item;
        item.id = "overtake" + std::to_string(i);
        item.glyph = Ph::arrowCircleUpRight;
        item.hue = Hue::loss;
        item.title = Strings::Today::overtake(overtake.competitor, overtake.competitorRank, overtake.phrase,
                                              upper(overtake.country));
        // A rank of 12 against the competitor's 9 gives 3 places. Without a rank of the app's own
        // there is no difference to compute, so another sentence is used.
        item.detail = overtake.myRank
                          ? Strings::Today::placesAhead(*overtake.myRank - overtake.competitorRank)
                          : Strings::Today::aheadWhileAbsent();
        if (overtake.subtitle)
            item.detail += Strings::Today::itsSubtitle(*overtake.subtitle);
        // Calling an empty std::function would throw, hence the test first.
        item.phraseID = keyword ? keyword(overtake.phrase, overtake.country) : std::nullopt;
        item.runs = emphasised(item.title, {overtake.competitor});
        result.push_back(std::move(item));
    }

    for (size_t i = 0; i < today.corrections.size(); ++i) {
        const Correction& correction = today.corrections[i];
        AttentionItem item;
        item.id = "correction" + std::to_string(i);
        item.glyph = Ph::swap;
        item.hue = Hue::amber;
        item.title = Strings::Today::correction(correction.typed, correction.corrected);
        // The codes "us" and "fr" become "US · FR"; the separator precedes every code but the
        // first.
        std::string countries;
        for (const std::string& code : correction.countries)
            countries.append(countries.empty() ? "" : " \u00B7 ").append(upper(code));
        item.detail = Strings::Today::correctionDetail(countries) +
                      (correction.ongoing ? Strings::Today::sinceYesterday() : Strings::Today::newToday());
        // The detail names all the countries, but the row can open just one phrase, that of the
        // first country. The emptiness test also guards front().
        if (!correction.countries.empty() && keyword)
            item.phraseID = keyword(correction.typed, correction.countries.front());
        item.runs = emphasised(item.title, {});
        result.push_back(std::move(item));
    }

    for (const ExperimentProgress& progress : today.experiments) {
        AttentionItem item;
        // Uses the experiment's own id, so the row keeps its identity when the list changes order.
        item.id = "experiment" + std::to_string(progress.experimentID);
        item.glyph = Ph::flask;
        item.hue = Hue::signal;
        item.title = Strings::Today::experiment(Strings::fieldName(progress.field), upper(progress.country),
                                                Strings::shortDay(progress.openedOn));
        item.detail = experimentDetail(progress);
        item.runs = emphasised(item.title, {});
        result.push_back(std::move(item));
    }

    // All failures share one row carrying their number; with none, no row is added.
    if (today.failedYesterday >= 1) {
        AttentionItem item;
        item.id = "failed";
        item.glyph = Ph::warning;
        item.hue = Hue::loss;
        item.title = Strings::Today::failedYesterday(today.failedYesterday);
        item.detail = Strings::Today::reasonOnHover();
        item.runs = emphasised(item.title, {});
        result.push_back(std::move(item));
    }
    return result;
}

}  // namespace quorvel::AttentionItems
