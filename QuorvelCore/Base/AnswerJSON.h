#pragma once
// Reading the JSON answers of outside services: one parse and the small lookups every reader makes.
//
// An answer is parsed once with simdjson into a read-only tree that holds its values side by side in
// one block: the children of an array or object sit next to each other, strings stay in the parser's
// buffer until a reader asks for one as std::string, and objects of many members get a sorted index so
// that a 50,000-key object is still looked up in log time. Readers only look keys up and walk arrays,
// so the tree offers only that. Every lookup takes a possibly null value and answers null or nothing
// when the shape is not the expected one, so a reader can walk a path without checking each step.
//
// A Value copied out of the tree (a sub-value returned by a reader) keeps the whole tree alive; values
// reached through pointers live as long as the value they were reached from.
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The tree lives in its own namespace so that argument-dependent lookup never pulls AnswerJSON's
// helpers into a reader's calls of its own text() or integer().
namespace quorvel::AnswerTree {

class Document;
class Builder;

class Value {
  public:
    enum class Kind : uint8_t { null, boolean, integer, unsignedInteger, real, string, array, object };

    Value() noexcept {}
    Value(const Value& other) noexcept;
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other) noexcept;
    Value& operator=(Value&& other) noexcept;
    ~Value() {
        if (owning_)
            release();
    }

    Kind kind() const { return kind_; }
    bool is_null() const { return kind_ == Kind::null; }
    bool is_boolean() const { return kind_ == Kind::boolean; }
    // Integers are the numbers written without fraction or exponent; "12.0" is a real.
    bool is_number() const { return kind_ >= Kind::integer && kind_ <= Kind::real; }
    bool is_number_integer() const { return kind_ == Kind::integer || kind_ == Kind::unsignedInteger; }
    // Only integers beyond int64_t are unsigned; every other integer is signed.
    bool is_number_unsigned() const { return kind_ == Kind::unsignedInteger; }
    bool is_number_float() const { return kind_ == Kind::real; }
    bool is_string() const { return kind_ == Kind::string; }
    bool is_array() const { return kind_ == Kind::array; }
    bool is_object() const { return kind_ == Kind::object; }

    // Elements of an array, distinct member names of an object; 0 for null and 1 for any other value.
    size_t size() const;
    bool empty() const { return size() == 0; }
    // Elements of an array, members of an object as written (a repeated name each time); 0 otherwise.
    size_t written() const { return isContainer() ? size_ : 0; }

    // The elements of an array, or the member values of an object in their written order (a repeated
    // name with each of its values); nothing for any other value.
    const Value* begin() const { return isContainer() ? payload_.children : nullptr; }
    const Value* end() const { return isContainer() ? payload_.children + size_ : nullptr; }
    // The element at a position of an array, which must be below size().
    const Value& operator[](size_t position) const { return payload_.children[position]; }
    const Value& front() const { return payload_.children[0]; }

    // An object's members in name order (byte order), a repeated name once with its last value, as a
    // map-based reading iterates them: for (const auto& [name, value] : object.items()). Nothing for
    // anything else.
    struct Member {
        const std::string& key;
        const Value& value;
    };
    std::vector<Member> items() const;

    // The name of the member at a position of an object, in written order: positions run up to written().
    std::string_view keyAt(size_t position) const;
    // The value of the member named `key` (the last one when the name repeats), else null; null for
    // anything that is not an object.
    const Value* find(std::string_view key) const;

    // The text of a string, else empty; the copy is made once, on first use, and kept with the tree.
    std::string_view view() const;
    const std::string& str() const;

    bool boolean() const { return kind_ == Kind::boolean && payload_.boolean; }
    // Any number as a double (integers converted), else 0.
    double real() const;
    // The number as a signed integer: integers exactly, reals truncated; else 0.
    int64_t signedInteger() const;
    // The number as an unsigned integer: integers exactly (wrapping a negative one), reals truncated.
    uint64_t unsignedInteger() const;

    // nlohmann-style access for code written against it: double, int64_t, uint64_t, bool, std::string.
    template <typename T>
    T get() const;

