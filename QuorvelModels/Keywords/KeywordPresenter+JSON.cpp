// The keyword page's view as the page reads it: keys in field order, absent fields left out, null for
// an absent entry of a list of optional values.
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/Glyphs/GlyphTable.h"
#include "QuorvelModels/Keywords/KeywordPresenter.h"

namespace quorvel::KeywordPresenter {

// The glyph is written by its raw value, and its key is absent for a run without one; the other
// keys are always there.
void to_json(JSON& json, const Dial::Part& part) {
    json = JSON::object();
    json["text"] = part.text;
    json["hue"] = part.hue;
    json["style"] = part.style;
    json["size"] = part.size;
    json["weight"] = part.weight;
    if (part.glyph)
        json["glyph"] = rawValue(*part.glyph);
}

// The list of parts goes through the overload above, in the order in which the runs are to be
// read.
void to_json(JSON& json, const Dial& dial) {
    json = JSON::object();
    json["label"] = dial.label;
    json["parts"] = dial.parts;
    putOptional(json, "help", dial.help);
}

// Here day is an index into the chart's days, as it is in a label, not a calendar date.
void to_json(JSON& json, const Chart::Change& change) {
    json = JSON::object();
    json["day"] = change.day;
    json["field"] = change.field;
}

void to_json(JSON& json, const Chart::Label& label) {
    json = JSON::object();
    json["day"] = label.day;
    json["text"] = label.text;
}

// Ranks and gaps keep null for a day without a value because their index is the day: ranks 4,
// none, 6 must arrive as 4, null, 6. Dropping the middle entry would draw the third day on the
// second.
void to_json(JSON& json, const Chart& chart) {
    json = JSON::object();
    json["days"] = chart.days;
    json["ranks"] = withNulls(chart.ranks);
    json["gaps"] = withNulls(chart.gaps);
    json["changes"] = chart.changes;
    json["ticks"] = chart.ticks;
    json["best"] = chart.best;
    json["worst"] = chart.worst;
    json["labels"] = chart.labels;
    // These three are independent of one another: a provisional rank brings its text with it, and
    // the empty text can appear beside both when no day has a settled rank.
    putOptional(json, "provisional", chart.provisional);
    putOptional(json, "provisionalText", chart.provisionalText);
    putOptional(json, "empty", chart.empty);
}

// The suffix is present for a measured rank alone, and help where the reading needs explaining;
// size, hue and state are sent for every reading, so the page need not know the statuses.
void to_json(JSON& json, const Reading& reading) {
    json = JSON::object();
    json["text"] = reading.text;
    putOptional(json, "suffix", reading.suffix);
    json["size"] = reading.size;
    json["hue"] = reading.hue;
    json["state"] = reading.state;
    putOptional(json, "help", reading.help);
}

// The field new_ carries an underscore because the bare word is reserved in C++; the page sees
// "new". An absent delta means no move or an unknown one, and a new entry has the word without a
// delta.
void to_json(JSON& json, const SerpRow& row) {
    json = JSON::object();
    json["rank"] = row.rank;
    json["storeID"] = row.storeID;
    json["store"] = row.store;
    json["name"] = row.name;
    putOptional(json, "detail", row.detail);
    json["mine"] = row.mine;
    putOptional(json, "new", row.new_);
    putOptional(json, "delta", row.delta);
    putOptional(json, "deltaHelp", row.deltaHelp);
}

void to_json(JSON& json, const Experiment::Tile& tile) {
    json = JSON::object();
    json["value"] = tile.value;
    json["label"] = tile.label;
    json["hue"] = tile.hue;
}

// Without an experiment the tiles are an empty list, not an absent key, and the note carries the
// explanation.
void to_json(JSON& json, const Experiment& experiment) {
    json = JSON::object();
    json["title"] = experiment.title;
    putOptional(json, "replaces", experiment.replaces);
    json["tiles"] = experiment.tiles;
    putOptional(json, "note", experiment.note);
}

void to_json(JSON& json, const Notes::Glyphs& glyphs) {
    glyphsToJSON(json, {{"tag", glyphs.tag},
                        {"x", glyphs.x},
                        {"plus", glyphs.plus},
                        {"check", glyphs.check},
                        {"warning", glyphs.warning},
                        {"question", glyphs.question}});
}

// Two pairs of lists are matched by position: removeHelps belongs to tags, and addThis to others.
// Reordering or filtering one of a pair alone would put the wrong words on a tag.
void to_json(JSON& json, const Notes& notes) {
    json = JSON::object();
    json["concept"] = notes.concept_;
    json["title"] = notes.title;
    json["help"] = notes.help;
    json["shared"] = notes.shared;
    json["placeholder"] = notes.placeholder;
    json["note"] = notes.note;
    json["busy"] = notes.busy;
    putOptional(json, "failure", notes.failure);
    json["save"] = notes.save;
    json["saving"] = notes.saving;
    json["cancel"] = notes.cancel;
    json["saved"] = notes.saved;
    json["tagsTitle"] = notes.tagsTitle;
    json["tags"] = notes.tags;
    json["removeHelps"] = notes.removeHelps;
    json["addTag"] = notes.addTag;
    json["add"] = notes.add;
    json["adding"] = notes.adding;
    json["yourTags"] = notes.yourTags;
    json["others"] = notes.others;
    json["addThis"] = notes.addThis;
    json["glyphs"] = notes.glyphs;
}

// The length in days identifies the choice, and chosen marks the one now in use.
void to_json(JSON& json, const View::Period& period) {
    json = JSON::object();
    json["days"] = period.days;
    json["title"] = period.title;
    json["chosen"] = period.chosen;
}

void to_json(JSON& json, const View::LocalWord& word) {
    json = JSON::object();
    json["text"] = word.text;
    putOptional(json, "find", word.find);
    json["focus"] = word.focus;
    json["translate"] = rawValue(word.translate);
}

// The nested blocks are written by the overloads above, so a key renamed there changes this view
// too. The experiment and the notes are written even when there is little to tell, while the local
// word is left out when there is no line.
void to_json(JSON& json, const View& view) {
    json = JSON::object();
    json["phraseID"] = view.phraseID;
    json["eyebrow"] = view.eyebrow;
    json["periods"] = view.periods;
    json["title"] = view.title;
    putOptional(json, "meaning", view.meaning);
    putOptional(json, "provisional", view.provisional);
    putOptional(json, "localWord", view.localWord);
    json["reading"] = view.reading;
    json["dials"] = view.dials;
    json["chartTitle"] = view.chartTitle;
    json["chartDetail"] = view.chartDetail;
    json["chart"] = view.chart;
    json["topTitle"] = view.topTitle;
    json["topDetail"] = view.topDetail;
    putOptional(json, "oneSearch", view.oneSearch);
    putOptional(json, "topEmpty", view.topEmpty);
    json["top"] = view.top;
    json["experiment"] = view.experiment;
    json["provenanceTitle"] = view.provenanceTitle;
    json["provenance"] = view.provenance;
    json["notes"] = view.notes;
    json["footnote"] = view.footnote;
    // Sent once for the whole view, while the glyph of a dial's run travels with the run.
    json["caretUp"] = rawValue(view.caretUp);
    json["caretDown"] = rawValue(view.caretDown);
}

}  // namespace quorvel::KeywordPresenter
