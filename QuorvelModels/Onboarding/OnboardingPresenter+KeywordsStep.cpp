/*
 * Builds the block for choosing keywords and writes it as JSON. Candidates come from two model
 * lists, the app's own listing and the suggestions, and both go through chip, which joins each one
 * with its tick and its check result by a shared key. Suggestions are also gathered into groups by
 * the prefix that produced them. The workload figures come from the model's plan, and the state of
 * the suggesting picks which note goes with the groups. Nothing here writes back to the model.
 */
#include "QuorvelModels/Onboarding/OnboardingPresenter+KeywordsStep.h"

#include <algorithm>
#include <utility>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Onboarding/OnboardingKeywords.h"
#include "QuorvelCore/Strings/Ideas.h"
#include "QuorvelCore/Strings/Onboarding.h"
#include "QuorvelCore/Strings/Quoted.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/Glyphs/GlyphTable.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"

namespace quorvel::OnboardingPresenter {

namespace {

// The tags beyond these are counted apart, for a page that shows only the first ones folded.
constexpr int64_t shownMarkets = 8;

// get gives a null pointer when the source is of another kind. The name is the fallback, so a new
// kind of source would be described as found in the name until it gets its own branch.
std::string origin(const KeywordCandidate::Source& source) {
    if (const auto* suggested = source.get<KeywordCandidate::Source::Suggested>())
        return Strings::Onboarding::shownFor(suggested->prefix);
    if (source.get<KeywordCandidate::Source::Subtitle>())
        return Strings::Onboarding::inSubtitle();
    return Strings::Onboarding::inName();
}

// Groups appear in the order their prefix is first met, and chips keep the model's order within
// them. Suggestions for "photo", "edit" and "photo" again give two groups, the first with two
// chips. A candidate whose source is not Suggested is skipped, having no prefix to go under.
std::vector<KeywordsStep::Group> groupsOf(const OnboardingModel& model) {
    std::vector<KeywordsStep::Group> groups;
    for (const KeywordCandidate& candidate : model.suggested.get()) {
        const auto* suggested = candidate.source.get<KeywordCandidate::Source::Suggested>();
        if (!suggested)
            continue;
        std::string label = Strings::quoted(suggested->prefix);
        // Compares quoted labels because a group keeps only the quoted form; the raw prefix would
        // never match.
        const auto group = std::find_if(groups.begin(), groups.end(),
                                        [&](const KeywordsStep::Group& one) { return one.prefix == label; });
        if (group != groups.end())
            group->chips.push_back(chip(candidate, model));
        else
            groups.push_back(KeywordsStep::Group{std::move(label), {chip(candidate, model)}});
    }
    return groups;
}

}  // namespace

// Used for listing words and suggestions alike, so the same keyword shows the same tick and check
// result in both places.
KeywordsStep::Chip chip(const KeywordCandidate& candidate, const OnboardingModel& model) {
    KeywordsStep::Chip chip;
    // The key is the chip's identity, and the lookups in ticked and checks both use it. Those two
    // must be filled with keys from the same function; a raw text stored there would find no match
    // when its key differs. The text itself is shown as the candidate has it.
    chip.id = OnboardingKeywords::key(candidate.text);
    chip.text = candidate.text;
    const std::vector<std::string>& ticked = model.ticked.get();
    chip.ticked = std::find(ticked.begin(), ticked.end(), chip.id) != ticked.end();
    const std::map<std::string, Ideas::Checked>& checks = model.checks.get();
    // Stays empty when the keyword has no check result. detailHelp and detail both receive that
    // empty value and decide what to show for it.
    std::optional<Ideas::Checked> checked;
    if (const auto found = checks.find(chip.id); found != checks.end())
        checked = found->second;
    // The help starts with where the keyword came from and gains a second part only if the check
    // has something to explain, so it is set before the append.
    chip.help = origin(candidate.source);
    if (const std::optional<std::string> help = OnboardingKeywords::detailHelp(checked))
        chip.help += " " + *help;
    chip.detail = OnboardingKeywords::detail(checked);
    return chip;
}

KeywordsStep keywordsStep(const OnboardingModel& model) {
    using Suggesting = OnboardingModel::Suggesting;
    constexpr int64_t cap = OnboardingKeywords::cap;
    const std::vector<KeywordCandidate>& listing = model.listing.get();
    const std::vector<KeywordCandidate>& suggested = model.suggested.get();
    const Suggesting suggesting = model.suggesting.get();
    // Two counts are in play: this one, from the ticked list, drives the ticked text and the full
    // switch, while plan.keywords drives the searching time and the per-keyword text.
    const int64_t ticked = static_cast<int64_t>(model.ticked.get().size());
    const OnboardingPlan& plan = model.plan.get();
    const std::vector<Market> markets = plan.markets();

    KeywordsStep block;
    block.heading = Heading{Strings::Onboarding::stepOf(number(OnboardingStep::keywords),
                                                        static_cast<int64_t>(allOnboardingSteps.size())),
                            Strings::Onboarding::title(OnboardingStep::keywords),
                            Strings::Onboarding::keywordsLead(), 720};
    block.keywords = Strings::Onboarding::keywords();
    block.keywordHelp = Strings::Onboarding::keywordHelp();
    block.ticked = Strings::Onboarding::ticked(ticked, cap);
    block.chooseForMe = Strings::Onboarding::chooseForMe();
    block.chooseForMeHelp = Strings::Onboarding::chooseForMeHelp(cap);
    // One candidate in either list is enough to let the app choose.
    block.canChoose = !listing.empty() || !suggested.empty();
    if (model.chosenForYou.get())
        block.chosenForYou = Strings::Onboarding::chosenForYou();
    if (!listing.empty())
        block.fromListing = Strings::Onboarding::fromListing();
    if (!model.checks.get().empty())
        block.checksLegend = Strings::Onboarding::checksLegend();
    for (const KeywordCandidate& candidate : listing)
        block.listing.push_back(chip(candidate, model));
    // An empty listing is not enough for this note: while suggesting is idle it is held back.
    if (listing.empty() && suggesting != Suggesting::idle)
        block.noListing = Strings::Onboarding::noListingWords();
    block.asPeopleType = Strings::Onboarding::asPeopleType();
    // Tests whether a place is set, not what it contains; without one, the suggestions are shown
    // with no store named.
    if (const std::optional<Market>& place = model.suggestionPlace.get())
        block.suggestedBy = Strings::Onboarding::suggestedBy(place->store, place->country);
    // Built whatever the suggesting state is, so suggestions the model already holds stay visible
    // while a store is being asked.
    block.groups = groupsOf(model);
    // At most one of asking, noSuggestion and silent is set. An answer with no suggestions and no
    // answer at all are kept apart, since the user is told something different in each case.
    switch (suggesting) {
        case Suggesting::idle:
            break;
        case Suggesting::asking:
            block.asking = Strings::Ideas::storeAnswering();
            break;
        case Suggesting::answered:
            if (suggested.empty())
                block.noSuggestion = Strings::Onboarding::noSuggestion();
            break;
        case Suggesting::silent:
            block.silent = Strings::Onboarding::storeSilent();
            break;
    }
    // The cap text is filled in regardless; full tells whether the cap is reached. The test is >=,
    // so a count above the cap also reads as full.
    block.cap = Strings::Onboarding::capReached(cap);
    block.full = ticked >= cap;
    block.everyDay = Strings::Onboarding::everyDay();
    block.searches = Strings::grouped(plan.searchesPerDay());
    block.perDay = Strings::Onboarding::perDay();
    // With no keywords in the plan there is no time to state, so the line is left out, while the
    // searches figure is still given.
    if (plan.keywords > 0)
        block.searchingTime = Strings::Onboarding::searchingTime(plan.minutesPerDay());
    block.eachSearched = Strings::Onboarding::eachSearched(plan.keywords);
    // Each market of the plan gets a tag, including those past the folded ones. The count after
    // the loop covers only the rest: 11 markets give 3, and 6 give 0 instead of -2.
    for (const Market& market : markets) {
        block.tags.push_back(KeywordsStep::Tag{market.key(), Strings::flag(market.country),
                                               std::string(displayName(market.store)),
                                               Strings::place(market.store, market.country)});
    }
    block.more = Strings::Onboarding::moreMarkets(
        std::max<int64_t>(0, static_cast<int64_t>(markets.size()) - shownMarkets));
    block.checks = Strings::Onboarding::checks(plan.checksPerDay());
    // The leading space joins this to the sentence already in checks, so it must come after that
    // assignment.
    if (model.hasCompetitors.get())
        block.checks += " " + Strings::Onboarding::competitorsShare();
    // The help text depends on whether at least one market is in the App Store; a plan without
    // markets counts as having none.
    block.checksHelp =
        Strings::Onboarding::checksHelp(std::any_of(markets.begin(), markets.end(), [](const Market& market) {
            return market.store == Store::appStore;
        }));
    return block;
}

// detail is missing from the JSON when the chip has none, so a reader must not expect the key.
void to_json(JSON& json, const KeywordsStep::Chip& chip) {
    json = JSON::object();
    json["id"] = chip.id;
    json["text"] = chip.text;
    json["ticked"] = chip.ticked;
    json["help"] = chip.help;
    putOptional(json, "detail", chip.detail);
}

// prefix already carries its quotes, so it is meant for display and not for asking the store
// again.
void to_json(JSON& json, const KeywordsStep::Group& group) {
    json = JSON::object();
    json["prefix"] = group.prefix;
    json["chips"] = group.chips;
}

void to_json(JSON& json, const KeywordsStep::Tag& tag) {
    json = JSON::object();
    json["key"] = tag.key;
    json["flag"] = tag.flag;
    json["store"] = tag.store;
    json["help"] = tag.help;
}

// The quoted keys are what a reader of the JSON looks up. Renaming a C++ field leaves the output
// alone; changing a key does not.
void to_json(JSON& json, const KeywordsStep::Glyphs& glyphs) {
    glyphsToJSON(json, {{"sparkle", glyphs.sparkle},
                        {"question", glyphs.question},
                        {"listMagnifyingGlass", glyphs.listMagnifyingGlass},
                        {"wifiX", glyphs.wifiX},
                        {"clock", glyphs.clock},
                        {"check", glyphs.check}});
}

// ticked here is the text with the count and the cap, unlike the yes or no of the same name in a
// chip. Lists are written even when empty, whereas a missing note means it does not apply.
void to_json(JSON& json, const KeywordsStep& block) {
    json = JSON::object();
    json["heading"] = block.heading;
    json["keywords"] = block.keywords;
    json["keywordHelp"] = block.keywordHelp;
    json["ticked"] = block.ticked;
    json["chooseForMe"] = block.chooseForMe;
    json["chooseForMeHelp"] = block.chooseForMeHelp;
    json["canChoose"] = block.canChoose;
    putOptional(json, "chosenForYou", block.chosenForYou);
    putOptional(json, "fromListing", block.fromListing);
    putOptional(json, "checksLegend", block.checksLegend);
    json["listing"] = block.listing;
    putOptional(json, "noListing", block.noListing);
    json["asPeopleType"] = block.asPeopleType;
    putOptional(json, "suggestedBy", block.suggestedBy);
    json["groups"] = block.groups;
    putOptional(json, "asking", block.asking);
    putOptional(json, "silent", block.silent);
    putOptional(json, "noSuggestion", block.noSuggestion);
    json["cap"] = block.cap;
    json["full"] = block.full;
    json["everyDay"] = block.everyDay;
    json["searches"] = block.searches;
    json["perDay"] = block.perDay;
    putOptional(json, "searchingTime", block.searchingTime);
    json["eachSearched"] = block.eachSearched;
    json["tags"] = block.tags;
    json["more"] = block.more;
    json["checks"] = block.checks;
    json["checksHelp"] = block.checksHelp;
    json["glyphs"] = block.glyphs;
}

}  // namespace quorvel::OnboardingPresenter