  private:
    friend class Document;
    friend class Builder;

    bool isContainer() const { return kind_ == Kind::array || kind_ == Kind::object; }
    size_t distinctMembers() const;
    void release() noexcept;

    Kind kind_ = Kind::null;
    bool owning_ = false;  // a copy outside the tree, holding a reference to it
    uint32_t size_ = 0;    // elements or members
    union Payload {
        bool boolean;
        int64_t integer;
        uint64_t unsignedInteger;
        double real;
        const char* text;       // a string's length in 4 bytes, then its text (simdjson's layout)
        const Value* children;  // arrays: the elements; objects: the values, then the keys
    } payload_{.unsignedInteger = 0};
    Document* document_ = nullptr;
    // A string's copy as std::string; an object's sorted member index (uint32_t positions).
    // Written once, through std::atomic_ref, when a reader first asks for a string.
    mutable const void* extra_ = nullptr;
};

template <>
double Value::get<double>() const;
template <>
int64_t Value::get<int64_t>() const;
template <>
uint64_t Value::get<uint64_t>() const;
template <>
bool Value::get<bool>() const;
template <>
std::string Value::get<std::string>() const;

}  // namespace quorvel::AnswerTree

namespace quorvel::AnswerTape {

// simdjson's tape (its documented tape.md layout), which a Tape reads in place: a word per value, its
// type in the top byte; numbers take a second word; a container's word holds the index past its end
// and a count of its children (saturated); a string's holds its place in the string buffer, where a
// 4-byte length precedes the bytes.
struct Words {
    const uint64_t* words = nullptr;
    const uint8_t* strings = nullptr;
    // simdjson reads "-0" as the real -0.0 where nlohmann reads the integer 0: a -0.0 on simdjson's
    // tape is looked up again in nlohmann's reading of the same text, laid out word for word alike.
    bool fromSimdjson = false;

    static constexpr uint64_t payloadMask = 0x00FFFFFFFFFFFFFF;
    static constexpr uint64_t negativeZero = 0x8000000000000000;

    char type(size_t at) const { return static_cast<char>(words[at] >> 56); }
    // The index of the value after the one at `at`.
    size_t after(size_t at) const {
        switch (type(at)) {
            case '[':
            case '{':
                return static_cast<uint32_t>(words[at]);
            case 'l':
            case 'u':
            case 'd':
                return at + 2;
            default:
                return at + 1;
        }
    }
    std::string_view textAt(size_t at) const {
        const uint8_t* place = strings + (words[at] & payloadMask);
        uint32_t length;
        std::memcpy(&length, place, sizeof length);
        return {reinterpret_cast<const char*>(place + sizeof length), length};
    }
    // A number's type and payload as nlohmann reads it.
    std::pair<char, uint64_t> number(size_t at) const {
        const char kind = type(at);
        const uint64_t payload = words[at + 1];
        if (kind == 'd' && payload == negativeZero && fromSimdjson) [[unlikely]]
            return asNlohmannReads(at);
        return {kind, payload};
    }
    std::pair<char, uint64_t> asNlohmannReads(size_t at) const;
};

class Tape;

// One value of a Tape, or no value at all: what a lookup answers for a missing member or a value of
// another shape, so that a reader can walk a path without checking each step. Small and copied
// freely; it lives as long as its Tape.
class Element {
  public:
    using Kind = AnswerTree::Value::Kind;

    Element() = default;

    bool exists() const { return words_ != nullptr; }
    // Null for no value too.
    Kind kind() const;
    bool is_null() const { return !exists() || words_->type(at_) == 'n'; }
    bool is_object() const { return exists() && words_->type(at_) == '{'; }
    bool is_array() const { return exists() && words_->type(at_) == '['; }
    bool is_string() const { return exists() && words_->type(at_) == '"'; }
    bool boolean() const { return exists() && words_->type(at_) == 't'; }

    // The value when it is an object, else none.
    Element object() const { return is_object() ? *this : Element(); }

    // The member named `key` (the last one when the name repeats), else none; none for anything that
    // is not an object.
    Element operator[](std::string_view key) const;

