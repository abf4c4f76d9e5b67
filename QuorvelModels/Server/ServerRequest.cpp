/*
 * Decodes a request line into a ServerRequest and reads typed parameters from it. Decoding first
 * swaps long texts for short markers, parses the shortened line, puts the texts back, and then
 * checks id, method and params; whatever does not fit makes the whole line unreadable. An id the
 * parser turned into a double is read a second time from the line's own text, so that it stays
 * exact. The typed readers all go through find, which also reports each read to the innermost
 * ParamReads of the thread.
 */
#include "QuorvelModels/Server/ServerRequest.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Random.h"
#include "QuorvelCore/Base/ValidUTF8.h"

namespace quorvel {

namespace {

// -2^63 inclusive to 2^63 exclusive, as doubles (both are exact).
constexpr double lowest = -9223372036854775808.0;
constexpr double beyond = 9223372036854775808.0;

// The integer a JSON number's text names exactly ("12.0", "1.2e1", "-0"), or nothing when it has a
// fraction or lies outside the 64-bit range. Read from the text, not through a double, which would
// round 9007199254740993.0 to ...992 and -9223372036854775809 to -2^63.
std::optional<int64_t> exactInteger(std::string_view text) {
    // The value is held as a string of digits and a power of ten. "12.50e1" gives digits "1250"
    // and exponent 1 - 2 = -1; dropping the trailing zero leaves "125" and exponent 0, so 125.
    const bool negative = text.starts_with('-');
    if (negative)
        text.remove_prefix(1);
    const size_t exponentAt = text.find_first_of("eE");
    std::string_view mantissa = text.substr(0, exponentAt);
    int64_t exponent = 0;
    if (exponentAt != std::string_view::npos) {
        std::string_view written = text.substr(exponentAt + 1);
        // from_chars takes a leading minus but not a plus, which JSON allows in an exponent.
        if (written.starts_with('+'))
            written.remove_prefix(1);
        const auto [end, failure] =
            std::from_chars(written.data(), written.data() + written.size(), exponent);
        if (failure == std::errc::result_out_of_range)
            exponent = written.starts_with('-') ? std::numeric_limits<int32_t>::min()
                                                : std::numeric_limits<int32_t>::max();
        else if (failure != std::errc() || end != written.data() + written.size())
            return std::nullopt;
    }
    std::string digits;
    const size_t point = mantissa.find('.');
    digits.append(mantissa.substr(0, point));
    if (point != std::string_view::npos) {
        const std::string_view fraction = mantissa.substr(point + 1);
        digits.append(fraction);
        exponent -= static_cast<int64_t>(fraction.size());
    }
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    // With nothing but zeros find_first_not_of gives npos, and the min turns that into erasing the
    // whole string; the empty string then stands for zero, whatever the exponent.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    if (digits.empty())
        return 0;
    // No trailing zeros are left here, so a negative exponent means a real fraction: "12.5" is 125
    // with exponent -1. The limit of 19 digits refuses 1e19, which needs 20, before any zeros are
    // appended, and every 19-digit number fits a uint64_t.
    if (exponent < 0 || static_cast<int64_t>(digits.size()) + exponent > 19)
        return std::nullopt;
    digits.append(static_cast<size_t>(exponent), '0');
    uint64_t magnitude = 0;
    const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (failure != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    constexpr auto largest = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    // The negative side reaches one further than the positive. Its last value, 2^63, has no
    // positive int64_t to negate, so it is answered as min() directly.
    if (negative) {
        if (magnitude > largest + 1)
            return std::nullopt;
        return magnitude == largest + 1 ? std::numeric_limits<int64_t>::min()
                                        : -static_cast<int64_t>(magnitude);
    }
    if (magnitude > largest)
        return std::nullopt;
    return static_cast<int64_t>(magnitude);
}

// Notes the text of the top-level "id" member when it is a number the parser read as a double; the
// last "id" counts, as in the parsed tree.
class IDText {
  public:
    std::optional<std::string> text;

    bool null() { return value(); }
    bool boolean(bool) { return value(); }
    bool number_integer(JSON::number_integer_t) { return value(); }
    bool number_unsigned(JSON::number_unsigned_t) { return value(); }
    bool number_float(JSON::number_float_t, const JSON::string_t& written) { return value(&written); }
    bool string(JSON::string_t&) { return value(); }
    bool binary(JSON::binary_t&) { return value(); }
    bool start_object(size_t) { return open(); }
    bool start_array(size_t) { return open(); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(JSON::string_t& name) {
        // Depth 1 is inside the outermost object, so an "id" within params, at depth 2 or more, is
        // passed over.
        atID_ = depth_ == 1 && name == "id";
        return true;
    }
    template <typename Exception>
    bool parse_error(size_t, const std::string&, const Exception&) {
        return false;
    }

  private:
    bool value(const JSON::string_t* written = nullptr) {
        // A later "id" of another kind clears the text noted for an earlier one. The flag is
        // dropped after the first value, so the elements of an array given as id are not taken for
        // the id itself.
        if (atID_)
            text = written ? std::optional<std::string>(*written) : std::nullopt;
        atID_ = false;
        return true;
    }
    bool open() {
        // Counts the container as the value of its key before going deeper, while atID_ still
        // belongs to that key.
        value();
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }
    int depth_ = 0;
    bool atID_ = false;
};

// `line` has to be the text that `value` was parsed from, because a double's digits are looked up
// there again.
std::optional<int64_t> readID(const JSON& value, std::string_view line) {
    switch (value.type()) {
        case JSON::value_t::number_integer:
            return value.get<int64_t>();
        // The parser gives non-negative integers as unsigned, so ordinary ids come this way and
        // those above 2^63 - 1 are refused.
        case JSON::value_t::number_unsigned: {
            const auto id = value.get<uint64_t>();
            if (id > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                return std::nullopt;
            return static_cast<int64_t>(id);
        }
        case JSON::value_t::number_float: {
            // "12.0" and "1e3" name an integer; "12.5", "1e19" and 9007199254740993.0 as a double do not.
            IDText id;
            if (!JSON::sax_parse(line.begin(), line.end(), &id) || !id.text)
                return std::nullopt;
            return exactInteger(*id.text);
        }
        default:
            return std::nullopt;
    }
}

// A line may carry a whole file as one text, which the JSON parser would hold twice more while
// reading it (the token it builds and the token's raw bytes). Long texts are taken out of the line
// first, each decoded once and put back after the parse in place of a marker the parse reads as a
// short text; one with a \u escape, a control character or bytes that are no UTF-8 is left to the
// parser, which reads or refuses it as ever.
constexpr size_t longText = size_t{1} << 16;

struct TakenOut {
    std::string line;                // the line with a marker for each text taken out
    std::string marker;              // what each marker's text starts with, then its place
    std::vector<std::string> texts;  // in the order of their markers
};

bool jsonSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The text of a literal's content with only the short escapes, or nothing.
std::optional<std::string> simplyDecoded(std::string_view content) {
    // Checked here because a text taken out never passes through the parser, which would otherwise
    // refuse the bad bytes.
    if (!isValidUTF8(content))
        return std::nullopt;
    std::string text;
    text.reserve(content.size());
    // `start` is the first byte not yet copied. Runs without escapes are appended whole, and the
    // result is never longer than the content, so the one reservation is enough.
    size_t start = 0;
    for (size_t at = 0; at < content.size(); ++at) {
        const char c = content[at];
        // Compared as unsigned: where char is signed, the bytes of a multi-byte character are
        // negative and would count as control characters.
        if (static_cast<unsigned char>(c) < 0x20)
            return std::nullopt;
        if (c != '\\')
            continue;
        text.append(content.substr(start, at - start));
        if (++at == content.size())
            return std::nullopt;
        switch (content[at]) {
            case '"':
            case '\\':
            case '/':
                text.push_back(content[at]);
                break;
            case 'b':
                text.push_back('\b');
                break;
            case 'f':
                text.push_back('\f');
                break;
            case 'n':
                text.push_back('\n');
                break;
            case 'r':
                text.push_back('\r');
                break;
            case 't':
                text.push_back('\t');
                break;
            default:
                return std::nullopt;
        }
        start = at + 1;
    }
    text.append(content.substr(start));
    return text;
}

// The line with its long value texts taken out; none when it holds none.
std::optional<TakenOut> takenOut(std::string_view line) {
    std::optional<TakenOut> out;
    size_t copied = 0;
    // Each turn starts at an opening quote and ends past its closing one, so quotes within a text
    // are never mistaken for the start of another.
    for (size_t at = line.find('"'); at != std::string_view::npos;) {
        size_t close = at + 1;
        // A backslash takes the next character with it, so \" does not end the literal. The step
        // of 2 can pass the end of the line, hence the >= below; an unclosed literal stays in the
        // line for the parser to refuse.
        while (close < line.size() && line[close] != '"')
            close += line[close] == '\\' ? 2 : 1;
        if (close >= line.size())
            break;
        size_t after = close + 1;
        while (after < line.size() && jsonSpace(line[after]))
            ++after;
        // A literal followed by a colon is a member's name. Names stay in the line however long
        // they are, since putBack visits only values.
        const bool value = after >= line.size() || line[after] != ':';
        std::optional<std::string> text;
        if (value && close - at - 1 >= longText)
            text = simplyDecoded(line.substr(at + 1, close - at - 1));
        if (text) {
            if (!out) {
                out.emplace();
                // The NUL and the random id keep an ordinary text from being taken for a marker.
                out->marker = std::string(1, '\0') + Random::uuid() + ":";
            }
            out->line.append(line.substr(copied, at - copied));
            // A raw NUL is not allowed inside a JSON string, so it is written as an escape and the
            // parser turns it back into the marker's first character. The third text taken out
            // ends in ":2", its index in texts.
            out->line += "\"\\u0000" + out->marker.substr(1) + std::to_string(out->texts.size()) + "\"";
            out->texts.push_back(std::move(*text));
            copied = close + 1;
        }
        // Continuing after the closing quote also covers literals that were left in place;
        // `copied` moves only when one is replaced, so the skipped stretch is copied later.
        at = line.find('"', close + 1);
    }
    if (out)
        out->line.append(line.substr(copied));
    return out;
}

// Puts the texts taken out back in place of their markers.
void putBack(JSON& value, TakenOut& taken) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (!text.starts_with(taken.marker))
            return;
        size_t place = 0;
        const std::string_view digits = std::string_view(text).substr(taken.marker.size());
        const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), place);
        // `digits` looks into the string held by `value`, so the place has to be read completely
        // before this assignment replaces that string.
        if (failure == std::errc() && end == digits.data() + digits.size() && place < taken.texts.size())
            value = std::move(taken.texts[place]);
    } else if (value.is_structured()) {
        for (JSON& element : value)
            putBack(element, taken);
    }
}

// Takes the texts out of the parsed value, which is dropped afterwards.
std::optional<ServerValue> readValue(JSON& value) {
    if (value.is_null())
        return ServerValue{ServerValue::Null{}};
    if (value.is_boolean())
        return ServerValue{value.get<bool>()};
    // Integers become doubles as well, so a parameter beyond 2^53 may be rounded, unlike the
    // request's id.
    if (value.is_number())
        return ServerValue{value.get<double>()};
    if (value.is_array()) {
        std::vector<std::string> texts;
        texts.reserve(value.size());
        for (JSON& element : value) {
            if (!element.is_string())
                return std::nullopt;
            // Moving matters for long texts: the string put back after the parse becomes the
            // parameter without another copy.
            texts.push_back(std::move(element.get_ref<std::string&>()));
        }
        return ServerValue{std::move(texts)};
    }
    if (value.is_string())
        return ServerValue{std::move(value.get_ref<std::string&>())};
    return std::nullopt;
}

}  // namespace

