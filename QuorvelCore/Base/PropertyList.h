#pragma once
// Reading property lists, in their XML form and their binary "bplist00" form, into a small value
// tree. Only store answers are read with it (the search hints), so it never writes.
//
// The bytes come from outside: every offset, count, size and nesting depth taken from them is checked
// against the buffer and against fixed limits before use, and a binary list whose objects refer to
// themselves is refused.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class PlistValue {
  public:
    enum class Kind { dictionary, array, string, integer, real, boolean, date, data };

    static PlistValue dictionary() { return PlistValue(Kind::dictionary); }
    static PlistValue array() { return PlistValue(Kind::array); }
    static PlistValue string(std::string text);
    static PlistValue integer(int64_t value);
    static PlistValue real(double value);
    static PlistValue boolean(bool value);
    // Seconds since 2001-01-01 00:00:00 UTC, the property lists' own epoch.
    static PlistValue date(double secondsSince2001);
    static PlistValue data(std::string bytes);

    Kind kind() const { return kind_; }

    // The text (UTF-8) of a string, else nothing.
    const std::string* text() const { return kind_ == Kind::string ? &bytes_ : nullptr; }
    // The bytes of a data value, else nothing.
    const std::string* bytes() const { return kind_ == Kind::data ? &bytes_ : nullptr; }
    std::optional<int64_t> integerValue() const;
    std::optional<double> realValue() const;
    std::optional<bool> booleanValue() const;
    std::optional<double> dateValue() const;

    // The elements of an array, or the values of a dictionary in the order they were read.
    const std::vector<PlistValue>& items() const { return items_; }
    // The keys of a dictionary, one per item; empty for every other kind.
    const std::vector<std::string>& keys() const { return keys_; }
    // The value of a dictionary's key (the last one when a key is written twice); null when the
    // value is no dictionary or lacks the key.
    const PlistValue* member(std::string_view key) const;

    // Appends to an array.
    void append(PlistValue value);
    // Appends to a dictionary.
    void insert(std::string key, PlistValue value);

    bool operator==(const PlistValue&) const = default;

  private:
    explicit PlistValue(Kind kind) : kind_(kind) {}
    // A value of `kind` whose one payload member holds `payload`.
    template <typename T>
    static PlistValue holding(Kind kind, T PlistValue::*member, T payload);
    // The payload member when the value is of `kind`, else nothing.
    template <typename T>
    std::optional<T> ifKind(Kind kind, const T& member) const;

    Kind kind_;
    std::string bytes_;  // string and data
    int64_t integer_ = 0;
    double real_ = 0;  // real and date
    bool boolean_ = false;
    std::vector<PlistValue> items_;
    std::vector<std::string> keys_;
};

namespace PropertyList {

// Deepest nesting of arrays and dictionaries read; deeper lists are refused.
inline constexpr int maxDepth = 128;

// The list's root value: binary when the bytes start with "bplist00", else XML (an optional
// declaration, doctype and comments, then one <plist> element or one bare value). A binary set is
// read as an array. Nothing when the bytes are no property list of either form, hold a null, UID or
// fill object, or break a limit.
std::optional<PlistValue> read(std::string_view bytes);

}  // namespace PropertyList

}  // namespace quorvel
