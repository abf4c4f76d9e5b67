// The listing proposer over a scripted AI: fitting the facts into the prompt budget, the prompts and
// the answer schema, decoding the answer, the checks of the proposer's own, and the one repair.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/AI/AIError.h"
#include "QuorvelCore/AI/Proposer.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/NextSteps/ListingDraft.h"
#include "QuorvelCore/NextSteps/NextStep.h"
#include "QuorvelCore/NextSteps/Proposer+Prepared.h"
#include "support/ScriptedAI.h"
#include "support/TextCases.h"
#include "support/Values.h"

using namespace quorvel;
using quorvel::testing::ScriptedAI;

namespace {

// Queues replies in a scripted AI, runs the proposer and inspects both the finished proposal and
// the requests it sent. A run fits the facts to the budget, sends the prompts, decodes the reply,
// checks it and may ask once more; the later tests call those steps one by one with inputs made
// for a single rule. The last group skips the AI and turns a next step's draft into a proposal
// that goes through the same kind of checks. The helpers give a pack and answers that agree with
// each other, so a test spoils just the part it is about. The fixed instant becomes the creation
// time.
const Instant madeAt = testvalues::at("2026-03-10 08:00:00.000");

// The status follows from the rank: 3 gives "3e", and no rank gives the French for not measured
// yet.
FactWord word(int64_t id, std::string text, std::string place, std::optional<int64_t> rank,
              std::optional<int64_t> popularity, std::vector<FactRival> top = {}) {
    FactWord word;
    word.id = id;
    word.text = std::move(text);
    // Copied from the member and not from the parameter, which was moved from one line above.
    word.concept_ = word.text;
    word.status = rank ? std::to_string(*rank) + "e" : "pas encore mesuré";
    word.rank = rank;
    word.cap = 250;
    word.place = std::move(place);
    word.popularity = popularity;
    word.top = std::move(top);
    return word;
}

// The live keywords hold "portraits" in the plural while the answers write "portrait", so these
// tests also rely on number being ignored when removals are looked for. Fact 11 is the one the
// answers cite.
FactsPack applePack() {
    FactsPack pack;
    pack.app = "Snap";
    pack.store = Store::appStore;
    pack.country = "fr";
    pack.locale = "fr-FR";
    pack.day = "2026-03-10";
    pack.live = ListingText{Store::appStore,
                            {{ListingSlot::name, "Snap Photo"},
                             {ListingSlot::subtitle, "Retouche et filtres"},
                             {ListingSlot::keywords, "collage,portraits"}}};
    pack.keywordsKnown = true;
    // The last value marks a rival entry as the user's own app: "Snap" at rank 3 is such an entry.
    pack.words = {word(11, "photo", "nom", 3, 40,
                       {FactRival{1, "Lumio: Photo Editor", std::nullopt, false},
                        FactRival{3, "Snap", std::nullopt, true}}),
                  word(12, "collage", "absent", std::nullopt, 20)};
    return pack;
}

TrackedApp app() {
    TrackedApp app;
    app.id = 7;
    app.name = "Snap";
    app.isMine = true;
    return app;
}

// An answer that keeps every live term and fills the keyword field well.
const std::string cleanKeywords =
    "collage,portrait,montage,cadre,album,selfie,visage,beaute,lumiere,ombre,nuit,couleur,effet,flou";

// Repeats the live subtitle and cites a fact of applePack(), so what a check finds comes from the
// name or keywords passed in. The lists of dropped and removed words are left out, which decoding
// accepts.
std::string answerText(const std::string& name, const std::string& keywords, const std::string& extra = "") {
    JSON answer = JSON::object();
    answer["name"] = name;
    answer["subtitle"] = "Retouche et filtres";
    answer["keywords"] = keywords;
    answer["targets"] = JSON::array({JSON{{"word", "photo"}, {"factId", 11}, {"why", "rang 3"}}});
    answer["why"] = JSON::array({"Le nom garde photo."});
    std::string text = writeJSON(answer);
    if (!extra.empty())
        text.insert(text.size() - 1, "," + extra);
    return text;
}

// Without a quota the reply says nothing about requests left, and that does not hold back a
// repair.
AIReply reply(std::string text, AIUsage usage = {100, 20, 5, 1},
              std::optional<AIQuota> quota = std::nullopt) {
    return AIReply{std::move(text), usage, quota, false};
}

// Reduces findings to their kinds, in order, for tests where the words and counts inside them
// don't matter.
std::vector<FindingKind::Case> kinds(const std::vector<RuleFinding>& findings) {
    std::vector<FindingKind::Case> cases;
    for (const RuleFinding& finding : findings)
        cases.push_back(finding.kind.kind);
    return cases;
}

using Case = FindingKind::Case;

}  // namespace

