#pragma once
// One request line of the page: {"id": integer, "method": text, "params": {name: value}}, params left
// out when the call has none.
//
// A parameter value is one of five kinds (ServerValue); a request line is readable only when every
// parameter is one of them. The readers below answer nothing for a parameter that is missing, null
// or of another kind, so a handler needs no separate check for wrong kinds.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "QuorvelModels/Server/RequestShape.h"

namespace quorvel {

struct ServerValue {
    struct Null {
        bool operator==(const Null&) const = default;
    };
    // In the order a JSON value is tried against them.
    std::variant<std::string, double, bool, std::vector<std::string>, Null> value;

    bool operator==(const ServerValue&) const = default;
};

struct ServerRequest {
    int64_t id = 0;
    std::string method;
    std::optional<std::map<std::string, ServerValue>> params;

    // The request of a line, or nothing when the line is not one: not JSON, not an object, no integer
    // id (a number with a fraction, or outside the 64-bit range, is not one), no text method, params
    // neither absent, null nor an object, or a parameter of none of the five kinds. Other members are
    // passed over.
    static std::optional<ServerRequest> decode(std::string_view line);

    // The parameter's text when it is a JSON string.
    std::optional<std::string> string(std::string_view name) const;
    // A JSON number truncated toward zero; nothing when it is not finite or lies outside
    // [-2^63, 2^63).
    std::optional<int64_t> integer(std::string_view name) const;
    // integer(name) when it lies in [lowest, highest], else nothing: for a number that sizes work,
    // so that no request asks for more than the page can.
    std::optional<int64_t> integerIn(std::string_view name, int64_t lowest, int64_t highest) const;
    // A JSON number as it came.
    std::optional<double> number(std::string_view name) const;
    // JSON true or false.
    std::optional<bool> flag(std::string_view name) const;
    // A JSON array of strings (the empty one included).
    std::optional<std::vector<std::string>> texts(std::string_view name) const;

    bool operator==(const ServerRequest&) const = default;

  private:
    const ServerValue* find(std::string_view name, ParamKind kind) const;
    std::optional<double> numberAs(std::string_view name, ParamKind kind) const;
};

// While one is alive on a thread, the readers above note there every parameter they are asked for,
// so that a test can hold what a method reads against what its row declares (RequestShape). The
// innermost one alive takes the notes.
class ParamReads {
  public:
    struct Read {
        std::string method;
        std::string name;
        ParamKind kind;
    };

    ParamReads();
    ~ParamReads();
    ParamReads(const ParamReads&) = delete;
    ParamReads& operator=(const ParamReads&) = delete;

    const std::vector<Read>& reads() const { return reads_; }

  private:
    friend struct ServerRequest;
    static void note(const ServerRequest& request, std::string_view name, ParamKind kind);

    ParamReads* outer_;
    std::vector<Read> reads_;
};

}  // namespace quorvel
