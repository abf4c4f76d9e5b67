/*
 * Builds the welcome block from fixed sample numbers and localized strings, without reading the
 * onboarding model. welcome gathers the heading, the features and the sign, and calls example for
 * the worked measurement. The weekday letters come from ICU; if they cannot be loaded, the sample
 * week is left empty and the rest of the block is still built.
 */
#include "QuorvelModels/Onboarding/OnboardingPresenter+Welcome.h"

#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <array>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/Onboarding.h"
#include "QuorvelCore/Strings/Quoted.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Vocabulary/OnboardingFeature.h"
#include "QuorvelModels/Glyphs/Ph.h"

namespace quorvel::OnboardingPresenter {

namespace {

// The sample searches and week further down are separate literals. If this rank changes, they must
// change too, or the example will contradict itself.
constexpr int64_t dayRank = 5;
constexpr int64_t readCap = 250;
// Kept without quotation marks: the visible keyword is quoted on use, while the spoken sentence
// receives it raw.
const std::string exampleKeyword = "habit tracker";
const std::string exampleCountry = "us";

// The interface locale's very short weekday names, Monday first.
std::vector<std::string> weekLetters() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(icu::Locale(Strings::locale().c_str()), status);
    // An empty list is the failure signal; example then adds no days.
    if (U_FAILURE(status))
        return {};
    int32_t count = 0;
    // ICU's list starts with an empty entry, then Sunday.
    const icu::UnicodeString* names =
        symbols.getWeekdays(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::NARROW);
    std::vector<std::string> sundayFirst;
    // Starts at 1 to skip the empty entry, so Sunday becomes the first element.
    for (int32_t i = 1; i < count; ++i) {
        std::string letter;
        names[i].toUTF8String(letter);
        sundayFirst.push_back(letter);
    }
    // Without this return, begin() + 1 below would step past the end of an empty vector.
    if (sundayFirst.empty())
        return {};
    // Moves Sunday from the front to the back: in English S M T W T F S becomes M T W T F S S.
    std::vector<std::string> letters(sundayFirst.begin() + 1, sundayFirst.end());
    letters.push_back(sundayFirst.front());
    return letters;
}

// Only the "icon" features carry a code point; for "mark" and "hatch" it stays unset and its key
// is left out of the JSON.
Welcome::Feature feature(OnboardingFeature which) {
    Welcome::Feature made;
    switch (which) {
        case OnboardingFeature::realRank:
            made.glyph = "mark";
            break;
        case OnboardingFeature::gapsExplained:
            made.glyph = "hatch";
            break;
        case OnboardingFeature::verdict:
            made.glyph = "icon";
            made.codepoint = rawValue(Ph::flask);
            break;
        case OnboardingFeature::proposals:
            made.glyph = "icon";
            made.codepoint = rawValue(Ph::magicWand);
            break;
        case OnboardingFeature::onYourMac:
            made.glyph = "icon";
            made.codepoint = rawValue(Ph::laptop);
            break;
    }
    made.title = Strings::Onboarding::featureTitle(which);
    made.detail = Strings::Onboarding::featureDetail(which);
    return made;
}

}  // namespace

Welcome welcome() {
    Welcome block;
    block.heading = {Strings::Onboarding::welcome(), Strings::Onboarding::title(OnboardingStep::welcome),
                     Strings::Onboarding::welcomeLead(), 500};
    for (const OnboardingFeature each : allOnboardingFeatures)
        block.features.push_back(feature(each));
    block.example = example();
    block.sign = MarkPaths::draw(MarkCut::sign, 17, false);
    return block;
}

// Also callable without welcome, as it depends on nothing that welcome sets up.
Example example() {
    const std::vector<std::string> letters = weekLetters();
    const std::string country = Strings::countryName(exampleCountry);
    Example made;
    made.legend = Strings::Onboarding::exampleLegend(country);
    made.keyword = Strings::quoted(exampleKeyword);
    made.rank = dayRank;
    made.suffix = Strings::ordinalSuffix(dayRank);
    made.cap = readCap;
    // Rank 1 maps to 0 and the cap to 1, so rank 5 of 250 gives 4 / 249, about 0.016. The cap must
    // stay above 1, or the divisor would be zero.
    made.fraction = static_cast<double>(dayRank - 1) / static_cast<double>(readCap - 1);
    made.middle = Strings::Onboarding::exampleMiddle();
    // The day's rank is the middle of these three.
    const std::array<std::pair<const char*, int64_t>, 3> searches = {
        {{"09:07", 6}, {"09:31", 5}, {"09:55", 5}}};
    // Sorted, the ranks 6, 5 and 5 read 5, 5, 6, whose middle is 5, the value of dayRank. The
    // labels count from 1, hence the + 1.
    for (size_t i = 0; i < searches.size(); ++i)
        made.searches.push_back({Strings::Onboarding::exampleSearch(static_cast<int64_t>(i) + 1),
                                 searches[i].first, searches[i].second,
                                 Strings::ordinalSuffix(searches[i].second)});
    made.weekTitle = Strings::Onboarding::exampleWeek();
    // Counted from Monday, the gap falls on Thursday. The empty value keeps it apart from a real
    // rank.
    const std::array<std::optional<int64_t>, 7> ranks = {7, 6, 6, std::nullopt, 5, 5, 5};
    // The second bound protects against a short or empty letter list; days without a letter are
    // dropped.
    for (size_t i = 0; i < ranks.size() && i < letters.size(); ++i)
        made.week.push_back({letters[i], ranks[i]});
    made.off = Strings::Onboarding::exampleMacOff();
    made.spoken = Strings::Onboarding::exampleSpoken(exampleKeyword, country, Strings::ordinal(dayRank));
    made.dial = MarkPaths::draw(MarkCut::dial, 112, true);
    return made;
}

void to_json(JSON& json, const Example::Search& search) {
    json = JSON::object();
    json["label"] = search.label;
    json["time"] = search.time;
    json["rank"] = search.rank;
    json["suffix"] = search.suffix;
}

// On the unmeasured day the rank key is missing altogether, not written as 0 or null.
void to_json(JSON& json, const Example::Day& day) {
    json = JSON::object();
    json["letter"] = day.letter;
    putOptional(json, "rank", day.rank);
}

void to_json(JSON& json, const Example& example) {
    json = JSON::object();
    json["legend"] = example.legend;
    json["keyword"] = example.keyword;
    json["rank"] = example.rank;
    json["suffix"] = example.suffix;
    json["cap"] = example.cap;
    json["fraction"] = example.fraction;
    json["middle"] = example.middle;
    json["searches"] = example.searches;
    json["weekTitle"] = example.weekTitle;
    json["week"] = example.week;
    json["off"] = example.off;
    json["spoken"] = example.spoken;
    json["dial"] = example.dial;
}

void to_json(JSON& json, const Welcome::Feature& feature) {
    json = JSON::object();
    json["glyph"] = feature.glyph;
    putOptional(json, "codepoint", feature.codepoint);
    json["title"] = feature.title;
    json["detail"] = feature.detail;
}

void to_json(JSON& json, const Welcome& block) {
    json = JSON::object();
    json["heading"] = block.heading;
    json["features"] = block.features;
    json["example"] = block.example;
    json["sign"] = block.sign;
}

}  // namespace quorvel::OnboardingPresenter
