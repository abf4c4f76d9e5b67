// The to-do page as JSON: one writer serves the value tree and the answer line. The expanded page
// lists hundreds of rows whose lines name the same few countries and days, so each text they share
// is worked out once per page.
#include <map>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/JSONStream.h"
#include "QuorvelCore/Base/MadeOnce.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Strings/Lists.h"
#include "QuorvelCore/Strings/Steps.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/Glyphs/StoreSegments+Logo.h"
#include "QuorvelModels/NextSteps/ToDoPage.h"

namespace quorvel {

namespace {

// Holds the shared texts for one writing pass. Each accessor uses its own map and returns a
// reference; std::map does not move its elements when others are added, so a reference stays
// usable for as long as this object lives.
class Texts {
  public:
    // These two depend on no key, so they are made when the object is built, even if the value
    // being written uses neither.
    const std::string showLess = Strings::Lists::showLess();
    const std::string track = Strings::Steps::track();

    const std::string& upper(const std::string& code) {
        return madeOnce(upper_, code, [&] { return uppercased(code); });
    }
    const std::string& country(const std::string& code) {
        return madeOnce(countries_, code, [&] { return Strings::countryName(code); });
    }
    const std::string& day(const Day& day) {
        return madeOnce(days_, day, [&] { return Strings::shortDay(day); });
    }
    // The countries' names as one list.
    const std::string& listed(const std::vector<std::string>& codes) {
        // The key is the whole vector, order included, so {us, de} and {de, us} are two entries.
        // The names come through country(), which fills a different map from the one being filled
        // here.
        return madeOnce(lists_, codes, [&] {
            std::vector<std::string> names;
            for (const std::string& code : codes)
                names.push_back(country(code));
            return Strings::list(names);
        });
    }
    const std::string& showAll(int64_t count) {
        return madeOnce(showAll_, count, [&] { return Strings::Lists::showAll(count); });
    }

