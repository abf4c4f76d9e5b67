// The listing proposer's view on a power user's database (PowerUserDatabase.h): an App Store app whose
// facts pack holds the 300 keywords of its country, beside a proposal aiming at 30 of them with
// findings, built and written as its answer line, against the model's own reads of that language
// (the facts pack and the newest stored proposal). Target: the view within one frame, 16 ms.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "PowerUserDatabase.h"
#include "QuorvelCore/AI/ProposalLanguage.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/ProposalStore.h"
#include "QuorvelCore/Listings/FactsBuilder.h"
#include "QuorvelCore/ReadModels/FactsBuilder+Pack.h"
#include "QuorvelModels/AppModel/Page.h"
#include "QuorvelModels/AppModel/Product.h"
#include "QuorvelModels/Proposer/ProposerModel.h"
#include "QuorvelModels/Proposer/ProposerPresenter.h"
#include "QuorvelModels/Screens/Screens.h"
#include "Ratios.h"
#include "support/ModelHandle.h"

namespace {

using namespace quorvel;

// Builds the pack in memory from fixed rules, so that the timed view gets the same input on each
// run; of the database only the app's name is used. The word ids start at 10000, and proposalOf
// counts on that when it names its targets.
FactsPack packOf(const TrackedApp& app) {
    FactsPack pack;
    pack.app = app.displayName();
    pack.store = Store::appStore;
    pack.country = "fr";
    pack.locale = "fr-FR";
    pack.day = poweruser::today.string();
    pack.liveDay = pack.day;
    pack.live = ListingText{
        Store::appStore,
        {{ListingSlot::name, "Pocket Ledger: Budget Planner"},
         {ListingSlot::subtitle, "Expense tracker & bill reminder"},
         {ListingSlot::keywords, "money,bills,savings,finance,spending,receipt,family,debt,goal"}}};
    pack.keywordsKnown = true;
    // The remainders vary which figures a word has: multiples of 3 get no rank and even numbers no
    // popularity. Word 4 has rank 5 and no popularity, word 3 has popularity 8 and no rank, and
    // word 6 has neither.
    for (int k = 0; k < poweruser::keywordCount; ++k) {
        FactWord word;
        word.id = 10000 + k;
        word.text = "keyword " + std::to_string(k);
        word.concept_ = word.text;
        word.status = "absente du top 250";
        if (k % 3)
            word.rank = 1 + k % 200;
        word.cap = 250;
        word.place = "absent";
        if (k % 2)
            word.popularity = 5 + k % 90;
        word.competition = "moyenne";
        pack.words.push_back(word);
    }
    // Words 0 to 39 each suggest the word that follows them, so keyword 39 points at keyword 40,
    // and the other words have no suggestions.
    for (int k = 0; k < 40; ++k)
        pack.suggestions["keyword " + std::to_string(k)] = {"keyword " + std::to_string(k + 1), "budget"};
    return pack;
}

// Reads the app's id without a test, so the app must be one already stored.
Proposal proposalOf(const TrackedApp& app, const FactsPack& pack) {
    Proposal proposal;
    proposal.id = 1;
    proposal.appID = *app.id;
    proposal.store = Store::appStore;
    proposal.country = "fr";
    proposal.locale = "fr-FR";
    proposal.model = "service";
    proposal.facts = pack;
    proposal.text = ListingText{
        Store::appStore,
        {{ListingSlot::name, "Pocket Ledger: Budget & Bills"},
         {ListingSlot::subtitle, "Savings planner, family expenses"},
         {ListingSlot::keywords, "keyword 1,keyword 2,keyword 3,receipt,debt,goal,money,tracker"}}};
    // Takes every seventh word of the pack, with the id that packOf gave it: k = 29 aims at
    // keyword 203, id 10203. The pack therefore needs at least 204 words for each target to name
    // one of them.
    for (int k = 0; k < 30; ++k)
        proposal.targets.push_back(ProposalTarget{"keyword " + std::to_string(k * 7), 10000 + k * 7, "rang"});
    for (int k = 0; k < 10; ++k)
        proposal.dropped.push_back(ProposalTarget{"keyword " + std::to_string(200 + k), 10200 + k, "faible"});
    proposal.why = {"Le nom garde la marque.", "Le sous-titre vise les mots les plus cherchés.",
                    "Le champ est plein."};
    // Two findings on two different slots, so that the view has findings to present beside the
    // targets.
    proposal.findings = {RuleFinding::make(ListingSlot::keywords, FindingKind::wordApp()),
                         RuleFinding::make(ListingSlot::subtitle, FindingKind::duplicateWord("budget"))};
    return proposal;
}

}  // namespace

int main() {
    poweruser::Fixture& fixture = poweruser::fixture();
    const TrackedApp app = fixture.made.apps.front();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "keldra-bench-proposer";
    std::filesystem::create_directories(folder);
    // Set before the model is made, so that the folder is already named while the model is being
    // built.
    setenv("QUORVEL_DATA_DIR", folder.string().c_str(), 1);
    // Declared before the model, and so destroyed after it: the model was made over this queue.
    MainQueue queue;
    auto model = makeAppModel(queue);
    const testing::ModelHandle handle(model);
    Product product{"mine|bench", app.displayName(), true};
    product.ios = app;
    handle.products = {product};
    handle.page = Page::proposer();

    ProposerModel& proposer = handle.proposer();
    const ProposalLanguage language("fr", "fr-FR");
    const FactsPack pack = packOf(app);
    // The state is assigned here directly, with the selected language among the listed ones and
    // one pack shared by the page and its proposal, so that the rounds time the presenter and not
    // the loading of a page.
    proposer.app = app;
    proposer.languages = {language, ProposalLanguage("us", "en-US"), ProposalLanguage("de", "de-DE")};
    proposer.selected = language;
    proposer.pack = pack;
    proposer.proposal = proposalOf(app, pack);
    proposer.isReadingApp = false;

    // Kept outside the lambda so that the size of the last answer can be printed after the rounds.
    size_t bytes = 0;
    const benchratios::Ratio ratio = benchratios::interleaved(
        [&] { bytes = writeJSON(*ProposerPresenter::present(*model)).size(); },
        [&] {
            // The baseline reads the power user's database of the fixture, and not the folder
            // given to the model above.
            const FactsPack read = FactsBuilder::pack(*fixture.db, app, {"fr"}, "fr-FR", poweruser::today);
            const std::optional<Proposal> stored = ProposalStore::latest(*fixture.db, *app.id, "fr-FR");
            benchmark::DoNotOptimize(read);
            benchmark::DoNotOptimize(stored);
        },
        60);
    // The ratio's times are in microseconds: 12,500 becomes 12.5 ms and passes. The verdict rests
    // on this median alone, and the ratio to the model's own reads is only printed.
    const double millis = ratio.oursMicros / 1000;
    std::printf(
        "proposer, %d words, 30 targets: view + JSON %.2f ms (%s 16 ms) | own reads %.2f ms | ratio %.2fx | "
        "%zu bytes\n",
        poweruser::keywordCount, millis, millis < 16 ? "under" : "OVER", ratio.baselineMicros / 1000,
        ratio.ratio, bytes);
    // The same strict bound as in the printed line, so a median of exactly 16 ms fails the run.
    return millis < 16 ? 0 : 1;
}
