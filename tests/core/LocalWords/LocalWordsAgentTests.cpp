// The local-words agent: its request, the reading and filtering of the service's answer, and what one
// call records over a real database, with a scripted AI service.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "QuorvelCore/AI/AIError.h"
#include "QuorvelCore/Database/LocalWordStore.h"
#include "QuorvelCore/LocalWords/LocalWordsAgent.h"
#include "QuorvelCore/Strings/AI.h"
#include "QuorvelCore/Strings/Strings.h"
#include "support/ReadModelRig.h"
#include "support/ScriptedAI.h"
#include "support/Values.h"

namespace quorvel {
namespace LocalWordsAgentTests {

using testing::ReadModelRig;
using testing::ScriptedAI;
using testvalues::day;

namespace Agent = LocalWordsAgent;

// The day every call in the Ask tests is made on. Records seeded beforehand carry an earlier day
// or none, so a record holding this one was written by the call under test.
const Day today = day("2026-06-10");

// Every pair gets the same concept text, since no test here varies it. phraseIDs names the phrases
// whose records an answer to the pair writes; the request and filtering tests touch no database
// and leave it empty.
LocalWordPair pairOf(int64_t id, std::string word, std::vector<std::string> from, std::string country,
                     std::vector<std::string> languages, std::vector<Store> stores,
                     std::vector<int64_t> phraseIDs = {}) {
    return LocalWordPair{id,
                         std::move(word),
                         "concept",
                         std::move(from),
                         std::move(country),
                         std::move(languages),
                         std::move(stores),
                         std::move(phraseIDs)};
}

// Only the name is set, which is what the request takes from an app in the expected text below.
TrackedApp named(const std::string& name) {
    TrackedApp app;
    app.name = name;
    return app;
}

// Keyword and written languages together make the group. Pairs 1 and 3 share "calorie counter" and
// {"en"}, so they join although pair 2 stands between them; pair 4 has the same keyword but
// {"en","es"} and gets a group of its own. Groups follow their first pair: 1, 2, 4.
TEST(LocalWordsAgentRequest, GroupsThePairsByKeywordAndWrittenLanguages) {
    const std::vector<LocalWordPair> pairs = {
        pairOf(1, "calorie counter", {"en"}, "de", {"de"}, {Store::appStore, Store::googlePlay}),
        pairOf(2, "photo", {}, "jp", {"ja"}, {Store::mac}),
        pairOf(3, "calorie counter", {"en"}, "fr", {"fr"}, {Store::iPad}),
        pairOf(4, "calorie counter", {"en", "es"}, "it", {"it"}, {Store::appStore}),
    };
    // "Zorbix" is passed twice and expected once in "app".
    const AIRequest request =
        Agent::request(pairs, {named("Zorbix"), named("Zorbix Pro"), named("Zorbix")}, UILanguage::en);
    // The text is compared whole, so the order of keys and pairs counts as much as the values.
    // Countries go out in capitals ("de" becomes "DE") and stores under their display names; an
    // empty list of written languages stays as [] rather than being left out.
    EXPECT_EQ(
        request.user,
        "The keywords to give their local words, by country (JSON):\n"
        R"({"app":["Zorbix","Zorbix Pro"],"keywords":[)"
        R"({"keyword":"calorie counter","pairs":[)"
        R"({"country":"DE","id":1,"languages":["de"],"stores":["App Store","Google Play"]},)"
        R"({"country":"FR","id":3,"languages":["fr"],"stores":["App Store · iPad"]}],"writtenIn":["en"]},)"
        R"({"keyword":"photo","pairs":[{"country":"JP","id":2,"languages":["ja"],"stores":["Mac App Store"]}],)"
        R"("writtenIn":[]},)"
        R"({"keyword":"calorie counter","pairs":[{"country":"IT","id":4,"languages":["it"],)"
        R"("stores":["App Store"]}],"writtenIn":["en","es"]}]})");
    EXPECT_EQ(request.system, Agent::system(UILanguage::en));
    EXPECT_EQ(request.schema, Agent::schema());
    EXPECT_EQ(request.maxTokens, 16000);
}

// Both texts are pinned to the letter: changing a word of the prompt or a field of the schema must
// be matched here.
TEST(LocalWordsAgentRequest, TheSystemPromptAndSchemaAreExact) {
    const std::string english =
        "You work for Keldra, a tool that measures every day where an app ranks in App Store and Google Play "
        "searches. Some of the app's keywords were copied as written into countries where people search in "
        "another language: an English \"calorie counter\" tracked in Germany, where people type "
        "\"kalorienzähler\". For each pair you are given (a keyword, the languages it was written in, a "
        "country "
        "with its store or stores, and the languages people search in there), give the words people in that "
        "country really type in that store's search for the same thing.\n"
        "\n"
        "Rules:\n"
        "- 1 to 3 words per pair, the most typed first, written exactly as people type them in the store's "
        "search "
        "box: lowercase, no punctuation, no quotes, no app name.\n"
        "- Write them in the country's language, the first of \"languages\"; in another of its \"languages\" "
        "only "
        "when people there search in it too. An English word only when people in that country commonly type "
        "it "
        "in English.\n"
        "- Keep the keyword's meaning for this app (see \"app\"): what people looking for such an app type, "
        "not a "
        "word for word translation.\n"
        "- Never give the keyword itself. When people there really type it as it is written (a brand, a word "
        "borrowed as is), answer \"keep\": true with no words, and a short reason.\n"
        "- \"reason\": one short sentence in English, only when you keep; empty otherwise.\n"
        "- Answer every pair once, by its \"id\".\n"
        "- Never invent a number: no search volume, no popularity, no rank. Keldra checks each word against "
        "the "
        "store's own suggestions once you answer.\n"
        "\n"
        "The code checks your answer: an empty word, one longer than 60 characters, one written in letters "
        "that "
        "country doesn't use, the keyword itself, and a word given twice are dropped.";
    EXPECT_EQ(Agent::system(UILanguage::en), english);
    // The French prompt differs in one place only, the language asked for in "reason"; the rest
    // stays English. 19 is the length of "sentence in English", and replace throws if find doesn't
    // meet that phrase.
    std::string french = english;
    french.replace(french.find("sentence in English"), 19, "sentence in French");
    EXPECT_EQ(Agent::system(UILanguage::fr), french);

    // All four fields of an answer are required and no others allowed. The schema asks for more
    // than decode insists on, as the next test shows.
    EXPECT_EQ(
        Agent::schema(),
        R"({"additionalProperties":false,"properties":{"answers":{"items":{"additionalProperties":false,)"
        R"("properties":{"id":{"type":"integer"},"keep":{"type":"boolean"},"reason":{"type":"string"},)"
        R"("words":{"items":{"type":"string"},"type":"array"}},"required":["id","keep","reason","words"],)"
        R"("type":"object"},"type":"array"}},"required":["answers"],"type":"object"})");
}

// Two refusals are told apart: notJSON when the text doesn't parse or its top level isn't an
// object, noList when the object has no "answers" array made up of objects alone. One stray 2
// among the items refuses the whole list.
TEST(LocalWordsAgentDecode, ReadsWhatItCanAndRefusesWhatIsNoAnswerList) {
    const AIError notJSON = AIError::unreadable(Strings::AI::notJSON());
    const AIError noList = AIError::unreadable(Strings::AI::listUnreadable("answers"));
    const struct {
        std::string text;
        std::optional<AIError> error;
    } refused[] = {
        {"not json", notJSON},
        {R"([{"id":1,"keep":false,"reason":"","words":["a"]}])", notJSON},  // the bare list
        {"{}", noList},
        {R"({"answers":{"id":1}})", noList},
        {R"({"answers":[{"id":1},2]})", noList},
    };
    for (const auto& c : refused) {
        // decode must throw: returning normally reaches ADD_FAILURE, and an exception of another
        // type escapes the catch and fails the test.
        try {
            Agent::decode(c.text);
            ADD_FAILURE() << c.text;
        } catch (const AIError& error) {
            EXPECT_EQ(error, *c.error) << c.text;
        }
    }

    // An empty list is a valid answer, not an error; ask then counts its pairs as unanswered.
    EXPECT_TRUE(Agent::decode(R"({"answers":[]})").empty());
    // Inside a well-formed list, bad fields are softened one by one. An item whose id is a string
    // or missing is dropped; id 2.7 is cut to 2; a "keep" that isn't a boolean reads as false and
    // a "reason" that isn't a string as empty; 1 and null are skipped among the words, and
    // "words":"none" gives no words.
    EXPECT_EQ(Agent::decode(R"({"answers":[{"id":"3","words":["x"]},)"
                            R"({"id":2.7,"keep":"yes","reason":5,"words":["a",1,null,"b"]},)"
                            R"({"id":4,"keep":true,"reason":"Typed so.","words":"none"},{"words":["y"]}]})"),
              (std::vector<Agent::Answer>{{2, false, "", {"a", "b"}}, {4, true, "Typed so.", {}}}));
}

// proposal turns one decoded answer into keep, words or nothing, using the pair for its keyword
// and its country's languages.
TEST(LocalWordsAgentProposal, FiltersTheWordsInOrder) {
    const LocalWordPair germany = pairOf(1, "calorie counter", {"en"}, "de", {"de"}, {Store::appStore});
    const LocalWordPair russia = pairOf(2, "calorie counter", {"en"}, "ru", {"ru"}, {Store::appStore});
    // Exactly 60 characters, the longest word accepted. With one "x" more it is 61 and dropped,
    // while the 60-character word after it still passes.
    const std::string sixty = std::string(59, 'k') + "a";
    using P = Agent::Proposal;
    // Keep wins over any words given with it, and its reason is trimmed. Otherwise words are
    // cleaned first and compared after: "Kalorienzähler!" and "KALORIENZÄHLER" become one, while
    // "kalorien zähler" stays apart because of its space. "calorie cöunter" is the keyword once
    // accents are ignored, so nothing is left. The fourth of four good words is cut, and the same
    // Cyrillic word is dropped for Germany but kept for Russia.
    const struct {
        const LocalWordPair& pair;
        Agent::Answer answer;
        P expected;
    } cases[] = {
        {germany, {1, true, " People type it so.\n", {"kalorien"}}, P::keep("People type it so.")},
        {germany, {1, true, "", {}}, P::keep("")},
        {germany,
         {1, false, "ignored", {"Kalorienzähler!", "KALORIENZÄHLER", "kalorien zähler"}},
         P::words({"kalorienzähler", "kalorien zähler"})},
        {germany, {1, false, "", {"CALORIE COUNTER", "calorie cöunter", " ?! ", ""}}, P::nothing()},
        {germany, {1, false, "", {"eins", "zwei", "drei", "vier"}}, P::words({"eins", "zwei", "drei"})},
        {germany, {1, false, "", {sixty + "x", sixty}}, P::words({sixty})},
        {germany, {1, false, "", {"счётчик калорий", "zorbix"}}, P::words({"zorbix"})},  // an app name passes
        {russia, {2, false, "", {"счётчик калорий"}}, P::words({"счётчик калорий"})},
        {germany, {1, false, "", {"calorie tracker"}}, P::words({"calorie tracker"})},  // English always
    };
    for (const auto& c : cases)
        EXPECT_EQ(Agent::proposal(c.answer, c.pair), c.expected) << c.answer.words.size();
}

// Three phrases of one own app: "calorie counter" on the App Store and Google Play in Germany (one
// pair) and in France.
struct Ask : ::testing::Test {
    // Members are built in this order: the phrases need the rig, and the pairs read the ids the
    // phrases got when saved, so pairs must stay last.
    ReadModelRig rig;
    TrackedApp mine = rig.app(Store::appStore, "101", "Zorbix", true);
    Phrase deApp = rig.phraseOf("calories", Market::appStore("de", "de"), "calorie counter");
    Phrase dePlay = rig.phraseOf("calories", Market::googlePlay("de", "de"), "calorie counter");
    Phrase fr = rig.phraseOf("calories", Market::appStore("fr", "fr"), "calorie counter");
    // The first pair stands for two phrases, so one answer to id 1 writes two records. Pair ids
    // are what the service sees; records are kept by phrase id.
    std::vector<LocalWordPair> pairs = {
        pairOf(1, "calorie counter", {"en"}, "de", {"de"}, {Store::appStore, Store::googlePlay},
               {*deApp.id, *dePlay.id}),
        pairOf(2, "calorie counter", {"en"}, "fr", {"fr"}, {Store::appStore}, {*fr.id}),
    };

