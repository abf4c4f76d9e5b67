/*
 * Turns the read model of one app in one country into a page of ready texts and hues, then into
 * JSON. present() is the only step that reads the app model; once it has found the page and its
 * data, view() builds everything from the market alone. view() makes a gauge per shown band, a
 * table row per keyword and, when there is a listing, a block whose texts are cut into lit and
 * unlit runs by the table's own phrases. The JSON overloads nest: writing a view calls those of
 * its parts.
 */
#include "QuorvelModels/Keywords/MarketPresenter.h"

#include <algorithm>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Strings/Fiche.h"
#include "QuorvelCore/Strings/Market.h"
#include "QuorvelCore/Strings/Proposer.h"
#include "QuorvelCore/Strings/Status.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/Today.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel+PageReads.h"
#include "QuorvelModels/Shared/FicheLit.h"

namespace quorvel::MarketPresenter {

namespace {

// The label is made from the count, so the value has to be set first. Beyond and absent share one
// hue, and only the faded flag tells them apart.
Gauge gauge(const Bands& bands, const Bands::Shown& shown, int64_t cap) {
    using Kind = Bands::Shown::Kind;
    Gauge g;
    g.value = bands.count(shown.kind);
    g.label = shown.label(g.value);
    switch (shown.kind) {
        case Kind::top10:
            g.hue = Hue::signal;
            g.help = Strings::Today::top10Help();
            break;
        case Kind::top50:
            g.hue = Hue::ink;
            // The help never names a rank deeper than the search goes: a cap of 30 gives 30, a cap
            // of 200 gives 50.
            g.help = Strings::Today::top50Help(std::min<int64_t>(cap, 50));
            break;
        case Kind::beyond:
            g.hue = Hue::graphite;
            g.help = Strings::Today::beyondHelp(cap);
            break;
        case Kind::absent:
            g.hue = Hue::graphite;
            g.faded = true;
            g.help = Strings::Today::absentHelp(cap);
            break;
        case Kind::corrected:
            g.hue = Hue::amber;
            g.help = Strings::Today::correctedHelp();
            break;
    }
    return g;
}

// Without a place both the text and its hue stay unset. That differs from the absent kind, which
// says in words that the phrase is not in the listing.
void place(Row& row, const std::optional<FichePlace>& where, bool googlePlay) {
    if (!where)
        return;
    // The hue for a phrase found whole; the absent and partly cases below replace it.
    row.placeHue = Hue::signal;
    switch (where->kind) {
        case FichePlace::Kind::name:
            row.place = Strings::Market::inName();
            break;
        case FichePlace::Kind::second:
            row.place = googlePlay ? Strings::Market::inShortDescription() : Strings::Market::inSubtitle();
            break;
        case FichePlace::Kind::both:
            row.place =
                googlePlay ? Strings::Market::nameAndShortDescription() : Strings::Market::nameAndSubtitle();
            break;
        case FichePlace::Kind::absent:
            row.place = Strings::Market::notInListing();
            row.placeHue = Hue::graphite;
            break;
        case FichePlace::Kind::partly: {
            // Joined by single spaces, with none in front: "trail" and "map" become "trail map".
            std::string missing;
            for (const std::string& word : where->missing)
                missing += (missing.empty() ? "" : " ") + word;
            row.place = Strings::Market::partly(missing);
            row.placeHue = Hue::amber;
            break;
        }
    }
}

Row row(const MarketRow& source, bool googlePlay, int64_t cap) {
    Row row;
    row.phraseID = source.phraseID;
    row.phrase = source.phrase;
    // The meaning is given only when it adds something: the phrase "Running" with the concept
    // "running" leaves it unset.
    if (lowercased(source.concept_) != lowercased(source.phrase))
        row.meaning = source.concept_;
    place(row, source.place, googlePlay);
    const GridCell& cell = source.cell;
    // Today's searches still running: the reading shown is yesterday's.
    const bool inProgress = cell.samplesSoFar.has_value();
    // The in-progress flag is raised only when there is also a status to show.
    row.rank = KeywordsPresenter::cell(cell.phraseID, cell.status, inProgress && cell.status,
                                       Strings::Status::explanation(cell.status, cap) +
                                           (inProgress ? Strings::Status::yesterdayToday() : ""));
    // A change of zero is kept but gets no help text. A loss is handed over as a positive number:
    // -3 becomes 3.
    row.delta = source.delta7;
    if (source.delta7 && *source.delta7 > 0)
        row.deltaHelp = Strings::Today::gained(*source.delta7);
    else if (source.delta7 && *source.delta7 < 0)
        row.deltaHelp = Strings::Today::lost(-*source.delta7);
    if (source.competition)
        row.difficulty = KeywordsPresenter::difficulty(*source.competition);
    // Filled in for every row, even one that has a difficulty. The wording depends on the store
    // alone.
    row.difficultyMissing =
        googlePlay ? Strings::Market::playShowsNoReviews() : Strings::Market::notEnoughReviews();
    for (const TopApp& app : source.top)
        row.top.push_back({app.storeID, app.name, app.isMine});
    return row;
}

}  // namespace

std::vector<Run> runs(const std::string& text, const std::vector<std::string>& words) {
    std::vector<Run> pieces;
    if (text.empty())
        return pieces;
    // Byte offsets, one per character plus a last one for the end of the text, hence the minus one
    // below. Cutting at these offsets cannot split a character of several bytes.
    const std::vector<size_t> starts = FicheLit::characterStarts(text);
    const size_t characters = starts.size() - 1;
    // One flag per character merges overlapping ranges: 0 to 5 and 3 to 8 light characters 0 to 7
    // as a single run. The ends are exclusive, and clamping keeps a range from writing outside the
    // flags.
    std::vector<bool> lit(characters, false);
    for (const FicheLit::Range& range : FicheLit::ranges(text, words))
        for (int64_t i = std::max<int64_t>(range.from, 0); i < std::min<int64_t>(range.to, characters); ++i)
            lit[static_cast<size_t>(i)] = true;
    // A run closes where the flag changes or the text ends. In "trail map" with characters 6 to 8
    // lit, the runs are "trail " unlit and "map" lit. The end test comes first because there is no
    // flag at that index. Joined together, the runs give back the whole text.
    size_t first = 0;
    for (size_t i = 1; i <= characters; ++i)
        if (i == characters || lit[i] != lit[first]) {
            pieces.push_back({text.substr(starts[first], starts[i] - starts[first]), lit[first]});
            first = i;
        }
    return pieces;
}

Fiche fiche(const ListingFiche& listing, const std::vector<std::string>& words) {
    Fiche block;
    block.title = Strings::Fiche::title();
    block.readOn = Strings::Fiche::readOn(Strings::shortDay(listing.day));
    for (const quorvel::FicheLine& source : listing.lines) {
        FicheLine line;
        line.label = source.label;
        line.runs = runs(source.text, words);
        // A text of exactly the limit is not over: 30 of 30 shows "30/30", while 31 shows "31/30"
        // and switches the help to the other wording.
        const int64_t length = source.count();
        line.count = std::to_string(length) + "/" + std::to_string(source.limit);
        line.over = length > source.limit;
        line.help = line.over ? Strings::Fiche::over(source.limit)
                              : Strings::Proposer::characters(length, source.limit);
        block.lines.push_back(std::move(line));
    }
    // The three texts are set together or not at all, so a listing that lacks no word has none of
    // them.
    if (!listing.absent.empty()) {
        block.missing = Strings::Fiche::missing();
        block.missingHelp = Strings::Fiche::missingHelp();
        std::string absent;
        for (const std::string& word : listing.absent)
            absent += (absent.empty() ? "" : "  \u00B7  ") + word;
        block.absent = absent;
    }
    return block;
}

View view(const MarketModel& market) {
    const Store store = market.app.store;
    // One cap serves the gauges and the rows, so their help texts speak of the same number.
    const int64_t cap = searchCap(store);
    const bool googlePlay = store == Store::googlePlay;
    const Bands& bands = market.bands;
    View page;
    // Names the market shown: app 7 in country "fr" gives "7|fr". An app without an id counts as
    // 0.
    page.key = std::to_string(market.app.id.value_or(0)) + "|" + market.country;
    page.eyebrow = Strings::Market::eyebrow(displayName(store));
    page.flag = Strings::flag(market.country);
    page.country = Strings::countryName(market.country);
    page.top10 = std::to_string(bands.top10);
    // Adds all six bands, including the keywords without a measure, for which gauge() has no case.
    // With 4 in the top ten of 25 keywords, the two texts read "4" and "/25".
    page.total = "/" + std::to_string(bands.top10 + bands.top50 + bands.beyond + bands.absent +
                                      bands.corrected + bands.noMeasure);
    page.inTop10 = "  " + Strings::Today::inTheTop10();
    for (const Bands::Shown& shown : Bands::shown(cap))
        page.gauges.push_back(gauge(bands, shown, cap));
    // A plain list, so each number is known by its place alone; changing the order changes what a
    // reader of the JSON gets.
    page.bands = {bands.top10, bands.top50, bands.beyond, bands.absent, bands.corrected, bands.noMeasure};
    if (market.fiche) {
        // Whole phrases from the table's rows, used to light the listing. Without a listing they
        // are not gathered and the block stays unset.
        std::vector<std::string> words;
        words.reserve(market.rows.size());
        for (const MarketRow& source : market.rows)
            words.push_back(source.phrase);
        page.fiche = fiche(*market.fiche, words);
    }
    page.tableTitle = Strings::Market::keywords();
    page.tableDetail = Strings::Market::detail(static_cast<int64_t>(market.rows.size()));
    // Known by position too: phrase and meaning, rank, seven-day change, competition, top five.
    page.headings = {Strings::Market::keywordMeaning(), Strings::Market::rank(), Strings::Market::sevenDays(),
                     Strings::Market::competition(), Strings::Market::topFive()};
    page.store = std::string(storedValue(store));
    // Rows keep the order of the market; nothing is sorted here.
    page.rows.reserve(market.rows.size());
    for (const MarketRow& source : market.rows)
        page.rows.push_back(row(source, googlePlay, cap));
    return page;
}

std::optional<View> present(const AppModel& model) {
    const std::optional<Page>& shown = ShownPage::get(model);
    // The page is tested before the market is asked for, so another page gives none whatever has
    // been read. A market page whose data is not there yet gives none as well.
    if (!shown || !std::holds_alternative<Page::Market>(shown->value))
        return std::nullopt;
    const std::optional<MarketModel> market = ShownReads::market(model);
    if (!market)
        return std::nullopt;
    return view(*market);
}

void to_json(JSON& json, const Gauge& gauge) {
    json = JSON::object();
    json["value"] = gauge.value;
    json["label"] = gauge.label;
    json["hue"] = gauge.hue;
    json["faded"] = gauge.faded;
    json["help"] = gauge.help;
}

void to_json(JSON& json, const Run& run) {
    json = JSON::object();
    json["text"] = run.text;
    json["lit"] = run.lit;
}

void to_json(JSON& json, const FicheLine& line) {
    json = JSON::object();
    json["label"] = line.label;
    // Each run goes through its own overload above and keeps its place, since the text can only be
    // read back in order.
    json["runs"] = line.runs;
    json["count"] = line.count;
    json["over"] = line.over;
    json["help"] = line.help;
}

void to_json(JSON& json, const Fiche& fiche) {
    json = JSON::object();
    json["title"] = fiche.title;
    json["readOn"] = fiche.readOn;
    json["lines"] = fiche.lines;
    // Goes through the optional helper, as these are unset when the listing lacks no word.
    putOptional(json, "missing", fiche.missing);
    putOptional(json, "missingHelp", fiche.missingHelp);
    putOptional(json, "absent", fiche.absent);
}

void to_json(JSON& json, const Row::Top& top) {
    json = JSON::object();
    json["storeID"] = top.storeID;
    json["name"] = top.name;
    json["mine"] = top.mine;
}

void to_json(JSON& json, const Row& row) {
    json = JSON::object();
    json["phraseID"] = row.phraseID;
    json["phrase"] = row.phrase;
    putOptional(json, "meaning", row.meaning);
    putOptional(json, "place", row.place);
    putOptional(json, "placeHue", row.placeHue);
    // Written for every row, unlike the optional fields around it.
    json["rank"] = row.rank;
    putOptional(json, "delta", row.delta);
    putOptional(json, "deltaHelp", row.deltaHelp);
    putOptional(json, "difficulty", row.difficulty);
    json["difficultyMissing"] = row.difficultyMissing;
    json["top"] = row.top;
}

void to_json(JSON& json, const View& view) {
    json = JSON::object();
    json["key"] = view.key;
    json["eyebrow"] = view.eyebrow;
    json["flag"] = view.flag;
    json["country"] = view.country;
    json["top10"] = view.top10;
    json["total"] = view.total;
    json["inTop10"] = view.inTop10;
    json["gauges"] = view.gauges;
    json["bands"] = view.bands;
    putOptional(json, "fiche", view.fiche);
    json["tableTitle"] = view.tableTitle;
    json["tableDetail"] = view.tableDetail;
    json["headings"] = view.headings;
    json["store"] = view.store;
    json["rows"] = view.rows;
    // view() sets none of the three carets, so they carry the defaults of the view type and do not
    // depend on the market.
    json["caretRight"] = rawValue(view.caretRight);
    json["caretUp"] = rawValue(view.caretUp);
    json["caretDown"] = rawValue(view.caretDown);
}

}  // namespace quorvel::MarketPresenter
