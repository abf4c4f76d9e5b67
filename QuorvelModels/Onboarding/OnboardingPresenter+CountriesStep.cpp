/*
 * Turns the onboarding model's country state into one ready-to-show block, then writes that block
 * as JSON. countriesStep reads the proposals, the chosen codes, the stores and the state of the
 * reading once at the top and derives the counts, switches and texts from them, without changing
 * the model. A part that does not apply stays an empty optional, which the JSON leaves out. The
 * to_json overloads for the nested types do the work when the whole block is written.
 */
#include "QuorvelModels/Onboarding/OnboardingPresenter+CountriesStep.h"

#include <algorithm>
#include <set>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/Count.h"
#include "QuorvelCore/Strings/Lists.h"
#include "QuorvelCore/Strings/Onboarding.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelCore/Vocabulary/OnboardingPlan.h"
#include "QuorvelModels/Glyphs/GlyphTable.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"

namespace quorvel::OnboardingPresenter {

namespace {

using Reading = OnboardingModel::ReadingCountries;

// The chips the page shows before folding the rest under "+ n more".
constexpr int64_t chipsShown = 8;
// The keywords the plan's example sentence counts with, whatever is ticked.
constexpr int64_t exampleKeywords = 10;

// An exact, case-sensitive scan, so codes must be spelled as in the chosen list: "CN" would not
// match "cn". An empty list holds nothing.
bool holds(const std::vector<std::string>& codes, const std::string& code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

CountriesStep countriesStep(const OnboardingModel& model) {
    const std::vector<CountryProposal> props = model.proposals();
    const std::vector<std::string>& chosen = model.countries.get();
    const std::vector<Store>& stores = model.stores.get();
    const Reading reading = model.readingCountries.get();
    const std::vector<std::string>& all = OnboardingCountries::all();
    const int64_t count = static_cast<int64_t>(chosen.size());
    // Proposals still to be added. With us, de and fr proposed and only de chosen this is 2. It
    // decides both the add-all-suggested button and the nothing-to-propose note below.
    const int64_t pending = std::count_if(props.begin(), props.end(), [&](const CountryProposal& proposal) {
        return !holds(chosen, proposal.country);
    });
    // Keeps the order of the full country list, not the order of choosing. It is empty only when
    // every listed country is chosen, which the keepSuggested test below relies on.
    std::vector<std::string> notChosen;
    for (const std::string& code : all)
        if (!holds(chosen, code))
            notChosen.push_back(code);

    CountriesStep block;
    block.heading = Heading{Strings::Onboarding::stepOf(number(OnboardingStep::countries),
                                                        static_cast<int64_t>(allOnboardingSteps.size())),
                            Strings::Onboarding::title(OnboardingStep::countries),
                            Strings::Onboarding::countriesLead(), 720};
    block.suggested = Strings::Onboarding::suggested();
    block.languages = Strings::Onboarding::appLanguages(model.appLanguages.get());
    block.showAllProposals = Strings::Lists::showAll(static_cast<int64_t>(props.size()));
    block.showLess = Strings::Lists::showLess();
    if (pending > 0)
        block.addSuggested = Strings::Onboarding::addSuggested(pending);
    for (const CountryProposal& proposal : props) {
        const bool added = holds(chosen, proposal.country);
        // The last value is enabled: a proposal not yet added can be pressed at any time, an added
        // one only while two or more countries are chosen. With just us chosen, us is disabled and
        // de stays enabled.
        block.proposals.push_back(CountriesStep::Proposal{
            proposal.country, Strings::flag(proposal.country), Strings::countryName(proposal.country),
            Strings::Onboarding::reasons(proposal.reasons), added, !added || count >= 2});
    }
    block.add = Strings::Onboarding::add();
    block.added = Strings::Onboarding::added();

    // Placeholders need both an empty list and a reading under way; the first proposal to arrive
    // ends them.
    block.ghosts = props.empty() && reading.isReading();
    // One kind selects one note, so the three texts can't appear together. idle and done are
    // spelled out instead of a default, so a compiler that checks switches can point out a newly
    // added kind.
    switch (reading.kind) {
        case Reading::Kind::reading:
            // Progress is measured against the full country list, not against the chosen or
            // proposed ones.
            block.reading =
                Strings::Onboarding::readingReviews(reading.done, static_cast<int64_t>(all.size()));
            break;
        case Reading::Kind::stopped:
            block.stopped = Strings::Onboarding::reviewsStopped();
            break;
        case Reading::Kind::playOnly:
            block.playOnly = Strings::Onboarding::playOnly();
            break;
        case Reading::Kind::idle:
        case Reading::Kind::done:
            break;
    }
    // pending is also 0 when nothing was proposed, hence the check for an empty list. During a
    // reading the note waits, as more proposals may follow.
    if (pending == 0 && !props.empty() && !reading.isReading())
        block.nothingToPropose = Strings::Onboarding::nothingToPropose();

    block.measuredIn = Strings::Onboarding::measuredIn();
    block.countriesCount = Strings::Count::countries(count);
    block.showAllCountries = Strings::Lists::showAll(count);
    // Every chosen country gets a chip, in the order chosen; folding is left to the page.
    // removable follows the same two-or-more rule as an added proposal, so change both together or
    // one would allow what the other refuses.
    for (const std::string& code : chosen) {
        const std::string name = Strings::countryName(code);
        block.chips.push_back(CountriesStep::Chip{code, Strings::flag(code), name, count >= 2,
                                                  Strings::Onboarding::remove(name)});
    }
    // 11 chosen countries give 3 more; 5 give 0, where the bare subtraction would give -3.
    block.more = Strings::Onboarding::moreMarkets(std::max<int64_t>(count - chipsShown, 0));
    // Needs both China among the countries and Google Play among the stores; either one alone
    // leaves the note out.
    if (holds(chosen, "cn") && std::find(stores.begin(), stores.end(), Store::googlePlay) != stores.end())
        block.china = Strings::Onboarding::noPlayInChina();
    block.addCountry = Strings::Onboarding::addCountry();
    block.others = chooser(notChosen);

    // Sets make the comparison ignore order and repeats. The offer to go back to the suggestions
    // appears only when every country is chosen, there are proposals, and they differ from the
    // choice: with us and de proposed and the whole list chosen, it shows.
    std::set<std::string> proposed;
    for (const CountryProposal& proposal : props)
        proposed.insert(proposal.country);
    if (notChosen.empty() && !props.empty() &&
        proposed != std::set<std::string>(chosen.begin(), chosen.end()))
        block.keepSuggested = Strings::Onboarding::keepSuggested();
    block.addAll = Strings::Onboarding::addAll(static_cast<int64_t>(all.size()));

    // Counts the markets of the model's own plan and leaves its keyword number out: 14 markets
    // give 42.
    block.searches = Strings::grouped(3 * static_cast<int64_t>(model.plan.get().markets().size()));
    block.perKeyword = Strings::Onboarding::searchesPerKeyword();
    // A throwaway plan with a fixed keyword count but the current countries and stores, so the
    // example sentence follows the user's choice while the model's plan stays untouched.
    const OnboardingPlan example{exampleKeywords, chosen, stores};
    block.withKeywords =
        Strings::Onboarding::withKeywords(exampleKeywords, example.searchesPerDay(), example.minutesPerDay());
    return block;
}

// Assigning the vector of proposals in the block's overload calls this for each element. Starting
// from a fresh object drops whatever the value held before.
void to_json(JSON& json, const CountriesStep::Proposal& proposal) {
    json = JSON::object();
    json["country"] = proposal.country;
    json["flag"] = proposal.flag;
    json["name"] = proposal.name;
    json["reasons"] = proposal.reasons;
    json["added"] = proposal.added;
    json["enabled"] = proposal.enabled;
}

void to_json(JSON& json, const CountriesStep::Chip& chip) {
    json = JSON::object();
    json["country"] = chip.country;
    json["flag"] = chip.flag;
    json["name"] = chip.name;
    json["removable"] = chip.removable;
    json["removeHelp"] = chip.removeHelp;
}

// The keys name the glyph's role on the page, not the icon: "back" carries a counter-clockwise
// arrow and "globe" a hemisphere.
void to_json(JSON& json, const CountriesStep::Glyphs& glyphs) {
    glyphsToJSON(json, {{"plus", glyphs.plus},
                        {"check", glyphs.check},
                        {"checkCircle", glyphs.checkCircle},
                        {"pauseCircle", glyphs.pauseCircle},
                        {"info", glyphs.info},
                        {"x", glyphs.x},
                        {"globe", glyphs.globe},
                        {"back", glyphs.back},
                        {"clock", glyphs.clock}});
}

// Plain fields are written even when empty, so proposals and chips come out as empty arrays, while
// fields passed to putOptional may be missing. Making a field optional therefore changes what a
// reader of the JSON must expect.
void to_json(JSON& json, const CountriesStep& block) {
    json = JSON::object();
    json["heading"] = block.heading;
    json["suggested"] = block.suggested;
    putOptional(json, "languages", block.languages);
    json["showAllProposals"] = block.showAllProposals;
    json["showLess"] = block.showLess;
    putOptional(json, "addSuggested", block.addSuggested);
    json["proposals"] = block.proposals;
    json["add"] = block.add;
    json["added"] = block.added;
    json["ghosts"] = block.ghosts;
    putOptional(json, "reading", block.reading);
    putOptional(json, "stopped", block.stopped);
    putOptional(json, "playOnly", block.playOnly);
    putOptional(json, "nothingToPropose", block.nothingToPropose);
    json["measuredIn"] = block.measuredIn;
    json["countriesCount"] = block.countriesCount;
    json["showAllCountries"] = block.showAllCountries;
    json["chips"] = block.chips;
    json["more"] = block.more;
    putOptional(json, "china", block.china);
    json["addCountry"] = block.addCountry;
    json["others"] = block.others;
    putOptional(json, "keepSuggested", block.keepSuggested);
    json["addAll"] = block.addAll;
    json["searches"] = block.searches;
    json["perKeyword"] = block.perKeyword;
    json["withKeywords"] = block.withKeywords;
    json["glyphs"] = block.glyphs;
}

}  // namespace quorvel::OnboardingPresenter