  private:
    std::map<std::string, std::string> upper_, countries_;
    std::map<Day, std::string> days_;
    std::map<std::vector<std::string>, std::string> lists_;
    std::map<int64_t, std::string> showAll_;
};

template <typename W>
void put(W& out, const std::vector<std::string>& texts) {
    out.beginArray(texts.size());
    for (const std::string& text : texts)
        out.value(text);
    out.endArray();
}

template <typename W, typename T>
void putEach(W& out, const std::vector<T>& items, Texts& texts) {
    out.beginArray(items.size());
    for (const T& item : items)
        put(out, item, texts);
    out.endArray();
}

template <typename W>
void put(W& out, const ToDoEmpty& empty, Texts&) {
    out.beginObject(2);
    out.field("title", empty.title).key("lines");
    put(out, empty.lines);
    out.endObject();
}

template <typename W>
void put(W& out, const ToDoAction& action, Texts&) {
    out.beginObject(3);
    out.field("title", action.title).field("help", action.help).field("enabled", action.enabled);
    out.endObject();
}

template <typename W>
void put(W& out, const ToDoElsewhere& link, Texts&) {
    // The help and the glyph are not stored in the record; both are worked out from its store at
    // the time of writing.
    out.beginObject(5);
    out.field("store", storedValue(link.store)).field("count", link.count).field("title", link.title);
    out.field("help", link.help()).field("glyph", rawValue(StoreSegments::logo(link.store)));
    out.endObject();
}

template <typename W>
void put(W& out, const ToDoHiddenNote& note, Texts&) {
    out.beginObject(2);
    out.field("text", note.text).field("showAgain", note.showAgain);
    out.endObject();
}

template <typename W>
void put(W& out, const ToDoNotice& notice, Texts&) {
    out.beginObject(5);
    out.field("id", notice.id).optional("appID", notice.appID).field("text", notice.text);
    out.field("undo", notice.undo).field("serial", notice.serial);
    out.endObject();
}

template <typename W>
void put(W& out, const ToDoCountry& country, Texts&) {
    out.beginObject(4);
    out.field("code", country.code).field("name", country.name).field("chosen", country.chosen);
    out.field("help", country.help);
    out.endObject();
}

template <typename W>
void put(W& out, const ToDoMeter& meter, Texts&) {
    // The count covers every field the meter can have, optional ones included. A meter without a
    // value writes fewer, so this is a ceiling and not an exact number; the other objects with
    // optional fields count the same way.
    out.beginObject(10);
    out.field("legend", meter.legend).optional("qualifier", meter.qualifier);
    out.optional("qualifierHelp", meter.qualifierHelp).optional("value", meter.value);
    out.optional("valueText", meter.valueText).optional("reference", meter.reference);
    out.optional("referenceText", meter.referenceText).optional("absent", meter.absent);
    out.optional("note", meter.note).field("accessibility", meter.accessibility);
    out.endObject();
}

template <typename W>
void put(W& out, const ToDoRank& rank, Texts&) {
    out.beginObject(4);
    out.field("legend", rank.legend)
        .optional("rank", rank.rank)
        .field("text", rank.text)
        .field("note", rank.note);
    out.endObject();
}

template <typename W>
void put(W& out, const ToDoBetterMarket& market, Texts& texts) {
    out.beginObject(5);
    // A key opened with key() needs exactly one value after it, so each of these keys is directly
    // followed by the put that writes its record.
    out.field("country", market.country).key("popularity");
    put(out, market.popularity, texts);
    out.key("difficulty");
    put(out, market.difficulty, texts);
    out.key("rank");
    put(out, market.rank, texts);
    out.field("why", market.why);
    out.endObject();
}

template <typename W>
void put(W& out, const ToDoBetterCard& card, Texts& texts) {
    out.beginObject(8);
    out.field("id", card.id).field("phrase", card.phrase).key("countries");
    putEach(out, card.countries, texts);
    out.key("shown");
    put(out, card.shown, texts);
    // Both the track action and the tracked title are written whatever the state; `tracked` tells
    // the reader which one applies.
    out.field("tracked", card.tracked).key("track");
    put(out, card.track, texts);
    out.field("trackedTitle", card.trackedTitle).key("notNow");
    put(out, card.notNow, texts);
    out.endObject();
}

template <typename W>
void put(W& out, const ToDoBetterSection& section, Texts& texts) {
    out.beginObject(4);
    out.field("title", section.title).field("detail", section.detail).key("cards");
    putEach(out, section.cards, texts);
    // The key is written inside the test, because a key with no value after it would break the
    // JSON. The other optional records below follow the same pattern.
    if (section.empty) {
        out.key("empty");
        put(out, *section.empty, texts);
    }
    out.endObject();
}

template <typename W>
void put(W& out, const ToDoTrack& track, Texts& texts) {
    out.beginObject(2);
    // `kind` tells the reader which other field to expect: `action` for available, `title` for
    // done and working.
    if (const auto* available = std::get_if<ToDoTrack::Available>(&track.value)) {
        out.field("kind", "available").key("action");
        put(out, available->action, texts);
    } else if (const auto* done = std::get_if<ToDoTrack::Done>(&track.value)) {
        out.field("kind", "done").field("title", done->title);
    } else {
        // Working carries no text of its own, so it borrows the track button's title. As this is
        // the final else, a further alternative added to the variant would be written as working
        // until it had its own branch.
        out.field("kind", "working").field("title", texts.track);
    }
    out.endObject();
}

// One cell of a line's week strip, by the day's status.
template <typename W>
void putDay(W& out, const std::optional<ObservationStatus>& status, const std::string& help) {
    // Starts as a gap, an en dash in graphite. A day with no status keeps these values, and so
    // does a status matching none of the kinds tested below.
    std::string text = "\u2013";
    Hue hue = Hue::graphite;
    bool gap = true;
    if (status) {
        // A measured rank of 7 gives "7" in the signal hue; not ranked with a cap of 200 gives
        // ">200"; a suspect rank of 12 gives "12?", or a bare "?" without a rank. Not ranked and
        // suspect stay graphite, but like the others they are no longer gaps.
        if (const auto* measured = status->get<ObservationStatus::Measured>()) {
            text = std::to_string(measured->rank), hue = Hue::signal, gap = false;
        } else if (const auto* notRanked = status->get<ObservationStatus::NotRanked>()) {
            text = ">" + std::to_string(notRanked->cap), gap = false;
        } else if (const auto* corrected = status->get<ObservationStatus::Corrected>()) {
            // Shows the text the search was corrected to instead of a number, and is the only case
            // in amber.
            text = corrected->to, hue = Hue::amber, gap = false;
        } else if (const auto* suspect = status->get<ObservationStatus::Suspect>()) {
            text = suspect->rank ? std::to_string(*suspect->rank) + "?" : "?", gap = false;
        }
    }
    out.beginObject(4);
    out.field("text", text).field("hue", Hues::rawValue(hue)).field("gap", gap).field("help", help);
    out.endObject();
}

// A step line as the page draws it: countries in upper case with their names, and the week strip.
template <typename W>
void put(W& out, const StepLine& line, Texts& texts) {
    out.beginObject(5);
    // `countries` and `names` are parallel arrays: entry i of both comes from the same code, so
    // they must be filled from the same list in the same order.
    out.key("countries");
    out.beginArray(line.countries.size());
    for (const std::string& code : line.countries)
        out.value(texts.upper(code));
    out.endArray();
    out.key("names");
    out.beginArray(line.countries.size());
    for (const std::string& code : line.countries)
        out.value(texts.country(code));
    out.endArray();
    // A named empty string lets both sides of the conditionals below be const std::string lvalues,
    // so the shared texts are used by reference; a literal there would force a copy.
    static const std::string none;
    out.field("countryNames", line.countries.empty() ? none : texts.listed(line.countries));
    out.field("text", line.text);
    if (line.week) {
        const WeekRanks& week = *line.week;
        out.key("week");
        out.beginArray(week.statuses.size());
        // Statuses decide the number of cells. Should there be fewer days than statuses, the extra
        // cells get an empty help text instead of reading past the end of the days.
        for (size_t i = 0; i < week.statuses.size(); ++i)
            putDay(out, week.statuses[i], i < week.days.size() ? texts.day(week.days[i]) : none);
        out.endArray();
    }
    out.endObject();
}

template <typename W>
void put(W& out, const ToDoChangeRow& row, Texts& texts) {
    // Counts every field the row can have. Adding a field to this writer means raising the count
    // as well.
    out.beginObject(24);
    out.field("id", row.id).field("glyph", rawValue(row.glyph)).field("hue", Hues::rawValue(row.hue));
    out.field("legendHue", Hues::rawValue(row.legendHue)).field("legend", row.legend);
    out.key("chips");
    // At most four countries become chips. With six, the first four are written, `more` is "+2",
    // and `moreHelp` names all six, not just the two left over; with four or fewer, both fields
    // are left out.
    const size_t chips = std::min<size_t>(row.countries.size(), 4);
    out.beginArray(chips);
    for (size_t i = 0; i < chips; ++i) {
        out.beginObject(2);
        out.field("code", texts.upper(row.countries[i])).field("name", texts.country(row.countries[i]));
        out.endObject();
    }
    out.endArray();
    if (row.countries.size() > 4) {
        out.field("more", "+" + std::to_string(row.countries.size() - 4));
        out.field("moreHelp", texts.listed(row.countries));
    }
    out.field("title", row.title).field("summary", row.summary).field("expanded", row.expanded);
    if (row.prepare) {
        out.key("prepare");
        put(out, *row.prepare, texts);
    }
    out.field("evidenceLegend", row.evidenceLegend).key("evidence");
    putEach(out, row.evidence, texts);
    // Written for every row, whatever the number of evidence lines, and the count is that of all
    // of them. Rows with equally many lines share one text.
    out.field("showAll", texts.showAll(static_cast<int64_t>(row.evidence.size())));
    out.field("showLess", texts.showLess).field("editLegend", row.editLegend).key("edit");
    putEach(out, row.edit, texts);
    if (row.track) {
        out.key("track");
        put(out, *row.track, texts);
    }
    if (row.keyword) {
        out.key("keyword");
        put(out, *row.keyword, texts);
    }
    out.optional("keywordPhrase", row.keywordPhrase);
    if (row.localWords) {
        out.key("localWords");
        put(out, *row.localWords, texts);
    }
    out.key("notNow");
    put(out, row.notNow, texts);
    out.field("toggle", row.toggle);
    out.endObject();
}

template <typename W>
void put(W& out, const ToDoChangesSection& section, Texts& texts) {
    out.beginObject(5);
    out.field("title", section.title).optional("detail", section.detail).key("rows");
    putEach(out, section.rows, texts);
    if (section.empty) {
        out.key("empty");
        put(out, *section.empty, texts);
    }
    out.optional("showMore", section.showMore);
    out.endObject();
}

template <typename W>
void put(W& out, const ToDoPage& page, Texts& texts) {
    // `elsewhere` and `changes` are written for every page, as an empty array or a section without
    // rows if need be, while `better`, `hidden` and `notice` appear only when the page holds them.
    out.beginObject(13);
    out.optional("appID", page.appID).field("headline", page.headline).field("count", page.count);
    out.field("intro", page.intro).optional("order", page.order).optional("waiting", page.waiting);
    out.optional("problem", page.problem).field("loading", page.loading).key("elsewhere");
    putEach(out, page.elsewhere, texts);
    if (page.better) {
        out.key("better");
        put(out, *page.better, texts);
    }
    out.key("changes");
    put(out, page.changes, texts);
    if (page.hidden) {
        out.key("hidden");
        put(out, *page.hidden, texts);
    }
    if (page.notice) {
        out.key("notice");
        put(out, *page.notice, texts);
    }
    out.endObject();
}

// Serves the to_json overloads. Each call has its own Texts, but nested records are written by put
// and not by to_json, so a whole page still shares a single one.
template <typename T>
void tree(JSON& json, const T& value) {
    JSONTree out(json);
    Texts texts;
    put(out, value, texts);
}

}  // namespace

void to_json(JSON& json, const ToDoEmpty& empty) {
    tree(json, empty);
}
void to_json(JSON& json, const ToDoAction& action) {
    tree(json, action);
}
void to_json(JSON& json, const ToDoElsewhere& link) {
    tree(json, link);
}
void to_json(JSON& json, const ToDoHiddenNote& note) {
    tree(json, note);
}
void to_json(JSON& json, const ToDoNotice& notice) {
    tree(json, notice);
}
void to_json(JSON& json, const ToDoCountry& country) {
    tree(json, country);
}
void to_json(JSON& json, const ToDoMeter& meter) {
    tree(json, meter);
}
void to_json(JSON& json, const ToDoRank& rank) {
    tree(json, rank);
}
void to_json(JSON& json, const ToDoBetterMarket& market) {
    tree(json, market);
}
void to_json(JSON& json, const ToDoBetterCard& card) {
    tree(json, card);
}
void to_json(JSON& json, const ToDoBetterSection& section) {
    tree(json, section);
}
void to_json(JSON& json, const ToDoTrack& track) {
    tree(json, track);
}
void to_json(JSON& json, const ToDoChangeRow& row) {
    tree(json, row);
}
void to_json(JSON& json, const ToDoChangesSection& section) {
    tree(json, section);
}
void to_json(JSON& json, const ToDoPage& page) {
    tree(json, page);
}

// Runs the same put as tree() does, without building a value tree first, so a field added to the
// page's writer shows up in both forms.
void write(JSONStream& out, const ToDoPage& page) {
    Texts texts;
    put(out, page, texts);
}

}  // namespace quorvel
