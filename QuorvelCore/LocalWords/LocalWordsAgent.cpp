/*
 * Has the AI service propose local words for pairs and merges its answers into the phrases'
 * records. ask() runs the whole path: request() builds the prompt, the schema and the data,
 * decode() reads the reply, proposal() filters each answer and answered() updates a record. The
 * pair's id is the only link between a question and its answer. Prompt, schema and decode() share
 * the same field names and have to change together. Records are saved after the whole reply has
 * been read, so an error before that leaves them as they were.
 */
#include "QuorvelCore/LocalWords/LocalWordsAgent.h"

#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "QuorvelCore/AI/AIAnswerJSON.h"
#include "QuorvelCore/AI/AIError.h"
#include "QuorvelCore/AI/ProposalAI.h"
#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Joined.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/LocalWordStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/LocalWords/LocalWords+Text.h"
#include "QuorvelCore/Strings/AI.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::LocalWordsAgent {

namespace {

JSON ofType(const char* type) {
    JSON node = JSON::object();
    node["type"] = type;
    return node;
}

// The integer of a JSON number, a fraction cut off; nothing for another value or a number no
// integer holds.
std::optional<int64_t> integerOf(const JSON& value) {
    // An unsigned number above the int64 maximum would change value in the conversion, so it
    // counts as no integer.
    if (value.is_number_integer())
        return value.is_number_unsigned() &&
                       value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                   ? std::nullopt
                   : std::optional(value.get<int64_t>());
    // An id written as 3.0 is read as 3. The bounds lie just inside the int64 range, about
    // 9.22e18, so the cast cannot overflow, and NaN and infinity are turned away first.
    if (value.is_number_float()) {
        const double number = std::trunc(value.get<double>());
        if (!std::isfinite(number) || number < -9.2e18 || number > 9.2e18)
            return std::nullopt;
        return static_cast<int64_t>(number);
    }
    return std::nullopt;
}

// The record of a phrase after its pair's proposal, from the one it had.
LocalWordRecord answered(LocalWordRecord record, const Proposal& proposal, Day today) {
    // The day is set for every answer, also for one without a usable word, which changes nothing
    // else in the record.
    record.askedOn = today;
    if (const auto* keep = std::get_if<Proposal::Keep>(&proposal.value)) {
        record.keep = true;
        record.reason = keep->reason;
    } else if (const auto* words = std::get_if<Proposal::Words>(&proposal.value)) {
        // The service's words come first, then the user's remaining ones. With "a" from the
        // service and "b" and "c" from the user, an answer of "d" and "b" gives d, b, c, where b
        // now counts as the service's. The listed words start without a store check.
        std::vector<LocalCandidate> list;
        std::set<std::string> proposed;
        for (const std::string& word : words->list) {
            list.push_back(LocalCandidate{word, LocalCandidate::Source::agent, std::nullopt});
            proposed.insert(LocalWords::key(word));
        }
        // The service's older words go; the user's own stay unless the service now gives them too.
        for (const LocalCandidate& candidate : record.words)
            if (candidate.source == LocalCandidate::Source::you && !proposed.contains(candidate.id()))
                list.push_back(candidate);
        record.words = std::move(list);
    }
    return record;
}

}  // namespace

// The parameter sets only the language of the reason; the words follow each pair's languages.
std::string system(UILanguage explanations) {
    const std::string language = explanations == UILanguage::fr ? "French" : "English";
    // The last paragraph announces what proposal() enforces. The length comes from the shared
    // constant, but the number of words per pair is written out, so a change of `perPair` concerns
    // this text too.
    const std::vector<std::string> lines = {
        "You work for Keldra, a tool that measures every day where an app ranks in App Store and Google Play "
        "searches. Some of the app's keywords were copied as written into countries where people search in "
        "another language: an English \"calorie counter\" tracked in Germany, where people type "
        "\"kalorienz\u00e4hler\". For each pair you are given (a keyword, the languages it was written in, a "
        "country with its store or stores, and the languages people search in there), give the words people "
        "in "
        "that country really type in that store's search for the same thing.",
        "",
        "Rules:",
        "- 1 to 3 words per pair, the most typed first, written exactly as people type them in the store's "
        "search box: lowercase, no punctuation, no quotes, no app name.",
        "- Write them in the country's language, the first of \"languages\"; in another of its \"languages\" "
        "only when people there search in it too. An English word only when people in that country commonly "
        "type it in English.",
        "- Keep the keyword's meaning for this app (see \"app\"): what people looking for such an app type, "
        "not "
        "a word for word translation.",
        "- Never give the keyword itself. When people there really type it as it is written (a brand, a word "
        "borrowed as is), answer \"keep\": true with no words, and a short reason.",
        "- \"reason\": one short sentence in " + language + ", only when you keep; empty otherwise.",
        "- Answer every pair once, by its \"id\".",
        "- Never invent a number: no search volume, no popularity, no rank. Keldra checks each word against "
        "the "
        "store's own suggestions once you answer.",
        "",
        "The code checks your answer: an empty word, one longer than " + std::to_string(longest) +
            " characters, one written in letters that country doesn't use, the keyword itself, and a word "
            "given "
            "twice are dropped.",
    };
    return joined(lines, "\n");
}