TEST(Proposer, AnAnswerWithOnlyAdviceIsNotRepaired) {
    // The keyword field is far from full, which is only advice. "portrait" covers the live
    // "portraits", so no removal is reported.
    ScriptedAI ai({reply(answerText("Snap Photo", "collage,portrait"))});
    const FactsPack pack = applePack();
    const Proposal proposal = Proposer::run(pack, app(), ai, madeAt);
    EXPECT_EQ(ai.requests().size(), 1u);
    EXPECT_EQ(kinds(proposal.findings), std::vector<Case>{Case::underFilled});
    EXPECT_FALSE(proposal.repaired);
    EXPECT_EQ(proposal.id, std::nullopt);
    EXPECT_EQ(proposal.appID, 7);
    EXPECT_EQ(proposal.locale, "fr-FR");
    EXPECT_EQ(proposal.createdAt, madeAt);
    EXPECT_EQ(proposal.model, "scripted");
    // The hash and the facts are those of the pack passed in, which is what lets a stored proposal
    // be compared with newer facts.
    EXPECT_EQ(proposal.factsHash, pack.hash());
    EXPECT_EQ(proposal.facts, pack);
    EXPECT_EQ(proposal.text.text(ListingSlot::keywords), "collage,portrait");
    EXPECT_EQ(proposal.targets, (std::vector<ProposalTarget>{{"photo", 11, "rang 3"}}));
    EXPECT_EQ(proposal.why, std::vector<std::string>{"Le nom garde photo."});
    EXPECT_EQ(proposal.usage, (AIUsage{100, 20, 5, 1}));
    EXPECT_TRUE(proposal.isPreparable());
    const AIRequest sent = ai.requests()[0];
    EXPECT_EQ(sent.maxTokens, 16000);
    EXPECT_EQ(sent.schema, Proposer::schema(Store::appStore, false));
}

TEST(Proposer, ABrokenRuleIsRepairedOnce) {
    // "collages" beside "collage" breaks a rule, so a second request follows. Its reply is the
    // only one marked as served by another model, and that is enough to mark the whole proposal.
    ScriptedAI ai({reply(answerText("Snap Photo", "collage,collages,portrait")),
                   AIReply{answerText("Snap Photo", cleanKeywords), {10, 2, 0, 3}, std::nullopt, true}});
    const Proposal proposal = Proposer::run(applePack(), app(), ai, madeAt);
    ASSERT_EQ(ai.requests().size(), 2u);
    EXPECT_TRUE(proposal.repaired);
    EXPECT_TRUE(proposal.servedByFallback);
    // Both replies count: 100 + 10, 20 + 2, 5 + 0 and 1 + 3.
    EXPECT_EQ(proposal.usage, (AIUsage{110, 22, 5, 4}));
    EXPECT_EQ(proposal.text.text(ListingSlot::keywords), cleanKeywords);
    EXPECT_EQ(proposal.findings, std::vector<RuleFinding>{});
    // The repair prompt sends the previous texts and the warnings, never the advice.
    const std::string repair = ai.requests()[1].user;
    EXPECT_NE(
        repair.find(
            R"(Ta proposition précédente : {"keywords":"collage,collages,portrait","name":"Snap Photo","subtitle":"Retouche et filtres"})"
            "\nLe code l'a refusée pour ces raisons :\n"
            "- Mots-clés : « collages » est le pluriel de « collage », déjà présent"),
        std::string::npos);
    EXPECT_EQ(repair.find("inutilisés"), std::string::npos);
    EXPECT_TRUE(repair.ends_with("\nCorrige ces points sans rien inventer."));
}

TEST(Proposer, NoRepairWhenTheQuotaIsSpent) {
    // The same broken rule as above, but the reply reports that no request is left. The answer is
    // kept with its findings instead of failing on a second call.
    ScriptedAI ai({reply(answerText("Snap Photo", "collage,collages,portrait"), {}, AIQuota{0})});
    const Proposal proposal = Proposer::run(applePack(), app(), ai, madeAt);
    EXPECT_EQ(ai.requests().size(), 1u);
    EXPECT_EQ(kinds(proposal.findings), (std::vector<Case>{Case::plural, Case::underFilled}));
    // One request left is enough, and an unreported quota is not taken for an empty one.
    EXPECT_TRUE(Proposer::worthRepairing({}, AIQuota{1}));
    EXPECT_TRUE(Proposer::worthRepairing({}, std::nullopt));
}