    // Usage and quota are fixed, non-zero numbers so that a test can see them carried unchanged
    // into the outcome.
    static AIReply reply(std::string text) {
        return AIReply{std::move(text), AIUsage{120, 30, 0, 4}, AIQuota{7}, false};
    }
    // Keyed by phrase id, read afresh from the database at each call.
    std::map<int64_t, LocalWordRecord> records() const { return LocalWordStore::localWordRecords(*rig.db); }
};

TEST_F(Ask, AnsweredPairsRecordTheirWordsOrKeepAndTheRestStayAskable) {
    const StoreCheck checked{true, day("2026-06-01")};
    // One word of each fate: "zähler", an earlier agent word not given again, goes; "kalorien",
    // typed by the user, stays with its store check; "kalorienrechner", also the user's, is given
    // again by the agent below.
    const LocalWordRecord before{*deApp.id,
                                 day("2026-05-01"),
                                 false,
                                 "",
                                 {{"zähler", LocalCandidate::Source::agent, checked},
                                  {"kalorien", LocalCandidate::Source::you, checked},
                                  {"kalorienrechner", LocalCandidate::Source::you, checked}},
                                 {},
                                 {}};
    LocalWordStore::saveLocalWordRecords(*rig.db, {before});
    // The first answer to an id counts: the second one for id 1, a keep, is ignored, and so is id
    // 9, which no pair has. The reason "no" comes with words instead of a keep and isn't stored.
    ScriptedAI ai({reply(
        R"({"answers":[{"id":1,"keep":false,"reason":"no","words":["Kalorienrechner","kalorienzähler"]},)"
        R"({"id":1,"keep":true,"reason":"second","words":[]},{"id":9,"keep":true,"reason":"","words":[]}]})")});
    const Agent::Outcome outcome = Agent::ask(pairs, {mine}, ai, *rig.db, today);
    // One pair proposed and one unanswered. Pairs are counted, not phrases: the German pair counts
    // once although two records are written for it.
    EXPECT_EQ(outcome, (Agent::Outcome{1, 0, 0, 1, AIUsage{120, 30, 0, 4}, AIQuota{7}}));
    ASSERT_EQ(ai.requests().size(), 1u);
    // With no language scoped around the call, the request is the English one.
    EXPECT_EQ(ai.requests()[0], Agent::request(pairs, {mine}, UILanguage::en));

    const auto stored = records();
    ASSERT_EQ(stored.size(), 2u);  // France went unanswered and has no record
    // The agent's words come first in the order answered, then the user's words it didn't give.
    // "kalorienrechner" now has the agent as its source and has lost its check, whereas "kalorien"
    // is untouched.
    const std::vector<LocalCandidate> words = {
        {"kalorienrechner", LocalCandidate::Source::agent, std::nullopt},
        {"kalorienzähler", LocalCandidate::Source::agent, std::nullopt},
        {"kalorien", LocalCandidate::Source::you, checked},
    };
    EXPECT_EQ(stored.at(*deApp.id), (LocalWordRecord{*deApp.id, today, false, "", words, {}, {}}));
    // The Google Play phrase had no record, so it gets the agent's two words alone: the user's
    // "kalorien" belongs to the App Store phrase and isn't copied over.
    EXPECT_EQ(stored.at(*dePlay.id),
              (LocalWordRecord{*dePlay.id, today, false, "", {words[0], words[1]}, {}, {}}));
}

TEST_F(Ask, KeepAndNothingLeaveTheWordsAsTheyWere) {
    const LocalCandidate own{"compteur", LocalCandidate::Source::you, std::nullopt};
    const LocalCandidate agent{"zähler", LocalCandidate::Source::agent, std::nullopt};
    // The two records differ in what they must survive with: an agent word under a keep, and a
    // user's word with an old keep and reason under an empty proposal.
    LocalWordStore::saveLocalWordRecords(
        *rig.db, {LocalWordRecord{*deApp.id, {}, false, "", {agent}, {}, {}},
                  LocalWordRecord{*fr.id, day("2026-05-01"), true, "old", {own}, {}, {}}});
    // The answers come in the reverse order of the pairs, so they can only be matched by id. The
    // one word for id 2 is the keyword itself, which leaves nothing; "kalorien" for id 1 is
    // ignored because the pair is kept.
    ScriptedAI ai(
        {reply(R"({"answers":[{"id":2,"keep":false,"reason":"x","words":["calorie counter"]},)"
               R"({"id":1,"keep":true,"reason":"  Germans type it in English. ","words":["kalorien"]}]})")});
    const Agent::Outcome outcome = Agent::ask(pairs, {mine}, ai, *rig.db, today);
    EXPECT_EQ(outcome.kept, 1);
    EXPECT_EQ(outcome.nothing, 1);
    const auto stored = records();
    // A keep sets the flag and the trimmed reason but leaves even the agent's earlier word in
    // place.
    EXPECT_EQ(stored.at(*deApp.id),
              (LocalWordRecord{*deApp.id, today, true, "Germans type it in English.", {agent}, {}, {}}));
    // A phrase without a record gets one all the same, with no words, so that the keep is
    // remembered for it too.
    EXPECT_EQ(stored.at(*dePlay.id),
              (LocalWordRecord{*dePlay.id, today, true, "Germans type it in English.", {}, {}, {}}));
    // When nothing usable came back, only the day moves: the earlier keep, its reason and the word
    // stay.
    EXPECT_EQ(stored.at(*fr.id), (LocalWordRecord{*fr.id, today, true, "old", {own}, {}, {}}));
}

// Only pair 301, the one past the limit, has a phrase, so a record could appear only if that pair
// were handled.
TEST_F(Ask, OnlyTheFirstThreeHundredPairsAreSent) {
    std::vector<LocalWordPair> many;
    for (int64_t id = 1; id <= 301; ++id)
        many.push_back(pairOf(id, "word " + std::to_string(id), {"en"}, "de", {"de"}, {Store::appStore},
                              id == 301 ? std::vector<int64_t>{*fr.id} : std::vector<int64_t>{}));
    // The reply names a pair that wasn't sent. It must be ignored like any unknown id, which
    // leaves all 300 sent pairs unanswered; pair 301 isn't in that count.
    ScriptedAI ai({reply(R"({"answers":[{"id":301,"keep":true,"reason":"","words":[]}]})")});
    const Agent::Outcome outcome = Agent::ask(many, {mine}, ai, *rig.db, today);
    EXPECT_EQ(outcome.unanswered, 300);
    EXPECT_EQ(outcome.proposed + outcome.kept + outcome.nothing, 0);
    EXPECT_EQ(ai.requests()[0].user.find("\"id\":301"), std::string::npos);
    EXPECT_TRUE(records().empty());
}

TEST_F(Ask, NothingIsSentForNoPairAndNothingWrittenWhenTheServiceFails) {
    // No reply is scripted, as no request may be made: an empty list of pairs returns a default
    // outcome straight away.
    ScriptedAI idle({});
    EXPECT_EQ(Agent::ask({}, {mine}, idle, *rig.db, today), Agent::Outcome());
    EXPECT_TRUE(idle.requests().empty());

    const LocalWordRecord before{*fr.id, day("2026-05-01"), false, "", {}, {}, {}};
    LocalWordStore::saveLocalWordRecords(*rig.db, {before});
    // One failure for each of the three calls below: the service is busy, the reply isn't an
    // object, and "answers" isn't a list. The first throws from the service, the other two from
    // reading the reply.
    ScriptedAI failing({testing::failWith(AIError::busy()), reply("[]"), reply(R"({"answers":"none"})")});
    EXPECT_THROW(Agent::ask(pairs, {mine}, failing, *rig.db, today), AIError);
    for (int i = 0; i < 2; ++i) {
        try {
            Agent::ask(pairs, {mine}, failing, *rig.db, today);
            ADD_FAILURE();
        } catch (const AIError& error) {
            EXPECT_EQ(error.kind(), AIError::Kind::unreadable);
        }
    }
    // The earlier record is unchanged and no other has appeared: a failing call leaves no trace,
    // not even a new day.
    EXPECT_EQ(records(), (std::map<int64_t, LocalWordRecord>{{*fr.id, before}}));
}

TEST_F(Ask, TheReasonsFollowTheInterfaceLanguage) {
    ScriptedAI ai({reply(R"({"answers":[]})")});
    // The language is read while ask runs, so the scope has to enclose the whole call. The empty
    // list then shows that a valid reply without answers leaves both pairs unanswered and writes
    // no record.
    const Agent::Outcome outcome = Strings::scoped.withValue(
        UILanguage::fr, [&] { return Agent::ask(pairs, {mine}, ai, *rig.db, today); });
    EXPECT_EQ(outcome.unanswered, 2);
    EXPECT_EQ(ai.requests()[0].system, Agent::system(UILanguage::fr));
    EXPECT_TRUE(records().empty());
}

}  // namespace LocalWordsAgentTests
}  // namespace quorvel