std::optional<ServerRequest> ServerRequest::decode(std::string_view line) {
    // `taken` owns the shortened line, and `line` views it from here on, so it has to outlive the
    // last use of `line` in readID.
    std::optional<TakenOut> taken = takenOut(line);
    if (taken)
        line = taken->line;
    JSON json;
    try {
        json = parseJSON(line);
    } catch (const JSONError&) {
        return std::nullopt;
    }
    // Done before any member is looked at, so that method and params are read with their real
    // texts and not with markers.
    if (taken)
        putBack(json, *taken);
    if (!json.is_object())
        return std::nullopt;
    auto id = json.find("id");
    auto method = json.find("method");
    if (id == json.end() || method == json.end() || !method->is_string())
        return std::nullopt;
    ServerRequest request;
    std::optional<int64_t> number = readID(*id, line);
    if (!number)
        return std::nullopt;
    request.id = *number;
    request.method = method->get<std::string>();
    // Absent and null params both leave request.params empty, while {} gives an empty map; the
    // readers answer nothing in either case.
    auto params = json.find("params");
    if (params != json.end() && !params->is_null()) {
        if (!params->is_object())
            return std::nullopt;
        std::map<std::string, ServerValue> values;
        for (auto it = params->begin(); it != params->end(); ++it) {
            std::optional<ServerValue> value = readValue(it.value());
            if (!value)
                return std::nullopt;
            values.insert_or_assign(it.key(), std::move(*value));
        }
        request.params = std::move(values);
    }
    return request;
}

