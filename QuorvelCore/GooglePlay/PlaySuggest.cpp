/*
 * Builds the suggestion request and reads its answer in two independent functions that share the
 * procedure name and no mutable state. Going out, the arguments become JSON text, that text
 * becomes one string inside a JSON envelope, and the envelope is percent-encoded into the form
 * body. Coming back, the text is split into lines, those that open like a nested array are parsed,
 * and the first envelope that suggestions() can read supplies the result.
 */
#include "QuorvelCore/GooglePlay/PlaySuggest.h"

#include <optional>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/JSONPath.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/GooglePlay/PlayPage.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"

namespace quorvel::PlaySuggest {

namespace {

// Names the procedure in the query and in the envelope, and recognises its answer. The error text
// in parse spells the name out separately and has to follow a change here.
constexpr std::string_view procedure = "IJ4APc";

// Compact JSON without "/" escaped; wrapped puts the value in a one-element array first.
std::string jsonString(const JSON& value, bool wrapped) {
    return writeJSON(wrapped ? JSON::array({value}) : value, JSONStyle::compact());
}

// The length of the line break that starts at `at`, or 0: LF, VT, FF, CR, CR LF, U+0085, U+2028, U+2029.
size_t lineBreak(std::string_view text, size_t at) {
    const char c = text[at];
    if (c == '\r')
        return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
    if (c == '\n' || c == '\v' || c == '\f')
        return 1;
    std::string_view rest = text.substr(at);
    if (rest.starts_with("\xC2\x85"))
        return 2;
    if (rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9"))
        return 3;
    return 0;
}

// The views point into `text`, which has to outlive them. For "a", CR LF, LF, "b": "a" is pushed
// at the CR, the two-byte break moves start to 3, the LF there finds at equal to start and pushes
// nothing, and "b" is pushed after the loop.
std::vector<std::string_view> nonEmptyLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t at = 0; at < text.size();) {
        size_t breakLength = lineBreak(text, at);
        if (breakLength == 0) {
            ++at;
            continue;
        }
        if (at > start)
            lines.push_back(text.substr(start, at - start));
        at += breakLength;
        start = at;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

bool isText(const AnswerJSON::Value* value, std::string_view text) {
    const std::string* found = AnswerJSON::text(value);
    return found != nullptr && *found == text;
}

// The suggestions an envelope of the procedure carries, or nothing when it is another procedure's
// or its payload cannot be read.
std::optional<std::vector<std::string>> suggestions(const AnswerJSON::Value& element) {
    if (!element.is_array() || element.size() < 3)
        return std::nullopt;
    if (!isText(JSONPath::at(element, 0), "wrb.fr") || !isText(JSONPath::at(element, 1), procedure))
        return std::nullopt;
    // The payload is JSON text held in a string of the outer JSON, hence the second parse.
    const std::string* payloadText = AnswerJSON::text(JSONPath::at(element, 2));
    if (payloadText == nullptr)
        return std::nullopt;
    std::optional<AnswerJSON::Value> payload = AnswerJSON::parse(*payloadText);
    if (!payload)
        return std::nullopt;
    const AnswerJSON::Value* list = JSONPath::at(*payload, 0, 0);
    if (list == nullptr || !list->is_array())
        return std::nullopt;
    // A list without usable entries still gives an engaged, empty vector, which parse returns as
    // an answer instead of reading on.
    std::vector<std::string> terms;
    for (const AnswerJSON::Value& entry : *list) {
        if (const std::string* term = AnswerJSON::text(JSONPath::at(entry, 0)))
            terms.push_back(*term);
    }
    return terms;
}

}  // namespace

HTTPRequest request(std::string_view prefix, std::string_view language, std::string_view country) {
    // For the prefix "cat" the wrapped text is [[null,["cat"],[10],[2],4]]. It enters the envelope
    // as a string, so its quotes are escaped a second time when the envelope is written.
    const JSON arguments =
        JSON::array({nullptr, JSON::array({std::string(prefix)}), JSON::array({10}), JSON::array({2}), 4});
    const JSON envelope = JSON::array(
        {JSON::array({JSON::array({procedure, jsonString(arguments, true), nullptr, "generic"})})});

    HTTPRequest request;
    request.method = "POST";
    request.url = "https://" + std::string(StoreHosts::googlePlayWeb) + "/_/PlayStoreUi/data/batchexecute?" +
                  WebAddress::query({{"rpcids", std::string(procedure)},
                                     {"hl", lowercased(language)},
                                     {"gl", uppercased(country)},
                                     {"rt", "c"}});
    request.headers = {{"User-Agent", std::string(StoreConstants::chromeUA)},
                       {"Content-Type", "application/x-www-form-urlencoded;charset=UTF-8"}};
    request.body = "f.req=" + WebAddress::percentEncoded(jsonString(envelope, false));
    return request;
}

std::vector<std::string> parse(std::string_view body) {
    // Kept in a named local because the lines below are views into it.
    const std::string text = PlayPage::text(body);
    for (std::string_view line : nonEmptyLines(text)) {
        // Spares the parser lines that cannot be a list of envelopes, such as a bare number.
        if (!line.starts_with("[["))
            continue;
        std::optional<AnswerJSON::Value> value = AnswerJSON::parse(line);
        if (!value || !value->is_array())
            continue;
        for (const AnswerJSON::Value& element : *value) {
            if (auto terms = suggestions(element))
                return std::move(*terms);
        }
    }
    throw ParseError::missing("wrb.fr IJ4APc");
}

}  // namespace quorvel::PlaySuggest