    // A member name known when the reader is compiled, so that matching it costs a few compares.
    template <size_t N>
    struct Key {
        char name[N];
        constexpr Key(const char (&text)[N]) {  // NOLINT: implicit, to be written as a literal
            for (size_t i = 0; i < N; ++i)
                name[i] = text[i];
        }
        constexpr std::string_view view() const { return {name, N - 1}; }
    };
    // The members named `keys`, each the last of its name, in one pass over an object's members:
    // auto [name, rating] = app.pick<"name", "userRating">();
    template <Key... keys>
    std::array<Element, sizeof...(keys)> pick() const;

    // The elements of an array or the members of an object as written; 0 for anything else.
    size_t count() const;

    struct Member;
    template <bool ofMembers>
    class Range;
    // The elements of an array in order, or the members of an object as written (a repeated name
    // each time); nothing for anything else.
    Range<false> elements() const;
    Range<true> members() const;

    // The text of a string, else nothing; a view into the tape's buffer.
    std::optional<std::string_view> text() const {
        if (!is_string())
            return std::nullopt;
        return words_->textAt(at_);
    }
    // A copy of the text of a string, else nothing.
    std::optional<std::string> textCopy() const {
        if (!is_string())
            return std::nullopt;
        return std::string(words_->textAt(at_));
    }
    // Any number as a double, else nothing.
    std::optional<double> number() const;
    // An integer number that fits int64_t, else nothing; "12.0" is not an integer.
    std::optional<int64_t> integer() const;
    // The decimal text of an integer number of either sign, else nothing.
    std::optional<std::string> integerText() const;
    // The texts when the value is an array whose every element is a string; else none at all.
    std::vector<std::string_view> texts() const;
    // Whether the value is an array whose every element is a string (an empty one too).
    bool allTexts() const;

  private:
    friend class Tape;
    Element(const Words* words, size_t at) : words_(words), at_(at) {}

    template <bool ofMembers>
    Range<ofMembers> range(char type) const;

    const Words* words_ = nullptr;
    size_t at_ = 0;
};

struct Element::Member {
    std::string_view key;
    Element value;
};

template <bool ofMembers>
class Element::Range {
  public:
    class iterator {
      public:
        auto operator*() const {
            if constexpr (ofMembers)
                return Member{words_->textAt(at_), Element(words_, at_ + 1)};
            else
                return Element(words_, at_);
        }
        iterator& operator++() {
            at_ = words_->after(ofMembers ? at_ + 1 : at_);
            return *this;
        }
        bool operator!=(const iterator& other) const { return at_ != other.at_; }

      private:
        friend class Range;
        iterator(const Words* words, size_t at) : words_(words), at_(at) {}
        const Words* words_;
        size_t at_;
    };
    iterator begin() const { return iterator(words_, begin_); }
    iterator end() const { return iterator(words_, end_); }
    bool empty() const { return begin_ == end_; }