TEST(Proposer, AFailedRepairKeepsTheFirstAnswer) {
    // The first reply is good enough to keep, so the error of the second request must not reach
    // the caller.
    ScriptedAI ai({reply(answerText("Snap Photo", "collage,collages,portrait")),
                   quorvel::testing::failWith(AIError::service(AIServiceError::busy()))});
    const Proposal proposal = Proposer::run(applePack(), app(), ai, madeAt);
    EXPECT_FALSE(proposal.repaired);
    // No second reply arrived, so only the first one is counted and the proposal is not marked as
    // repaired.
    EXPECT_EQ(proposal.usage, (AIUsage{100, 20, 5, 1}));
    ASSERT_EQ(kinds(proposal.findings),
              (std::vector<Case>{Case::plural, Case::underFilled, Case::repairFailed}));
    // The failure is added after the findings of the kept answer. It is advice, so the proposal
    // can still be prepared.
    EXPECT_EQ(proposal.findings.back().slot, ListingSlot::name);
    EXPECT_EQ(proposal.findings.back().severity, Severity::advice);
    EXPECT_TRUE(proposal.isPreparable());
    textcases::in(UILanguage::en, [&] {
        EXPECT_EQ(proposal.findings.back().message(), "Repair not possible, the first proposal is kept: " +
                                                          AIError::service(AIServiceError::busy()).message());
    });
}

// Here a second reply did arrive, cut off in the middle of its JSON. Its tokens were used, so it
// is counted and the proposal is marked as repaired, unlike after a failed request; the text is
// still that of the first answer.
TEST(Proposer, AnUnreadableRepairCountsBothReplies) {
    ScriptedAI ai(
        {reply(answerText("Snap Photo", "collage,collages,portrait")), reply("{\"name\":", {1, 1, 1, 1})});
    const Proposal proposal = Proposer::run(applePack(), app(), ai, madeAt);
    EXPECT_TRUE(proposal.repaired);
    EXPECT_EQ(proposal.usage, (AIUsage{101, 21, 6, 2}));
    EXPECT_EQ(proposal.text.text(ListingSlot::keywords), "collage,collages,portrait");
    EXPECT_EQ(kinds(proposal.findings),
              (std::vector<Case>{Case::plural, Case::underFilled, Case::repairFailed}));
}

TEST(Proposer, FailuresOfTheFirstRequestPropagate) {
    ScriptedAI none({});
    TrackedApp unsaved = app();
    unsaved.id.reset();
    // An app without an id is refused before anything is sent, as the empty request list confirms.
    EXPECT_THROW(Proposer::run(applePack(), unsaved, none, madeAt), StorageError);
    EXPECT_TRUE(none.requests().empty());
    // With no earlier answer to fall back on, an error of the first request goes to the caller.
    ScriptedAI offline({quorvel::testing::failWith(AIError::offline())});
    EXPECT_THROW(Proposer::run(applePack(), app(), offline, madeAt), AIError);
    // Prose instead of JSON fails on the first reply as well: the repair is for answers that could
    // be decoded.
    ScriptedAI garbled({reply("Voici ma proposition")});
    try {
        Proposer::run(applePack(), app(), garbled, madeAt);
        FAIL();
    } catch (const AIError& error) {
        textcases::in(UILanguage::en, [&] {
            EXPECT_EQ(error.message(), "The agent’s answer can’t be read: the proposal is not JSON");
        });
    }
}

TEST(Proposer, Decoding) {
    using textcases::in;
    // Turns the outcome into one string: the English detail of the error, or "decoded" when
    // nothing was thrown, so a case that wrongly passes shows up in the comparison.
    auto detail = [](std::string_view text, Store store, bool describes) {
        try {
            Proposer::decode(text, store, describes);
        } catch (const AIError& error) {
            return in(UILanguage::en, [&] { return error.detailText(); });
        }
        return std::string("decoded");
    };
    EXPECT_EQ(detail(R"({"name":"a","subtitle":"b"})", Store::appStore, false), "field keywords missing");
    // A value of the wrong type is reported like a missing one: 7 is not a text.
    EXPECT_EQ(detail(R"({"title":"a","shortDescription":7})", Store::googlePlay, false),
              "field shortDescription missing");
    // The description is required only when the last argument asks for it.
    EXPECT_EQ(detail(R"({"title":"a","shortDescription":"b"})", Store::googlePlay, true),
              "field description missing");
    EXPECT_EQ(detail(R"({"title":"a","shortDescription":"b","targets":"photo"})", Store::googlePlay, false),
              "list targets unreadable");
    // Keys are case-sensitive: "factID" is not "factId", and one bad entry makes the whole list
    // unreadable.
    EXPECT_EQ(detail(R"({"title":"a","shortDescription":"b","removed":[{"word":"x","factID":1,"why":""}]})",
                     Store::googlePlay, false),
              "list removed unreadable");
    // A description nobody asked for is ignored, and the absent lists come out empty.
    const Proposer::Answer bare = Proposer::decode(
        R"({"title":"a","shortDescription":"b","description":"long"})", Store::googlePlay, false);
    EXPECT_EQ(bare,
              (Proposer::Answer{ListingText{
                  Store::googlePlay, {{ListingSlot::title, "a"}, {ListingSlot::shortDescription, "b"}}}}));
    // "why" holds a text where a list is expected, and decoding still succeeds, whereas "targets"
    // with the same mistake is refused above.
    EXPECT_EQ(Proposer::decode(R"({"title":"a","shortDescription":"b","description":"long","why":"x"})",
                               Store::googlePlay, true)
                  .longDescription,
              "long");
}