const ServerValue* ServerRequest::find(std::string_view name, ParamKind kind) const {
    // Noted before the lookup, so a parameter counts as read even when the request does not carry
    // it.
    ParamReads::note(*this, name, kind);
    if (!params)
        return nullptr;
    auto found = params->find(std::string(name));
    return found == params->end() ? nullptr : &found->second;
}

std::optional<std::string> ServerRequest::string(std::string_view name) const {
    const ServerValue* value = find(name, ParamKind::text);
    if (!value)
        return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&value->value))
        return *text;
    return std::nullopt;
}

// `kind` affects only the note: integer() is noted as an integer although it reads the same double
// as number().
std::optional<double> ServerRequest::numberAs(std::string_view name, ParamKind kind) const {
    const ServerValue* value = find(name, kind);
    if (!value)
        return std::nullopt;
    if (const auto* number = std::get_if<double>(&value->value))
        return *number;
    return std::nullopt;
}

std::optional<double> ServerRequest::number(std::string_view name) const {
    return numberAs(name, ParamKind::number);
}

std::optional<int64_t> ServerRequest::integer(std::string_view name) const {
    std::optional<double> value = numberAs(name, ParamKind::integer);
    // NaN has to go here, because it would pass both comparisons below and reach the cast.
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    // Truncating comes before the range check: -3.7 gives -3. The upper bound is exclusive because
    // 2^63 - 1 has no exact double, while 2^63 has.
    const double truncated = std::trunc(*value);
    if (truncated < lowest || truncated >= beyond)
        return std::nullopt;
    return static_cast<int64_t>(truncated);
}

