/*
 * Builds the measure step's view block from the onboarding model and writes it as JSON.
 * measureStep is the entry point: it makes the summary in every case, then takes one of two
 * branches depending on whether the measurement is still ready to start. The helpers turn the
 * plan, a FirstMeasurement or the local-words facts into display strings, so the to_json overloads
 * at the end only copy fields. No state is kept between calls; each call builds the whole block
 * anew.
 */
#include "QuorvelModels/Onboarding/OnboardingPresenter+MeasureStep.h"

#include <utility>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/JSONStream.h"
#include "QuorvelCore/Strings/AIService.h"
#include "QuorvelCore/Strings/LocalWords.h"
#include "QuorvelCore/Strings/Onboarding.h"
#include "QuorvelCore/Strings/Quoted.h"
#include "QuorvelCore/Strings/Status.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/Glyphs/GlyphTable.h"
#include "QuorvelModels/Glyphs/StoreSegments+Logo.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"

namespace quorvel::OnboardingPresenter {

namespace {

// Up to this many countries are all named; with more, the first namedWhenMore and a count.
constexpr size_t allNamedBelow = 6;
// Five countries are all named; six give four names and a count of 2. The count is therefore never
// 1.
constexpr size_t namedWhenMore = 4;

// Leaves stores, storeMarks and icon unset, so to_json omits their keys. summary fills them in for
// the app row alone.
MeasureStep::Row plainRow(std::string label, std::string kind, std::string text) {
    MeasureStep::Row row;
    row.label = std::move(label);
    row.kind = std::move(kind);
    row.text = std::move(text);
    return row;
}

// All six rows are pushed unconditionally, so an empty plan still gives six. A missing daily time
// changes only the text of the last row.
std::vector<MeasureStep::Row> summary(const OnboardingModel& model) {
    const OnboardingPlan& plan = model.plan.get();
    const std::optional<std::string>& time = model.dailyTime.get();

    MeasureStep::Row app = plainRow(Strings::Onboarding::rowApp(), "app", model.appName.get());
    // Both optionals must hold a value before the loop, because it dereferences them. A plan
    // without stores leaves an empty string and an empty list, which are still written to the
    // JSON, unlike an absent value. Stores A and B give "A · B", with a mark for each in the same
    // order.
    app.stores = "";
    app.storeMarks = std::vector<MeasureStep::StoreMark>{};
    for (Store store : plan.stores) {
        if (!app.stores->empty())
            *app.stores += " · ";
        *app.stores += displayName(store);
        app.storeMarks->push_back(
            MeasureStep::StoreMark{std::string(displayName(store)), StoreSegments::logo(store)});
    }
    // The icon is identified by the stored store value and the store ID, not by the display name
    // used for the text above. Without an icon app the field stays absent.
    if (const std::optional<TrackedApp>& icon = model.iconApp.get())
        app.icon = MeasureStep::Icon{std::string(storedValue(icon->store)), icon->storeID};

    std::vector<std::string> countries;
    for (const std::string& code : plan.countries)
        countries.push_back(Strings::countryName(code));

    std::vector<MeasureStep::Row> rows;
    rows.push_back(std::move(app));
    rows.push_back(plainRow(Strings::Onboarding::keywords(), "text", std::to_string(plan.keywords)));
    rows.push_back(plainRow(Strings::Onboarding::countries(), "text", Strings::list(countries)));
    rows.push_back(
        plainRow(Strings::Onboarding::rowSearches(), "figure", Strings::grouped(plan.searchesPerDay())));
    rows.push_back(plainRow(Strings::Onboarding::rowTime(), "text",
                            Strings::Onboarding::minutesADay(plan.minutesPerDay())));
    rows.push_back(plainRow(
        Strings::Onboarding::rowEveryDay(), "text",
        time ? Strings::Onboarding::everyDayAt(*time) : Strings::Onboarding::everyDayFromApplications()));
    return rows;
}

// Only the fifth line varies: it names the daily time, or uses the wording for none. The last row
// of summary makes the same choice from the same field, so the two should change together.
MeasureStep::WhatHappens whatHappens(const OnboardingModel& model) {
    const std::optional<std::string>& time = model.dailyTime.get();
    return {Strings::Onboarding::whatHappens(),
            {Strings::Onboarding::happensListing(), Strings::Onboarding::happensChecks(),
             Strings::Onboarding::happensFirst(), Strings::Onboarding::happensThree(),
             time ? Strings::Onboarding::happensDaily(*time)
                  : Strings::Onboarding::happensDailyFromApplications(),
             Strings::Onboarding::happensOff()}};
}

// The ID takes the raw phrase while the shown phrase is quoted, so the interface language's
// quotation marks do not affect it. The explanation is given the search cap of the result's own
// store.
MeasureStep::Result resultOf(const FirstMeasurement::Result& result) {
    const Market& market = result.market;
    return {resultID(result.at, market.key(), result.phrase),
            Strings::quoted(result.phrase),
            Strings::flag(market.country),
            std::string(displayName(market.store)),
            Strings::place(market.store, market.country),
            KeywordsPresenter::cell(0, result.status, false,
                                    Strings::Status::explanation(result.status, searchCap(market.store)))};
}

// Turns the running counts into one phase text, one overall fraction and the results so far. Being
// stalled only adds a message: phase, fraction and results are still filled in.
MeasureStep::Measuring measuringOf(const FirstMeasurement& reading, bool stalled) {
    MeasureStep::Measuring block;
    block.title = Strings::Onboarding::measuring();
    // The first test keeps a reading with no searches, 0 of 0, from counting as a finished pass.
    const bool complete = reading.searches > 0 && reading.searched >= reading.searches;
    // The furthest stage with any progress wins. With 2 listings read, 3 markets checked and no
    // searches done, the text is the checking one; with every count at zero it is the reading one.
    if (reading.searched > 0 || complete)
        block.phase = Strings::Onboarding::searching(reading.searched, reading.searches);
    else if (reading.checked > 0)
        block.phase = Strings::Onboarding::checking(reading.checked, reading.markets);
    else
        block.phase = Strings::Onboarding::reading(reading.listingsRead, reading.listings);
    // Each listing, market and search weighs the same. With 2 listings, 3 markets and 20 searches,
    // of which 2, 3 and 5 are done, the fraction is 10 / 25 = 0.4. When nothing is planned the
    // division is skipped and the fraction keeps its default of 0.
    const int64_t total = reading.listings + reading.markets + reading.searches;
    if (total > 0)
        block.fraction = static_cast<double>(reading.listingsRead + reading.checked + reading.searched) /
                         static_cast<double>(total);
    // The title appears only once there is a result to put under it; the results list itself is
    // written even when empty.
    if (!reading.latest.empty())
        block.firstSearches = Strings::Onboarding::firstSearches();
    for (const FirstMeasurement::Result& result : reading.latest)
        block.results.push_back(resultOf(result));
    if (complete)
        block.firstPassDone = Strings::Onboarding::firstPassDone();
    if (stalled)
        block.stalled = Strings::Onboarding::stalled();
    return block;
}

// Expects at least one country; measureStep checks this before calling, as otherwise the note
// would be built from an empty list.
MeasureStep::LocalWords localWordsOffer(const LocalWordsFacts& facts) {
    const std::vector<std::string>& countries = facts.countries;
    const size_t named = countries.size() < allNamedBelow ? countries.size() : namedWhenMore;
    std::vector<std::string> items;
    for (size_t i = 0; i < named; ++i)
        items.push_back(Strings::countryName(countries[i]));
    // named never exceeds the size, so this unsigned subtraction cannot wrap. Nine countries give
    // four names and a count of 5.
    if (countries.size() > named)
        items.push_back(Strings::LocalWords::moreCountries(static_cast<int64_t>(countries.size() - named)));
    // The cost line shows what is left of the quota when one is remembered, and a general cost
    // text otherwise. The four strings are matched to the fields by position, so reordering the
    // struct would silently swap them.
    return {Strings::LocalWords::offerTitle(), Strings::LocalWords::offerNote(Strings::list(items)),
            facts.quota ? Strings::AIService::left(*facts.quota) : Strings::LocalWords::offerCost(),
            Strings::LocalWords::find(), Ph::translate};
}

}  // namespace

// The tick count is divided by 1000 to get seconds: 1700000000500 becomes "1700000000.5". Two
// results share an ID only if time, market key and phrase all agree.
std::string resultID(Instant at, const std::string& marketKey, const std::string& phrase) {
    std::string seconds;
    JSONText::appendReal(seconds, static_cast<double>(at.time_since_epoch().count()) / 1000.0, JSONStyle{});
    // A whole number of seconds gets ".0", so "1700000000" becomes "1700000000.0". Text that
    // already has a point or an exponent is left alone, since a suffix would spoil it.
    if (seconds.find_first_of(".e") == std::string::npos)
        seconds += ".0";
    return seconds + "|" + marketKey + "|" + phrase;
}

MeasureStep measureStep(const OnboardingModel& model, const std::optional<LocalWordsFacts>& localWords) {
    MeasureStep block;
    block.heading =
        Heading{Strings::Onboarding::stepOf(number(OnboardingStep::measure),
                                            static_cast<int64_t>(allOnboardingSteps.size())),
                Strings::Onboarding::title(OnboardingStep::measure), Strings::Onboarding::measureLead(), 720};
    block.summaryTitle = Strings::Onboarding::whatWillBeMeasured();
    block.rows = summary(model);
    const OnboardingModel::Measuring& measuring = model.measuring.get();
    // Any kind other than ready goes to the progress branch, so a newly added kind would be shown
    // as a measurement under way unless it is handled here.
    if (measuring.kind == OnboardingModel::Measuring::Kind::ready) {
        block.whatHappens = whatHappens(model);
        block.connect =
            MeasureStep::Connect{Strings::Onboarding::connectTitle(), Strings::Onboarding::connectNote()};
        // Absent facts and an empty country list both mean no offer.
        if (localWords && !localWords->countries.empty())
            block.localWords = localWordsOffer(*localWords);
    } else {
        // A stalled measurement uses the same block as a running one, with the flag adding its
        // message.
        block.measuring =
            measuringOf(measuring.reading, measuring.kind == OnboardingModel::Measuring::Kind::stalled);
    }
    return block;
}

// The glyph is written as its raw value, not as a name.
void to_json(JSON& json, const MeasureStep::StoreMark& mark) {
    json = JSON::object();
    json["title"] = mark.title;
    json["glyph"] = rawValue(mark.glyph);
}

void to_json(JSON& json, const MeasureStep::Icon& icon) {
    json = JSON::object();
    json["store"] = icon.store;
    json["storeID"] = icon.storeID;
}

// The three optional keys appear on the app row only; a reader can also tell the rows apart by
// kind.
void to_json(JSON& json, const MeasureStep::Row& row) {
    json = JSON::object();
    json["label"] = row.label;
    json["kind"] = row.kind;
    json["text"] = row.text;
    putOptional(json, "stores", row.stores);
    putOptional(json, "storeMarks", row.storeMarks);
    putOptional(json, "icon", row.icon);
}

void to_json(JSON& json, const MeasureStep::WhatHappens& what) {
    json = JSON::object();
    json["title"] = what.title;
    json["lines"] = what.lines;
}

void to_json(JSON& json, const MeasureStep::Result& result) {
    json = JSON::object();
    json["id"] = result.id;
    json["phrase"] = result.phrase;
    json["flag"] = result.flag;
    json["store"] = result.store;
    json["place"] = result.place;
    json["cell"] = result.cell;
}

void to_json(JSON& json, const MeasureStep::Measuring& measuring) {
    json = JSON::object();
    json["title"] = measuring.title;
    json["phase"] = measuring.phase;
    json["fraction"] = measuring.fraction;
    putOptional(json, "firstSearches", measuring.firstSearches);
    json["results"] = measuring.results;
    putOptional(json, "firstPassDone", measuring.firstPassDone);
    putOptional(json, "stalled", measuring.stalled);
}

void to_json(JSON& json, const MeasureStep::Connect& connect) {
    json = JSON::object();
    json["title"] = connect.title;
    json["note"] = connect.note;
}

void to_json(JSON& json, const MeasureStep::LocalWords& offer) {
    json = JSON::object();
    json["title"] = offer.title;
    json["note"] = offer.note;
    json["cost"] = offer.cost;
    json["find"] = offer.find;
    json["translate"] = rawValue(offer.translate);
}

void to_json(JSON& json, const MeasureStep::Glyphs& glyphs) {
    glyphsToJSON(json, {{"pauseCircle", glyphs.pauseCircle}, {"wifiX", glyphs.wifiX}, {"link", glyphs.link}});
}

// There is no separate state key. Before the start whatHappens and connect are present, afterwards
// measuring is, and a reader tells the two apart by that.
void to_json(JSON& json, const MeasureStep& block) {
    json = JSON::object();
    json["heading"] = block.heading;
    json["summaryTitle"] = block.summaryTitle;
    json["rows"] = block.rows;
    putOptional(json, "whatHappens", block.whatHappens);
    putOptional(json, "measuring", block.measuring);
    putOptional(json, "connect", block.connect);
    putOptional(json, "localWords", block.localWords);
    json["glyphs"] = block.glyphs;
}

}  // namespace quorvel::OnboardingPresenter