TEST(Proposer, TheProposersOwnChecks) {
    FactsPack pack = applePack();
    pack.frozen = std::vector<ListingSlot>{ListingSlot::subtitle, ListingSlot::keywords};
    // Both slots are frozen, but the live keywords are now unknown. A change can't be told without
    // a previous text, so only the subtitle is reported.
    pack.live.values.erase(ListingSlot::keywords);
    // Gives the live name a word that the answer leaves out, so that a removal has to be
    // justified.
    pack.live.values[ListingSlot::name] = "Snap Photo Vintage";
    Proposer::Answer answer;
    answer.text = ListingText{Store::appStore,
                              {{ListingSlot::name, "Snap Photo"},
                               {ListingSlot::subtitle, "Retouche, filtres"},
                               {ListingSlot::keywords, cleanKeywords}}};
    // Fact 0 means that no measure is cited; the reason in words does not justify the removal by
    // itself.
    answer.removed = {{"vintage", 0, "peu cherché"}};
    // 99 is not in the pack and is reported, while 0 cites nothing and passes.
    answer.dropped = {{"sepia", 99, ""}, {"noir", 0, ""}};
    // "cadre photo" counts as placed although "cadre" is in the keywords and "photo" in the name.
    // "hdr" fails twice: fact 42 is unknown and the word is in no field.
    answer.targets = {{"photo", 11, ""}, {"cadre photo", 0, ""}, {"hdr", 42, ""}};
    const std::vector<RuleFinding> findings = Proposer::check(answer, pack);
    EXPECT_EQ(findings,
              (std::vector<RuleFinding>{
                  RuleFinding::make(ListingSlot::name, FindingKind::removedWithoutReason("vintage")),
                  RuleFinding::make(ListingSlot::subtitle, FindingKind::frozenChanged()),
                  RuleFinding::make(ListingSlot::name, FindingKind::unknownFact(99)),
                  RuleFinding::make(ListingSlot::name, FindingKind::unknownFact(42)),
                  RuleFinding::make(ListingSlot::name, FindingKind::targetMissing("hdr")),
              }));
    // A removal justified by a related measure raises nothing.
    pack.words.push_back(word(13, "photo vintage", "nom", 40, 10));
    // Fact 13 measures "photo vintage", which contains the removed word, and the capital letter
    // does not matter. The other four findings stay as they were.
    answer.removed = {{"Vintage", 13, "rang 40"}};
    EXPECT_EQ(
        kinds(Proposer::check(answer, pack)),
        (std::vector<Case>{Case::frozenChanged, Case::unknownFact, Case::unknownFact, Case::targetMissing}));
}

TEST(Proposer, LiveTermsAndRemovals) {
    // Terms are trimmed and lowercased, and "the" and "app" are passed over. "photo" is in the
    // name and the keywords but is listed once, under the first slot. The Japanese subtitle is
    // split at its space.
    const ListingText live{Store::appStore,
                           {{ListingSlot::name, "Snap: the Photo app"},
                            {ListingSlot::subtitle, "写真 編集"},
                            {ListingSlot::keywords, " Portraits ,collage,photo"}}};
    EXPECT_EQ(Proposer::liveTerms(live), (std::vector<std::pair<std::string, ListingSlot>>{
                                             {"snap", ListingSlot::name},
                                             {"photo", ListingSlot::name},
                                             {"写真", ListingSlot::subtitle},
                                             {"編集", ListingSlot::subtitle},
                                             {"portraits", ListingSlot::keywords},
                                             {"collage", ListingSlot::keywords},
                                         }));
    // A plural written singular, or the reverse, is no removal.
    const ListingText proposed{
        Store::appStore, {{ListingSlot::name, "Snap Photos"}, {ListingSlot::keywords, "portrait,collages"}}};
    // "photo" became "photos", "portraits" became "portrait" and "collage" became "collages": all
    // three still count as present. Only the two Japanese terms are gone.
    EXPECT_EQ(Proposer::removedTerms(live, proposed), (std::vector<std::pair<std::string, ListingSlot>>{
                                                          {"写真", ListingSlot::subtitle},
                                                          {"編集", ListingSlot::subtitle},
                                                      }));
    EXPECT_TRUE(Proposer::related("photo vintage", "Photo Vintage"));
    // One text contained in the other is enough, but sharing just one of two words, as in the next
    // line, is not.
    EXPECT_TRUE(Proposer::related("retro", "photo retro"));
    EXPECT_FALSE(Proposer::related("ab cd", "ab ef"));
    // The words may sit in different fields and in another number: "snap" is in the name and
    // "portrait" in the keywords.
    EXPECT_TRUE(Proposer::carries(proposed, "snap portrait"));
    // A text without any word is not carried, though no word of it is missing.
    EXPECT_FALSE(Proposer::carries(proposed, "--"));
}