  private:
    friend class Element;
    Range(const Words* words, size_t begin, size_t end) : words_(words), begin_(begin), end_(end) {}
    const Words* words_;
    size_t begin_, end_;
};

template <bool ofMembers>
inline Element::Range<ofMembers> Element::range(char type) const {
    if (!exists() || words_->type(at_) != type)
        return Range<ofMembers>(nullptr, 0, 0);
    // The closing word sits just before the index the opening one holds.
    return Range<ofMembers>(words_, at_ + 1, static_cast<uint32_t>(words_->words[at_]) - 1);
}

inline Element::Range<false> Element::elements() const {
    return range<false>('[');
}

inline Element::Range<true> Element::members() const {
    return range<true>('{');
}

inline Element Element::operator[](std::string_view key) const {
    Element found;
    for (const Member& member : members()) {
        if (member.key == key)
            found = member.value;
    }
    return found;
}

namespace pickDetail {

static_assert(std::endian::native == std::endian::little, "names are compared as little-endian words");

// A name as the words a compare loads from it: 4 or 8 bytes at its start, at its end, and for names
// of 17 to 24 bytes at byte 8; a name under 4 bytes is its bytes in one word. Loads never pass the
// name's end, so any name of a known length is compared in at most three word compares.
struct NameWords {
    uint64_t head = 0, middle = 0, tail = 0;
    bool operator==(const NameWords&) const = default;
};
inline constexpr size_t longestWordName = 24;

constexpr uint64_t littleEndian(std::string_view bytes) {
    uint64_t word = 0;
    for (size_t i = bytes.size(); i-- > 0;)
        word = (word << 8) | static_cast<unsigned char>(bytes[i]);
    return word;
}

constexpr NameWords wordsOf(std::string_view name) {
    const size_t size = name.size();
    if (size < 4)
        return {littleEndian(name), 0, 0};
    const size_t word = size < 8 ? 4 : 8;
    return {littleEndian(name.substr(0, word)), size > 16 ? littleEndian(name.substr(8, 8)) : 0,
            littleEndian(name.substr(size - word, word))};
}

// The same words loaded from a name of at most longestWordName bytes at run time.
inline NameWords loadWords(const char* bytes, size_t size) {
    NameWords words;
    if (size >= 8) {
        std::memcpy(&words.head, bytes, 8);
        std::memcpy(&words.tail, bytes + size - 8, 8);
        if (size > 16)
            std::memcpy(&words.middle, bytes + 8, 8);
    } else if (size >= 4) {
        uint32_t head, tail;
        std::memcpy(&head, bytes, 4);
        std::memcpy(&tail, bytes + size - 4, 4);
        words.head = head;
        words.tail = tail;
    } else {
        for (size_t i = size; i-- > 0;)
            words.head = (words.head << 8) | static_cast<unsigned char>(bytes[i]);
    }
    return words;
}

// For the names a pick looks for: by length, the first of them of that length, and after each the
// next of the same length (`count` where there is none), so that a member is compared only with the
// names of its own length.
template <size_t count>
struct ByLength {
    std::array<uint8_t, longestWordName + 1> first{};
    std::array<uint8_t, count> next{};
    std::array<NameWords, count> words{};
    bool anyLonger = false;  // a name a word compare does not cover

    constexpr explicit ByLength(const std::array<std::string_view, count>& names) {
        first.fill(count);
        next.fill(count);
        for (size_t i = count; i-- > 0;) {
            const size_t size = names[i].size();
            words[i] = wordsOf(names[i]);
            if (size > longestWordName) {
                anyLonger = true;
                continue;
            }
            next[i] = first[size];
            first[size] = static_cast<uint8_t>(i);
        }
    }
};

}  // namespace pickDetail

template <Element::Key... keys>
std::array<Element, sizeof...(keys)> Element::pick() const {
    constexpr size_t count = sizeof...(keys);
    static_assert(count < 255, "a pick takes fewer than 255 names");
    static constexpr std::array<std::string_view, count> names{keys.view()...};
    static constexpr pickDetail::ByLength<count> table(names);
    std::array<Element, count> found;
    for (const Member& member : members()) {
        const size_t size = member.key.size();
        if (size > pickDetail::longestWordName) {
            if constexpr (table.anyLonger) {
                for (size_t i = 0; i < count; ++i) {
                    if (member.key == names[i])
                        found[i] = member.value;
                }
            }
            continue;
        }
        // Most members of a long object are passed over on their name's length alone.
        size_t i = table.first[size];
        if (i == count)
            continue;
        const pickDetail::NameWords words = pickDetail::loadWords(member.key.data(), size);
        for (; i < count; i = table.next[i]) {
            if (words == table.words[i])
                found[i] = member.value;
        }
    }
    return found;
}

// An answer parsed into simdjson's tape and read in place, for the readers that walk an answer once
// and keep little of it: no tree is built, and texts are views into the tape's buffer. It accepts and
// reads exactly what AnswerJSON::parse does (nlohmann reads the texts simdjson refuses). Only one
// thread reads a Tape, and the parsed text must outlive it.
class Tape {
  public:
    // The whole text, or nothing when it is not JSON (the rules of AnswerJSON::parse).
    static std::optional<Tape> parse(std::string_view text);

