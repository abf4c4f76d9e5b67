#pragma once
// JSON text written as it goes, without a value tree, and the text rules that the tree's writer
// (writeJSON in JSON.h) shares with it: how a string is escaped and how a number is written.
//
// A big view writes itself through JSONStream straight into the line it is sent in; JSONTree takes
// the same calls and builds the value tree instead, so that one function serves both: a type gives
// a write(JSONStream&, const T&) and a to_json over one template of its fields. Compact text only:
// members come in the order they are written.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quorvel {

struct JSONStyle {
    enum class Keys { declared, sorted };
    Keys keys = Keys::declared;
    bool escapeSlashes = false;    // write "/" as "\/"
    bool pretty = false;           // two-space indent, " : " between key and value
    bool refuseNonFinite = false;  // throw JSONError for NaN and infinities instead of writing null

    static JSONStyle compact() { return {}; }
    static JSONStyle sortedKeys() { return {Keys::sorted, false, false}; }
};

namespace JSONText {

// A string between quotes with the library's escapes; text that is not valid UTF-8 gets U+FFFD in
// place of its bad bytes.
void appendString(std::string& out, std::string_view text, const JSONStyle& style);
void appendInteger(std::string& out, int64_t value);
void appendInteger(std::string& out, uint64_t value);
// The shortest round-trip form ("2.5", "1e+20", "-0.0"); null for what is not finite, or JSONError
// when the style refuses it.
void appendReal(std::string& out, double value, const JSONStyle& style);

}  // namespace JSONText

// What JSONStream and JSONTree both offer over their own key and value calls.
template <typename Writer>
class JSONWriting {
  public:
    // key and value; optional leaves the key out when the value is absent.
    template <typename T>
    Writer& field(std::string_view name, const T& v) {
        Writer& self = static_cast<Writer&>(*this);
        self.key(name);
        self.value(v);
        return self;
    }
    template <typename T>
    Writer& optional(std::string_view name, const std::optional<T>& v) {
        if (v)
            field(name, *v);
        return static_cast<Writer&>(*this);
    }
};

class JSONStream : public JSONWriting<JSONStream> {
  public:
    // `style` gives the slash and non-finite choices; its key order and indent do not apply.
    explicit JSONStream(JSONStyle style = {}) : style_(style) {}

    // `members` and `elements` are only hints, for JSONTree's storage.
    void beginObject(size_t members = 0);
    void endObject();
    void beginArray(size_t elements = 0);
    void endArray();
    void key(std::string_view name);

    void value(std::string_view text);
    void value(const std::string& text) { value(std::string_view(text)); }
    void value(const char* text) { value(std::string_view(text)); }
    void value(int64_t number);
    void value(int number) { value(static_cast<int64_t>(number)); }
    void value(uint32_t number) { value(static_cast<uint64_t>(number)); }
    void value(uint64_t number);
    void value(double number);
    void value(bool flag);
    void value(std::nullptr_t);
    // Any other value writes itself through a write(JSONStream&, const T&) of its own namespace.
    template <typename T>
    void value(const T& v) {
        write(*this, v);
    }

    // Makes room for `size` bytes of text in all.
    void reserve(size_t size) { out_.reserve(size); }
    const std::string& text() const { return out_; }
    std::string take() { return std::move(out_); }

  private:
    void separate() {
        if (comma_)
            out_ += ',';
    }

    std::string out_;
    JSONStyle style_;
    bool comma_ = false;  // a value was written at this level: the next one needs a comma
};

}  // namespace quorvel