TEST(Proposer, CompetitorsWithTheirShortNames) {
    FactsPack pack = applePack();
    pack.words[1].top = {FactRival{1, "Lumio: Photo Editor", std::nullopt, false},
                         FactRival{2, "Pixo - Collage", std::nullopt, false},
                         FactRival{3, "", std::nullopt, false}};
    // The short name is the part before a colon or a spaced hyphen. "Lumio: Photo Editor" is a
    // rival of both words and is listed once; the user's own app and the empty name are left out.
    EXPECT_EQ(Proposer::competitors(pack),
              (std::vector<std::string>{"Lumio: Photo Editor", "Lumio", "Pixo - Collage", "Pixo"}));
}

TEST(Proposer, FittingKeepsThePackWithinTheBudget) {
    FactsPack pack = applePack();
    // Measures the finished user prompt, not the pack alone, because that is what the budget
    // limits.
    const auto size = [](const FactsPack& p) { return scalarCount(Proposer::user(p, std::nullopt, {})); };
    // A pack exactly at the budget is returned untouched, with no word left out.
    EXPECT_EQ(Proposer::fitting(pack, size(pack)), std::make_pair(pack, int64_t{0}));

    // Long rival lists alone: the caps fit it, no word left out.
    for (FactWord& each : pack.words) {
        // Adds ten rivals to each word, on top of the two that "photo" already has.
        for (int64_t rank = 1; rank <= 10; ++rank)
            each.top.push_back(
                FactRival{rank, "Rival app number " + std::to_string(rank), std::nullopt, false});
    }
    FactsPack capped = pack;
    // What the caps are expected to leave: the ranks 1 to 3, and the user's own app at whatever
    // rank. The size of this pack then serves as the budget, so fitting can stop there.
    for (FactWord& each : capped.words)
        std::erase_if(each.top, [](const FactRival& rival) { return !rival.isYou && rival.rank > 3; });
    const auto [byCaps, none] = Proposer::fitting(pack, size(capped));
    EXPECT_EQ(none, 0);
    EXPECT_EQ(byCaps, capped);

    // Words dropped: those outside the listing first, then the unranked ones.
    FactsPack many = applePack();
    // The first two words have the best ranks or popularity but stand outside the listing, or have
    // an unknown place, and so go first. Among those in the name, the unranked one would be next,
    // then the worse rank.
    many.words = {word(1, "absent one", "absent", 2, 90), word(2, "unknown", "inconnu", 1, 90),
                  word(3, "unranked", "nom", std::nullopt, 90), word(4, "ranked", "nom", 5, 10),
                  word(5, "best", "nom", 1, 50)};
    FactsPack three = many;
    // The words that stay keep their order from the pack; the ranking only decides which ones go.
    three.words = {many.words[2], many.words[3], many.words[4]};
    const auto [fitted, left] = Proposer::fitting(many, size(three));
    EXPECT_EQ(fitted, three);
    EXPECT_EQ(left, 2);
    // Nothing fits: one word stays.
    const auto [last, allButOne] = Proposer::fitting(many, 10);
    ASSERT_EQ(last.words.size(), 1u);
    EXPECT_EQ(last.words[0].id, 5);
    EXPECT_EQ(allButOne, 4);

    ScriptedAI ai({reply(answerText("Snap Photo", cleanKeywords))});
    // Over budget with the real limit: a pack of many long words.
    FactsPack huge = applePack();
    // 400 words of over 400 characters each make more than 160,000 characters.
    for (int64_t i = 0; i < 400; ++i)
        huge.words.push_back(
            word(100 + i, "mot " + std::string(400, 'x') + std::to_string(i), "absent", std::nullopt, 5));
    const Proposal proposal = Proposer::run(huge, app(), ai, madeAt);
    ASSERT_FALSE(proposal.findings.empty());
    const RuleFinding& leftOut = proposal.findings.back();
    EXPECT_EQ(leftOut.slot, ListingSlot::keywords);
    EXPECT_EQ(leftOut.kind.kind, Case::wordsLeftOut);
    // The total counts the pack before fitting: the 2 words of applePack() and the 400 added.
    EXPECT_EQ(leftOut.kind.of(), 402);
    EXPECT_GT(leftOut.kind.left(), 0);
    EXPECT_LE(size(Proposer::fitting(huge, Proposer::promptBudget).first), Proposer::promptBudget);
    // The proposal keeps the full pack, not the shortened one that was sent, so later comparisons
    // see all the measures.
    EXPECT_EQ(proposal.facts, huge);
}