// The parameters lowest and highest are inclusive, and lowest hides the file's constant of that
// name. A value outside them is refused, not clamped.
std::optional<int64_t> ServerRequest::integerIn(std::string_view name, int64_t lowest,
                                                int64_t highest) const {
    const std::optional<int64_t> value = integer(name);
    if (!value || *value < lowest || *value > highest)
        return std::nullopt;
    return value;
}

std::optional<bool> ServerRequest::flag(std::string_view name) const {
    const ServerValue* value = find(name, ParamKind::flag);
    if (!value)
        return std::nullopt;
    if (const auto* flag = std::get_if<bool>(&value->value))
        return *flag;
    return std::nullopt;
}

std::optional<std::vector<std::string>> ServerRequest::texts(std::string_view name) const {
    const ServerValue* value = find(name, ParamKind::texts);
    if (!value)
        return std::nullopt;
    if (const auto* texts = std::get_if<std::vector<std::string>>(&value->value))
        return *texts;
    return std::nullopt;
}

namespace {

// The innermost ParamReads of this thread, or null when none is alive; reads on other threads do
// not reach it.
thread_local ParamReads* paramReadsNoting = nullptr;

}  // namespace

ParamReads::ParamReads() : outer_(paramReadsNoting) {
    paramReadsNoting = this;
}

// Restores the one that was noting before. This needs the objects to end in reverse order of their
// making, on the thread that made them, as nested locals do.
ParamReads::~ParamReads() {
    paramReadsNoting = outer_;
}

// Keeps its own copies of method and name, so the notes outlive the request. A parameter read
// twice is noted twice.
void ParamReads::note(const ServerRequest& request, std::string_view name, ParamKind kind) {
    if (paramReadsNoting)
        paramReadsNoting->reads_.push_back({request.method, std::string(name), kind});
}

}  // namespace quorvel
