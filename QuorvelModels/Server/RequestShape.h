#pragma once
// What a request method takes and how it answers, as its row declares it (RequestTable.h): the
// request list the page's request map is held against is written from these (RequestList.h).
#include <string>
#include <utility>
#include <vector>

namespace quorvel {

// The kind of JSON value a parameter is read as (ServerRequest's readers).
enum class ParamKind { text, integer, number, flag, texts };

// One parameter a row reads. A required one fails the request when it is missing or of another kind;
// an optional one is read when it is there.
struct ParamField {
    std::string name;
    ParamKind kind = ParamKind::text;
    bool required = true;

    bool operator==(const ParamField&) const = default;

    static ParamField text(std::string name) { return {std::move(name), ParamKind::text, true}; }
    static ParamField integer(std::string name) { return {std::move(name), ParamKind::integer, true}; }
    static ParamField number(std::string name) { return {std::move(name), ParamKind::number, true}; }
    static ParamField flag(std::string name) { return {std::move(name), ParamKind::flag, true}; }
    static ParamField maybeText(std::string name) { return {std::move(name), ParamKind::text, false}; }
    static ParamField maybeInteger(std::string name) { return {std::move(name), ParamKind::integer, false}; }
    static ParamField maybeNumber(std::string name) { return {std::move(name), ParamKind::number, false}; }
    static ParamField maybeFlag(std::string name) { return {std::move(name), ParamKind::flag, false}; }
    static ParamField maybeTexts(std::string name) { return {std::move(name), ParamKind::texts, false}; }
};

// Whether a row answers {"done": true} (or a failure), or a value of its own.
enum class ReplyKind { done, value };

struct RequestShape {
    std::vector<ParamField> params;
    ReplyKind reply = ReplyKind::value;
    // What a value row answers (AnswerName.h), or "view <name>" for one of ViewRequests' views.
    std::string answer;
    // Of a record, its JSON as the server writes a default one (AnswerName.h); else empty.
    std::string sample;
};

// "text", "integer", "number", "flag" or "texts".
const char* paramKindName(ParamKind kind);

}  // namespace quorvel