TEST(Proposer, Prompts) {
    const std::string apple = Proposer::system(Store::iPad, UILanguage::fr, false);
    EXPECT_TRUE(apple.starts_with("Tu es l'assistant d'Keldra, un outil qui mesure chaque jour"));
    EXPECT_NE(
        apple.find("Dans les explications, appelle-la « estimation de demande », jamais comme la popularité"),
        std::string::npos);
    // The expected pieces run across the places where text is inserted, here from the limits into
    // the next rule, so a lost line break or a missing value would show too.
    EXPECT_NE(
        apple.find("qui refuse tout dépassement. App Store : nom 30, sous-titre 30, champ mots-clés 100 "
                   "caractères.\n- Champ mots-clés (invisible pour les clients)"),
        std::string::npos);
    EXPECT_NE(
        apple.find(
            "Pas de promesse de résultat.\n- Toutes les explications sont en français, quelle que soit"),
        std::string::npos);
    EXPECT_NE(apple.find("doit servir un mot mesuré.\n\nLe code vérifie ta réponse."), std::string::npos);
    EXPECT_TRUE(apple.ends_with("corrige ces points-là sans rien inventer."));
    // The three Apple stores used here are not told apart by this prompt; the user prompt names
    // the store.
    EXPECT_EQ(Proposer::system(Store::mac, UILanguage::fr, false), apple);

    const std::string english = Proposer::system(Store::googlePlay, UILanguage::en, false);
    EXPECT_NE(english.find("« demand estimate »"), std::string::npos);
    EXPECT_NE(english.find("sont en anglais, quelle"), std::string::npos);
    EXPECT_NE(
        english.find("Google Play : titre 30, description courte 80 caractères.\n- Titre : pas d'emoji"),
        std::string::npos);

    // The last argument is for an app not released yet: the description is asked for, and the
    // rules on keeping what works are gone, as there is no live listing to protect.
    const std::string notOut = Proposer::system(Store::appStore, UILanguage::fr, true);
    EXPECT_NE(
        notOut.find(
            "- description : la description longue de la fiche, dans sa langue, 4000 caractères au plus."),
        std::string::npos);
    EXPECT_EQ(notOut.find("- Garde ce qui marche"), std::string::npos);
    EXPECT_EQ(notOut.find("- Garde la marque"), std::string::npos);
    EXPECT_NE(notOut.find("d'une app pas encore sortie"), std::string::npos);

    FactsPack pack = applePack();
    pack.store = Store::iPad;
    // A reading is set to show that it is left out of the JSON sent to the AI, though the pack
    // itself keeps it.
    pack.words[0].reading = FactReading{std::nullopt, 120, std::nullopt};
    pack.app = "Snap/Go";
    const std::string user = Proposer::user(pack, std::nullopt, {});
    EXPECT_TRUE(user.starts_with(
        "Fiche à proposer : App Store · iPad · pays FR · langue fr-FR.\n\nMesures d'Keldra (JSON) :\n{"));
    EXPECT_EQ(user.find("reading"), std::string::npos);
    EXPECT_NE(user.find(R"("app":"Snap/Go")"), std::string::npos);

    const std::string schema = Proposer::schema(Store::appStore, false);
    const std::string item =
        R"({"additionalProperties":false,"properties":{"factId":{"type":"integer"},"why":{"type":"string"},)"
        R"("word":{"type":"string"}},"required":["word","factId","why"],"type":"object"})";
    // Object keys are sorted, but "required" keeps its own order: the listing fields first, then
    // the lists. With a description, that comes right after the fields.
    EXPECT_EQ(
        schema,
        R"({"additionalProperties":false,"properties":{"dropped":{"items":)" + item +
            R"(,"type":"array"},"keywords":{"type":"string"},"name":{"type":"string"},"removed":{"items":)" +
            item + R"(,"type":"array"},"subtitle":{"type":"string"},"targets":{"items":)" + item +
            R"(,"type":"array"},"why":{"items":{"type":"string"},"type":"array"}},)"
            R"("required":["name","subtitle","keywords","targets","dropped","removed","why"],"type":"object"})");
    EXPECT_NE(
        Proposer::schema(Store::googlePlay, true)
            .find(
                R"("required":["title","shortDescription","description","targets","dropped","removed","why"])"),
        std::string::npos);
}

TEST(Proposer, ARepairPromptHoldsEverySlot) {
    Proposer::Answer previous;
    // Only the title is set. The prompt still sends the short description as an empty text, so the
    // AI sees each field it has to fill.
    previous.text = ListingText{Store::googlePlay, {{ListingSlot::title, "Snap"}}};
    FactsPack pack = applePack();
    pack.store = Store::googlePlay;
    // The prompt stays in French with an English interface, finding messages included.
    const std::string prompt = textcases::in(UILanguage::en, [&] {
        return Proposer::user(pack, previous,
                              {RuleFinding::make(ListingSlot::title, FindingKind::emoji()),
                               RuleFinding::make(ListingSlot::title, FindingKind::allCaps("PDF")),
                               RuleFinding::make(ListingSlot::shortDescription, FindingKind::empty())});
    });
    EXPECT_NE(prompt.find(R"(Ta proposition précédente : {"shortDescription":"","title":"Snap"})"
                          "\nLe code l'a refusée pour ces raisons :\n- Titre : un emoji"),
              std::string::npos);
    EXPECT_NE(prompt.find("\n- Description courte vide\nCorrige ces points sans rien inventer."),
              std::string::npos);
    // The all-capitals finding is advice, so it is not given as a reason for the refusal.
    EXPECT_EQ(prompt.find("PDF"), std::string::npos);
}