std::string schema() {
    JSON words = ofType("array");
    words["items"] = ofType("string");
    JSON item = ofType("object");
    item["properties"] = JSON::object();
    item["properties"]["id"] = ofType("integer");
    item["properties"]["keep"] = ofType("boolean");
    item["properties"]["reason"] = ofType("string");
    item["properties"]["words"] = std::move(words);
    // All four fields are required, also when they are empty, so a kept keyword still comes with
    // an empty word list.
    item["required"] = JSON::array({"id", "keep", "reason", "words"});
    item["additionalProperties"] = false;
    JSON answers = ofType("array");
    answers["items"] = std::move(item);
    JSON root = ofType("object");
    root["properties"] = JSON::object();
    root["properties"]["answers"] = std::move(answers);
    root["required"] = JSON::array({"answers"});
    root["additionalProperties"] = false;
    try {
        return writeJSON(root, JSONStyle::sortedKeys());
    } catch (const JSONError&) {
        // A schema that cannot be written becomes an empty string and does not fail the request
        // here.
        return {};
    }
}

AIRequest request(const std::vector<LocalWordPair>& pairs, const std::vector<TrackedApp>& apps,
                  UILanguage explanations) {
    JSON names = JSON::array();
    // Apps that share a name are listed once, in the order given.
    std::set<std::string> named;
    for (const TrackedApp& app : apps)
        if (named.insert(app.name).second)
            names.push_back(app.name);

    JSON groups = JSON::array();
    std::map<std::string, size_t> byKey;
    for (const LocalWordPair& pair : pairs) {
        JSON stores = JSON::array();
        for (Store store : pair.stores)
            stores.push_back(std::string(displayName(store)));
        JSON entry = JSON::object();
        entry["id"] = pair.id;
        entry["country"] = uppercased(pair.country);
        entry["languages"] = pair.languages;
        entry["stores"] = std::move(stores);

        // Pairs with the same spelling and source languages go under one keyword, which is then
        // sent once: "calorie counter" from en for two countries is one group with two pairs. The
        // spelling is compared exactly, without key(), since the group shows it to the service.
        auto [found, added] = byKey.try_emplace(pair.word + "|" + joined(pair.from, ","), groups.size());
        if (added) {
            JSON group = JSON::object();
            group["keyword"] = pair.word;
            group["writtenIn"] = pair.from;
            group["pairs"] = JSON::array();
            groups.push_back(std::move(group));
        }
        // The group is reached by index, because a reference kept from an earlier round could
        // dangle once `groups` grows.
        groups[found->second]["pairs"].push_back(std::move(entry));
    }
    JSON data = JSON::object();
    data["app"] = std::move(names);
    data["keywords"] = std::move(groups);

    AIRequest request;
    request.system = system(explanations);
    request.user = "The keywords to give their local words, by country (JSON):\n" +
                   writeJSON(data, JSONStyle::sortedKeys());
    request.schema = schema();
    request.maxTokens = maxTokens;
    return request;
}

std::vector<Answer> decode(std::string_view text) {
    const JSON json = aiAnswerObject(text);
    auto list = json.find("answers");
    if (list == json.end() || !list->is_array())
        throw AIError::unreadable(Strings::AI::listUnreadable("answers"));
    // One element that is no object rejects the whole answer before anything is taken from it.
    // Wrong types inside an object are milder: the field keeps its default.
    for (const JSON& element : *list)
        if (!element.is_object())
            throw AIError::unreadable(Strings::AI::listUnreadable("answers"));

    std::vector<Answer> answers;
    for (const JSON& element : *list) {
        auto id = element.find("id");
        const std::optional<int64_t> number = id == element.end() ? std::nullopt : integerOf(*id);
        // Without a usable id the answer cannot be matched to a pair, which ask() then counts as
        // unanswered unless another element names it.
        if (!number)
            continue;
        Answer answer;
        answer.id = *number;
        if (auto keep = element.find("keep"); keep != element.end() && keep->is_boolean())
            answer.keep = keep->get<bool>();
        if (auto reason = element.find("reason"); reason != element.end() && reason->is_string())
            answer.reason = reason->get<std::string>();
        if (auto words = element.find("words"); words != element.end() && words->is_array())
            for (const JSON& word : *words)
                if (word.is_string())
                    answer.words.push_back(word.get<std::string>());
        answers.push_back(std::move(answer));
    }
    return answers;
}