    Element root() const { return Element(words_, 1); }

    Tape(Tape&&) noexcept = default;
    Tape& operator=(Tape&&) noexcept = default;
    ~Tape();

  private:
    struct Recycle {
        void operator()(AnswerTree::Document* document) const;
    };
    explicit Tape(AnswerTree::Document* document);

    std::unique_ptr<AnswerTree::Document, Recycle> document_;
    const Words* words_ = nullptr;
};

}  // namespace quorvel::AnswerTape

namespace quorvel::AnswerJSON {

using Value = AnswerTree::Value;
using Tape = AnswerTape::Tape;
using Element = AnswerTape::Element;

// The tape's value as nlohmann's map-based one, for comparing it with the tree in tests and fuzzing.
nlohmann::json toNlohmann(const Element& element);

// The whole text as one value (a bare top-level value too), or nothing when it is not JSON: syntax
// errors, bad UTF-8, trailing bytes, and numbers beyond a double ("1e999"). Nothing of the text is
// kept on failure, so an answer holding a secret can never leak through an error message.
std::optional<Value> parse(std::string_view text);

// The same, and nothing too when arrays and objects nest more than `maxDepth` deep.
std::optional<Value> parse(std::string_view text, size_t maxDepth);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF): isValidUTF8's answer, checked at the speed of the parser.
bool isUTF8(std::string_view bytes);

// The same tree built by nlohmann's parser instead of simdjson: the reference the faster parse is
// compared against in the fuzz harnesses and benchmarks.
std::optional<Value> parseWithNlohmann(std::string_view text, size_t maxDepth = SIZE_MAX);

// The same value as nlohmann's map-based one, for comparing the two parses in tests and fuzzing.
nlohmann::json toNlohmann(const Value& value);

// The member of an object, else null.
const Value* member(const Value* value, std::string_view key);

// The value when it is an object, else null.
const Value* object(const Value* value);

// The text of a string value, else null.
const std::string* text(const Value* value);

// A copy of the text of a string value, else nothing.
std::optional<std::string> optionalText(const Value* value);

// Any number as a double, else nothing.
std::optional<double> number(const Value* value);

// An integer number that fits int64_t, else nothing; "12.0" is not an integer.
std::optional<int64_t> integer(const Value* value);

// An integer that fits int64_t, or a real with an integral value inside int64_t's range ("12.0" reads
// as 12, "12.5" and "1e19" do not): the one rule of the Play pages' numbers, which the store writes
// either way. The answers of the other services keep integer()'s stricter rule.
std::optional<int64_t> wholeNumber(const Value* value);

// The decimal text of an integer number of either sign ("-5", "18446744073709551615"), else nothing.
std::optional<std::string> integerText(const Value* value);

// The elements when the value is an array whose every element is an object; else none at all.
std::vector<const Value*> objects(const Value* value);

// The texts when the value is an array whose every element is a string; else none at all.
std::vector<std::string> texts(const Value* value);

// The members of an object in name order (byte order), a repeated name once with its last value;
// none for anything else.
std::vector<std::pair<std::string_view, const Value*>> sortedMembers(const Value* value);

// --- Records carried in answers: the decodings of DecodingHelpers.h, throwing DecodingError of the
// same kinds with the same texts, so that a record reads alike from either tree.

// The text of a string; typeMismatch for another type, valueNotFound for null.
std::string decodeString(const Value& value);
// The member `key` (null as it is); typeMismatch when `object` is no object, keyNotFound when missing.
const Value& requiredMember(const Value& object, const char* key);
// The member `key`, or null when it is missing or null; typeMismatch when `object` is no object.
const Value* optionalMember(const Value& object, const char* key);
// An integer, or a number with a fraction whose value is whole; dataCorrupted when it does not fit
// in 64 bits or is not whole.
int64_t decodeInt64(const Value& value);
bool decodeBool(const Value& value);
// The name of a value's type as those errors write it ("a string", "a number", "null", ...).
const char* typeName(const Value& value);

}  // namespace quorvel::AnswerJSON