TEST(Proposer, Reuse) {
    Proposal stored;
    stored.model = "service";
    stored.facts = applePack();
    FactsPack current = applePack();
    // The day and the live listing change from one day to the next without making the stored
    // proposal out of date.
    current.day = "2026-03-11";
    current.live.values[ListingSlot::keywords] = "other";
    EXPECT_TRUE(Proposer::reusable(stored, current, "service"));
    EXPECT_FALSE(Proposer::reusable(stored, current, "scripted"));
    // The stored facts name no language for the explanations, which counts as French: "fr" matches
    // and "en" does not.
    current.explanations = "fr";
    EXPECT_TRUE(Proposer::reusable(stored, current, "service"));
    current.explanations = "en";
    EXPECT_FALSE(Proposer::reusable(stored, current, "service"));
    // Undone before the next change, so that the following assertion fails for the frozen slots
    // alone. The same is done before the rank changes.
    current.explanations.reset();
    current.frozen = std::vector<ListingSlot>{ListingSlot::name};
    EXPECT_FALSE(Proposer::reusable(stored, current, "service"));
    current.frozen.reset();
    current.words[0].rank = 4;
    EXPECT_FALSE(Proposer::reusable(stored, current, "service"));
}

TEST(ProposerPrepared, ADraftBecomesACheckedProposal) {
    NextStep step("near|7|photo", NextStep::Kind::nearTop10, app(), std::string("photo"), {"fr"});
    step.placement = NextStep::Placement::put({"Photo"}, ListingSlot::subtitle);
    FactsPack pack = applePack();
    pack.words.push_back(word(21, "photo", "nom", 9, 1));  // a second fact of the same text: the first wins
    ListingDraft draft;
    // The second field has no proposed text, so the live name stays and its lists of words are not
    // used, hence no "ignored" in the result.
    draft.fields = {
        ListingDraft::Field{
            ListingSlot::subtitle, "Retouche et filtres", "Photo, retouche", {"Photo", "cadre"}, {"filtres"}},
        ListingDraft::Field{ListingSlot::name, "Snap Photo", std::nullopt, {"ignored"}, {"ignored"}}};
    const std::optional<Proposal> proposal = Proposer::prepared(draft, step, pack, app(), madeAt);
    ASSERT_TRUE(proposal);
    EXPECT_EQ(proposal->model, "next-steps");
    EXPECT_EQ(proposal->id, std::nullopt);
    // The keywords, which the draft does not mention, are taken from the live listing.
    EXPECT_EQ(proposal->text, (ListingText{Store::appStore,
                                           {{ListingSlot::name, "Snap Photo"},
                                            {ListingSlot::subtitle, "Photo, retouche"},
                                            {ListingSlot::keywords, "collage,portraits"}}}));
    // Facts are found by text whatever the case: "Photo" gets 11, while "cadre" is not measured
    // and gets 0. The title of the step serves as the reason.
    EXPECT_EQ(proposal->targets,
              (std::vector<ProposalTarget>{{"Photo", 11, step.title()}, {"cadre", 0, step.title()}}));
    EXPECT_EQ(proposal->removed, (std::vector<ProposalTarget>{{"filtres", 0, step.title()}}));
    EXPECT_TRUE(proposal->dropped.empty());
    EXPECT_EQ(proposal->why, std::vector<std::string>{step.title()});
    // No AI is called, so the usage is zero.
    EXPECT_EQ(proposal->usage, AIUsage{});
    EXPECT_EQ(proposal->factsHash, pack.hash());
    // The draft's own removal raises nothing; the target it adds without placing it still does.
    EXPECT_EQ(kinds(proposal->findings), (std::vector<Case>{Case::underFilled, Case::targetMissing}));

    TrackedApp unsaved = app();
    unsaved.id.reset();
    // Gives no proposal for an app without an id, where run() throws.
    EXPECT_EQ(Proposer::prepared(draft, step, pack, unsaved, madeAt), std::nullopt);
}