Proposal proposal(const Answer& answer, const LocalWordPair& pair) {
    // Keep wins over any words sent along with it.
    if (answer.keep)
        return Proposal::keep(trimmingWhitespace(answer.reason));
    std::vector<std::string> languages = pair.languages;
    // A text is foreign only when it is foreign to every language in the list, so adding English
    // lets a borrowed word in Latin letters through where people write in another script. The
    // pair's own list stays unchanged.
    languages.push_back("en");
    // Starting with the keyword's key lets one insert test drop both the keyword and repeats. For
    // "Photo Editor", the words "photo editor", "éditeur photo" and "editeur photo" leave just
    // "éditeur photo".
    std::set<std::string> seen = {LocalWords::key(pair.word)};
    std::vector<std::string> accepted;
    for (const std::string& word : answer.words) {
        std::string clean = LocalWords::typed(word);
        if (clean.empty() || Graphemes::count(clean) > longest || LocalWords::isForeign(clean, languages))
            continue;
        if (!seen.insert(LocalWords::key(clean)).second)
            continue;
        accepted.push_back(std::move(clean));
        // Accepted words are counted, not received ones, so a dropped word does not use up a
        // place.
        if (static_cast<int64_t>(accepted.size()) == perPair)
            break;
    }
    // An empty word list must not be passed on as Words, because answered() would then erase the
    // service's earlier candidates.
    return accepted.empty() ? Proposal::nothing() : Proposal::words(std::move(accepted));
}

Outcome ask(const std::vector<LocalWordPair>& pairs, const std::vector<TrackedApp>& apps, ProposalAI& ai,
            const QuorvelDatabase& db, Day today) {
    // Pairs beyond the limit are not sent, appear in none of the counts and keep their records; a
    // caller with more has to ask again.
    const std::vector<LocalWordPair> asked(
        pairs.begin(), pairs.begin() + std::min<ptrdiff_t>(static_cast<ptrdiff_t>(pairs.size()), maxPairs));
    if (asked.empty())
        return Outcome();

    const AIReply reply = ai.send(request(asked, apps, Strings::language()));
    std::map<int64_t, Answer> byID;
    // When an id is answered twice, the first answer stands. Ids that were not asked about are
    // stored here but never looked up.
    for (Answer& answer : decode(reply.text))
        byID.try_emplace(answer.id, std::move(answer));

    // Read after the reply, so that words the user added while the service was working are part of
    // the merge and are not overwritten by an older copy.
    const std::map<int64_t, LocalWordRecord> existing = LocalWordStore::localWordRecords(db);
    Outcome outcome;
    outcome.usage = reply.usage;
    outcome.quota = reply.quota;
    std::vector<LocalWordRecord> records;
    for (const LocalWordPair& pair : asked) {
        auto answer = byID.find(pair.id);
        // The records of an unanswered pair are not touched, so their asked day does not move
        // either.
        if (answer == byID.end()) {
            ++outcome.unanswered;
            continue;
        }
        const Proposal result = proposal(answer->second, pair);
        // The outcome counts pairs, however many phrases each one covers.
        if (std::holds_alternative<Proposal::Words>(result.value))
            ++outcome.proposed;
        else if (std::holds_alternative<Proposal::Keep>(result.value))
            ++outcome.kept;
        else
            ++outcome.nothing;
        // Every phrase of the pair gets the same proposal, but merged with its own record, since
        // the user's words can differ from phrase to phrase.
        for (int64_t phraseID : pair.phraseIDs) {
            LocalWordRecord record;
            record.phraseID = phraseID;
            if (auto found = existing.find(phraseID); found != existing.end())
                record = found->second;
            records.push_back(answered(std::move(record), result, today));
        }
    }
    LocalWordStore::saveLocalWordRecords(db, records);
    return outcome;
}

}  // namespace quorvel::LocalWordsAgent