TEST(ProposerPrepared, ADraftPastItsSlotsLimitIsShortenedFromTheEndToFit) {
    NextStep step("near|7|budget planner", NextStep::Kind::nearTop10, app(), std::string("budget planner"),
                  {"us"});
    struct Row {
        std::string what;
        ListingDraft::Field field;
        std::vector<std::string> keep;
        std::string text;                  // the slot's text in the proposal
        std::vector<std::string> removed;  // the words it takes out to fit
        bool tooLong = false;              // the check still finds it too long
    };
    // 82 characters long. With ",oscar,papa,planner" it comes to 101, one past the limit of 100;
    // without "oscar" it is 95, so a single item has to go.
    const std::string full =
        "alpha,bravo,charlie,delta,echo,foxtrot,golf,hotel,india,juliett,kilo,lima,mike,nov";
    // The subtitle limit is 30. The first text has 41 characters, 33 without "sorted" and 21 once
    // "savings" goes and takes "and" along. The second has 37 and lands on exactly 30 without
    // "photos", which fits. In the fourth, the added words alone take 37, so removing "Bills"
    // could not help and nothing is removed.
    const std::vector<Row> rows = {
        {"the words before the added ones go from the end, a dangling little word with them",
         {ListingSlot::subtitle,
          "Bills and savings, sorted",
          "Bills and savings, sorted, budget planner",
          {"budget planner"},
          {}},
         {},
         "Bills, budget planner",
         {"savings", "sorted"}},
        {"the line keeps its own separators",
         {ListingSlot::subtitle,
          "Edit · Share · Print photos",
          "Edit · Share · Print photos · collage",
          {"collage"},
          {}},
         {},
         "Edit · Share · Print · collage",
         {"photos"}},
        {"a text that fits is kept as drafted",
         {ListingSlot::subtitle, "Bills", "Bills, budget planner", {"budget planner"}, {}},
         {},
         "Bills, budget planner",
         {}},
        {"added words too long alone are left for the check to refuse",
         {ListingSlot::subtitle,
          "Bills",
          "Bills, a budget planner for the whole family",
          {"a budget planner for the whole family"},
          {}},
         {},
         "Bills, a budget planner for the whole family",
         {},
         true},
        {"the keyword field drops its last items, never one the user keeps",
         {ListingSlot::keywords, full + ",oscar,papa", full + ",oscar,papa,planner", {"planner"}, {}},
         {"papa"},
         full + ",papa,planner",
         {"oscar"}},
    };
    for (const Row& c : rows) {
        SCOPED_TRACE(c.what);
        FactsPack pack = applePack();
        // The pack has to hold the same live text as the draft, since removals are judged against
        // the pack. Each row therefore needs a live text, which is dereferenced here.
        pack.live.values[c.field.slot] = *c.field.live;
        pack.keep = c.keep;
        ListingDraft draft;
        draft.fields = {c.field};
        const std::optional<Proposal> proposal = Proposer::prepared(draft, step, pack, app(), madeAt);
        ASSERT_TRUE(proposal);
        EXPECT_EQ(proposal->text.text(c.field.slot), c.text);
        std::vector<std::string> removed;
        for (const ProposalTarget& target : proposal->removed)
            removed.push_back(target.word);
        EXPECT_EQ(removed, c.removed);
        // Tells a text shortened to fit from one that could not be, which stays too long on
        // purpose and is reported.
        const bool tooLong = std::any_of(proposal->findings.begin(), proposal->findings.end(),
                                         [](const RuleFinding& f) { return f.kind.kind == Case::tooLong; });
        EXPECT_EQ(tooLong, c.tooLong);
        // The words taken out to fit are the step's doing, not removals without a reason.
        for (const RuleFinding& finding : proposal->findings)
            EXPECT_NE(finding.kind.kind, Case::removedWithoutReason) << finding.kind.text;
    }
}

TEST(ProposerPrepared, WithoutAKeywordFieldNoKeywordFinding) {
    NextStep step("near|7|photo", NextStep::Kind::nearTop10, app(), std::string("photo"), {"fr"});
    FactsPack pack = applePack();
    // Makes the live keywords unknown, so there is no field to call short or empty.
    pack.live.values.erase(ListingSlot::keywords);
    ListingDraft draft;
    // An empty proposed text is a real change and clears the subtitle, unlike an absent one, which
    // would keep the live text.
    draft.fields = {ListingDraft::Field{ListingSlot::subtitle, "Retouche et filtres", "", {}, {}}};
    const std::optional<Proposal> apple = Proposer::prepared(draft, step, pack, app(), madeAt);
    ASSERT_TRUE(apple);
    EXPECT_EQ(apple->text.text(ListingSlot::subtitle), "");
    for (const RuleFinding& finding : apple->findings)
        EXPECT_NE(finding.slot, ListingSlot::keywords);
    // One finding each for "retouche" and "filtres", since the draft lists no removed words; "et"
    // is too small a word to count.
    EXPECT_EQ(kinds(apple->findings),
              (std::vector<Case>{Case::removedWithoutReason, Case::removedWithoutReason}));
}
