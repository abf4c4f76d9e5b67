/*
 * Reads a property list from bytes, in its XML or its binary form, into one tree of PlistValue.
 * PropertyList::read picks the reader by the first bytes; the reader then descends from the root,
 * building each container from the values inside it. Either reader gives up through refuse(),
 * whose exception unwinds the whole descent to read(), so a caller gets a complete tree or
 * nothing. A reader serves one document() call, since its position or its budgets carry over from
 * step to step. Strings are copied into the tree, which therefore does not need the input
 * afterwards.
 */
#include "QuorvelCore/Base/PropertyList.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "QuorvelCore/Base/Base64.h"
#include "QuorvelCore/Base/CivilDays.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/ValidUTF8.h"

namespace quorvel {

// The pointer to member says which field takes the payload, and the caller must pair it with the
// right kind. Strings and data share bytes_, reals and dates share real_, so the kind alone tells
// them apart.
template <typename T>
PlistValue PlistValue::holding(Kind kind, T PlistValue::*member, T payload) {
    PlistValue value(kind);
    value.*member = std::move(payload);
    return value;
}

// Goes by the kind and not by the field, because fields are shared: realValue() on a date gives
// nothing, although real_ is filled.
template <typename T>
std::optional<T> PlistValue::ifKind(Kind kind, const T& member) const {
    if (kind_ != kind)
        return std::nullopt;
    return member;
}

PlistValue PlistValue::string(std::string text) {
    return holding(Kind::string, &PlistValue::bytes_, std::move(text));
}

PlistValue PlistValue::integer(int64_t number) {
    return holding(Kind::integer, &PlistValue::integer_, number);
}

PlistValue PlistValue::real(double number) {
    return holding(Kind::real, &PlistValue::real_, number);
}

PlistValue PlistValue::boolean(bool flag) {
    return holding(Kind::boolean, &PlistValue::boolean_, flag);
}

// Seconds count from the start of 2001 in UTC and are negative before it. The binary reader passes
// the stored number through, while dateText works it out from the calendar.
PlistValue PlistValue::date(double secondsSince2001) {
    return holding(Kind::date, &PlistValue::real_, secondsSince2001);
}

PlistValue PlistValue::data(std::string bytes) {
    return holding(Kind::data, &PlistValue::bytes_, std::move(bytes));
}

std::optional<int64_t> PlistValue::integerValue() const {
    return ifKind(Kind::integer, integer_);
}

std::optional<double> PlistValue::realValue() const {
    return ifKind(Kind::real, real_);
}

std::optional<bool> PlistValue::booleanValue() const {
    return ifKind(Kind::boolean, boolean_);
}

std::optional<double> PlistValue::dateValue() const {
    return ifKind(Kind::date, real_);
}

// Searches from the back, so a key inserted twice gives its last value. The pointer leads into
// items_ and holds until the dictionary is changed or destroyed.
const PlistValue* PlistValue::member(std::string_view key) const {
    if (kind_ != Kind::dictionary)
        return nullptr;
    for (size_t i = keys_.size(); i-- > 0;) {
        if (keys_[i] == key)
            return &items_[i];
    }
    return nullptr;
}

// Does not look at the kind. It is meant for arrays: on a dictionary it would lengthen items_
// without keys_ and break their pairing by index.
void PlistValue::append(PlistValue value) {
    items_.push_back(std::move(value));
}

// Keeps the entry order and any repeated key. Both vectors must grow together, because keys_[i]
// belongs to items_[i].
void PlistValue::insert(std::string key, PlistValue value) {
    keys_.push_back(std::move(key));
    items_.push_back(std::move(value));
}

namespace {

// Thrown inside the readers and caught by read(): the bytes are no property list we accept.
struct NotAPlist {};

// Being noreturn, it may end a function that has a result to give, without a dummy return after
// it.
[[noreturn]] void refuse() {
    throw NotAPlist{};
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// All of `text` as one number (integers in the given base), else refused.
template <typename Number, typename... Base>
Number wholeNumber(std::string_view text, Base... base) {
    Number number{};
    // from_chars skips no white space and takes no "+", nor a "-" for an unsigned type, so callers
    // strip those first. A number out of range sets the error, and "12x" is refused because the
    // end is not reached.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base...);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        refuse();
    return number;
}

// ---------------------------------------------------------------------------------------------
// XML form

class XMLReader {
  public:
    explicit XMLReader(std::string_view text) : text_(text) {}

    PlistValue document() {
        // A UTF-8 byte order mark takes three bytes and would otherwise be refused as text before
        // the root.
        if (text_.starts_with("\xEF\xBB\xBF"))
            pos_ = 3;
        // An XML declaration passes here as a processing instruction. This is the one call that
        // lets a doctype through.
        skipMisc(true);
        Tag tag = startTag();
        PlistValue root = PlistValue::boolean(false);
        if (tag.name == "plist") {
            // A self-closed plist element has no value inside, and a document must give one.
            if (tag.selfClosing)
                refuse();
            skipMisc(false);
            root = value(startTag(), 0);
            skipMisc(false);
            endTag("plist");
        } else {
            // A bare value without the plist element around it is accepted as the root.
            root = value(tag, 0);
        }
        skipMisc(false);
        // Nothing but white space, comments and processing instructions may follow the root, so a
        // second value is refused.
        if (pos_ != text_.size())
            refuse();
        return root;
    }

  private:
    struct Tag {
        // A view into text_, so it stays usable while pos_ moves on, and content() and value() can
        // match the end tag against it later.
        std::string_view name;
        bool selfClosing = false;
    };

    // substr throws when pos_ is past the end, so each step must keep pos_ within text_.size().
    // Exactly at the end the rest is empty and the answer is false.
    bool at(std::string_view what) const { return text_.substr(pos_).starts_with(what); }

    void skipPast(std::string_view end) {
        size_t found = text_.find(end, pos_);
        if (found == std::string_view::npos)
            refuse();
        pos_ = found + end.size();
    }

    void skipSpace() {
        while (pos_ < text_.size() && isSpace(text_[pos_]))
            ++pos_;
    }

    // White space, comments and processing instructions; before the root also the doctype.
    void skipMisc(bool prolog) {
        for (;;) {
            skipSpace();
            if (at("<!--")) {
                // Steps over the opening first, or the dashes of "<!-->" would count as the
                // closing ones too.
                pos_ += 4;
                skipPast("-->");
            } else if (at("<?")) {
                skipPast("?>");
            } else if (prolog && at("<!DOCTYPE")) {
                skipDoctype();
            } else {
                return;
            }
        }
    }

    // Up to the ">" that closes the doctype, past quoted texts and an internal subset in brackets.
    void skipDoctype() {
        // In <!DOCTYPE plist [<!ENTITY a "]>">]> the quoted "]>" is passed over, the next ">"
        // falls inside the brackets, and the last one ends the doctype. Declarations are skipped
        // unread, so entity() knows no names from them.
        int brackets = 0;
        char quote = 0;
        for (; pos_ < text_.size(); ++pos_) {
            char c = text_[pos_];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                // A stray "]" takes the count below zero, which is why the test for the end is "<=
                // 0".
                --brackets;
            } else if (c == '>' && brackets <= 0) {
                ++pos_;
                return;
            }
        }
        refuse();
    }

    static bool isNameChar(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.' || c == ':';
    }

    std::string_view name() {
        size_t start = pos_;
        while (pos_ < text_.size() && isNameChar(text_[pos_]))
            ++pos_;
        if (pos_ == start)
            refuse();
        return text_.substr(start, pos_ - start);
    }

    // "<name attributes>" or "<name attributes/>"; attribute values are skipped, never read.
    Tag startTag() {
        // An end tag here means that a value or key was expected and is absent, as in a dict whose
        // last key has no value.
        if (!at("<") || at("</") || at("<!") || at("<?"))
            refuse();
        ++pos_;
        Tag tag{name()};
        char quote = 0;
        // Quotes are tracked so that a ">" inside an attribute value does not end the tag.
        for (; pos_ < text_.size(); ++pos_) {
            char c = text_[pos_];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                // The slash must stand right before the ">". In <key a="x/"> the character before
                // it is the quote, so the element stays open. There is always a character before,
                // as "<" and a name were read.
                tag.selfClosing = text_[pos_ - 1] == '/';
                ++pos_;
                return tag;
            } else if (c == '<') {
                refuse();
            }
        }
        refuse();
    }

    void endTag(std::string_view expected) {
        if (!at("</"))
            refuse();
        pos_ += 2;
        // The whole name is read before comparing, so "</dictionary>" does not close a "dict".
        if (name() != expected)
            refuse();
        skipSpace();
        if (!at(">"))
            refuse();
        ++pos_;
    }

    void entity(std::string& out) {
        // The longest entity read is "&#x10FFFF;"; looking further would make a page of "&" slow.
        size_t semicolon = text_.substr(pos_, 12).find(';');
        if (semicolon == std::string_view::npos)
            refuse();
        // The search ran on a window that starts at the "&". For "&lt;" at 100 it finds 3, which
        // becomes 103; the body is the two characters from 101, and reading goes on at 104.
        semicolon += pos_;
        std::string_view body = text_.substr(pos_ + 1, semicolon - pos_ - 1);
        pos_ = semicolon + 1;
        if (body == "lt") {
            out += '<';
        } else if (body == "gt") {
            out += '>';
        } else if (body == "amp") {
            out += '&';
        } else if (body == "quot") {
            out += '"';
        } else if (body == "apos") {
            out += '\'';
        } else if (body.starts_with('#')) {
            body.remove_prefix(1);
            int base = 10;
            if (body.starts_with('x') || body.starts_with('X')) {
                body.remove_prefix(1);
                base = 16;
            }
            const auto code = wholeNumber<uint32_t>(body, base);
            // Zero, the surrogate halves and anything past the last Unicode code point are no
            // characters. A number too large for 32 bits has already been refused by wholeNumber.
            if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                refuse();
            appendUTF8(out, code);
        } else {
            refuse();
        }
    }

    // The character data of an element up to its end tag, entities and CDATA sections decoded.
    std::string content(std::string_view element) {
        std::string out;
        for (;;) {
            if (pos_ >= text_.size())
                refuse();
            if (at("</"))
                break;
            if (at("<![CDATA[")) {
                size_t start = pos_ + 9;
                size_t end = text_.find("]]>", start);
                if (end == std::string_view::npos)
                    refuse();
                // CDATA is taken as it stands: "&amp;" in it remains five characters.
                out.append(text_.substr(start, end - start));
                pos_ = end + 3;
            } else if (at("<!--")) {
                // A comment inside text leaves no trace: "a<!-- x -->b" reads as "ab".
                pos_ += 4;
                skipPast("-->");
            } else if (text_[pos_] == '<') {
                // Any other markup is a child element, which a text element may not have.
                refuse();
            } else if (text_[pos_] == '&') {
                entity(out);
            } else {
                size_t end = text_.find_first_of("<&", pos_);
                // Takes the whole run of plain text in one step. With no further markup the
                // element can never close, so the text is cut short.
                if (end == std::string_view::npos)
                    refuse();
                out.append(text_.substr(pos_, end - pos_));
                pos_ = end;
            }
        }
        endTag(element);
        return out;
    }

    // A self-closed element has the empty text, which suits a string or a key but is refused by
    // the integer, real and date readers.
    std::string textOf(const Tag& tag) { return tag.selfClosing ? std::string() : content(tag.name); }

    static int64_t integerText(std::string_view text) {
        text = trimmed(text, " \t\n\r");
        bool negative = false;
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
            negative = text.front() == '-';
            text.remove_prefix(1);
        }
        int base = 10;
        if (text.starts_with("0x") || text.starts_with("0X")) {
            text.remove_prefix(2);
            base = 16;
        }
        // The sign is off by now and the magnitude is read unsigned, so "-0x10" gives -16 and a
        // second sign, as in "+-5", is refused.
        const auto magnitude = wholeNumber<uint64_t>(text, base);
        constexpr uint64_t maxPositive = std::numeric_limits<int64_t>::max();
        if (negative) {
            // The lowest int64_t has a magnitude one above the highest. It is returned by name,
            // because casting 9223372036854775808 to int64_t and negating it would overflow.
            if (magnitude > maxPositive + 1)
                refuse();
            return magnitude == maxPositive + 1 ? std::numeric_limits<int64_t>::min()
                                                : -static_cast<int64_t>(magnitude);
        }
        if (magnitude > maxPositive)
            refuse();
        return static_cast<int64_t>(magnitude);
    }

    static double realText(std::string_view text) {
        text = trimmed(text, " \t\n\r");
        std::string lower;
        for (char c : text)
            lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (lower == "nan")
            return std::numeric_limits<double>::quiet_NaN();
        if (lower == "inf" || lower == "+inf" || lower == "infinity" || lower == "+infinity")
            return std::numeric_limits<double>::infinity();
        if (lower == "-inf" || lower == "-infinity")
            return -std::numeric_limits<double>::infinity();
        // from_chars reads a leading "-" but not a "+". A value beyond the range of a double, such
        // as "1e999", is refused.
        if (text.starts_with('+'))
            text.remove_prefix(1);
        return wholeNumber<double>(text);
    }

    // "yyyy-MM-ddTHH:mm:ssZ", always UTC.
    static double dateText(std::string_view text) {
        text = trimmed(text, " \t\n\r");
        // The length is tested first, so every fixed position read below lies inside the text.
        if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
            text[16] != ':' || text[19] != 'Z')
            refuse();
        auto number = [&](size_t from, size_t length) {
            int64_t value = 0;
            for (size_t i = from; i < from + length; ++i) {
                if (text[i] < '0' || text[i] > '9')
                    refuse();
                value = value * 10 + (text[i] - '0');
            }
            return value;
        };
        int64_t year = number(0, 4), month = number(5, 2), day = number(8, 2);
        int64_t hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
        static constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        // The month must be checked before it indexes monthDays.
        if (month < 1 || month > 12 || day < 1)
            refuse();
        // By this rule 29 February is accepted in 2000 and refused in 1900.
        bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        int64_t length = monthDays[month - 1] + (month == 2 && leap ? 1 : 0);
        // Second 60 is refused, so a leap second cannot be read.
        if (day > length || hour > 23 || minute > 59 || second > 59)
            refuse();
        // 2001-01-02T00:00:01Z is one day and one second on, 86401. 2000-12-31T23:59:59Z is day -1
        // plus 86399 seconds, so -1.
        int64_t days = CivilDays::from(year, month, day) - CivilDays::from(2001, 1, 1);
        return static_cast<double>(days * 86400 + hour * 3600 + minute * 60 + second);
    }

    static std::string dataText(std::string_view text) {
        std::string compact;
        for (char c : text) {
            // Data is usually broken into indented lines, so white space goes before the decoding.
            if (!isSpace(c))
                compact += c;
        }
        std::optional<std::string> bytes = Base64::decode(compact);
        if (!bytes)
            refuse();
        return std::move(*bytes);
    }

    // A closed empty element such as <true/> or <true></true>.
    void emptyElement(const Tag& tag) {
        if (tag.selfClosing)
            return;
        // Anything but white space, comments or processing instructions between the tags makes
        // endTag refuse.
        skipMisc(false);
        endTag(tag.name);
    }

    // Expects the start tag to be read already and leaves pos_ after the element's end. The depth
    // counts the containers around the value, the root having 0.
    PlistValue value(const Tag& tag, int depth) {
        if (tag.name == "dict" || tag.name == "array") {
            // Bounds the recursion, and with it the stack, however deeply the input nests.
            if (depth >= PropertyList::maxDepth)
                refuse();
            bool isDictionary = tag.name == "dict";
            PlistValue container = isDictionary ? PlistValue::dictionary() : PlistValue::array();
            if (tag.selfClosing)
                return container;
            for (;;) {
                skipMisc(false);
                // Stops at any end tag; the endTag call after the loop refuses one of another
                // name.
                if (at("</"))
                    break;
                if (isDictionary) {
                    Tag keyTag = startTag();
                    // Entries must alternate strictly between a key and a value.
                    if (keyTag.name != "key")
                        refuse();
                    std::string key = textOf(keyTag);
                    skipMisc(false);
                    container.insert(std::move(key), value(startTag(), depth + 1));
                } else {
                    container.append(value(startTag(), depth + 1));
                }
            }
            endTag(tag.name);
            return container;
        }
        if (tag.name == "string")
            return PlistValue::string(textOf(tag));
        if (tag.name == "integer")
            return PlistValue::integer(integerText(textOf(tag)));
        if (tag.name == "real")
            return PlistValue::real(realText(textOf(tag)));
        if (tag.name == "date")
            return PlistValue::date(dateText(textOf(tag)));
        if (tag.name == "data")
            return PlistValue::data(dataText(textOf(tag)));
        if (tag.name == "true" || tag.name == "false") {
            emptyElement(tag);
            return PlistValue::boolean(tag.name == "true");
        }
        // Reached by unknown elements, and also by a key outside a dict or a plist inside another
        // value.
        refuse();
    }

    std::string_view text_;
    // The one cursor: each reading method starts here and leaves it just past what it consumed.
    size_t pos_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Binary form: "bplist00", the objects, the offset table, and a 32-byte trailer.

class BinaryReader {
  public:
    explicit BinaryReader(std::string_view bytes) : bytes_(bytes) {}

    PlistValue document() {
        constexpr size_t header = 8, trailer = 32;
        if (bytes_.size() < header + trailer)
            refuse();
        size_t trailerStart = bytes_.size() - trailer;
        // The sizes stand at bytes 6 and 7 of the trailer, followed by three 8-byte numbers:
        // object count, root object and table position. The bytes before them are not looked at.
        offsetSize_ = byteAt(trailerStart + 6);
        refSize_ = byteAt(trailerStart + 7);
        uint64_t count = bigEndian(trailerStart + 8, 8);
        uint64_t top = bigEndian(trailerStart + 16, 8);
        uint64_t tableStart = bigEndian(trailerStart + 24, 8);
        // Must come before the division below, which a zero size would break, and before
        // bigEndian, whose result holds eight bytes at most.
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8)
            refuse();
        if (count < 1 || top >= count)
            refuse();
        // The objects lie between the header and the offset table, the table before the trailer.
        if (tableStart <= header || tableStart > trailerStart)
            refuse();
        // Divides instead of multiplying, since a huge count times the size could wrap. A table of
        // 10 bytes with 2-byte offsets holds 5 entries, so a count of 6 is refused. This also
        // keeps onPath_ no larger than the input.
        if ((trailerStart - tableStart) / offsetSize_ < count)
            refuse();
        count_ = count;
        tableStart_ = static_cast<size_t>(tableStart);
        onPath_.assign(static_cast<size_t>(count), false);
        return object(top, 0);
    }

  private:
    // Shared objects may be referred to many times, so a small list can stand for a huge tree.
    static constexpr size_t maxObjects = 100'000;
    static constexpr size_t maxBytes = 64 * 1024 * 1024;

    // char may be signed; without the cast a byte of 0x80 or more would be widened as a negative
    // number and spoil the shifts.
    uint8_t byteAt(size_t position) const { return static_cast<uint8_t>(bytes_[position]); }

    // Callers have checked that the bytes are inside the buffer.
    uint64_t bigEndian(size_t position, size_t length) const {
        uint64_t value = 0;
        // The highest byte comes first: 01 02 gives 258.
        for (size_t i = 0; i < length; ++i)
            value = (value << 8) | byteAt(position + i);
        return value;
    }

    // The object bytes [position, position + length) lie inside the object area.
    void need(size_t position, uint64_t length) const {
        // The position is compared first so that the subtraction cannot wrap, and the length is
        // held against what is left because position + length could overflow.
        if (position > tableStart_ || length > tableStart_ - position)
            refuse();
    }

    // The length of `count` elements of `size` bytes from position, when they fit in the object area.
    void needElements(size_t position, uint64_t count, uint64_t size) const {
        // The division avoids an overflow of count * size. The size must not be zero: callers pass
        // 2 or a multiple of the checked refSize_.
        if (position > tableStart_ || count > (tableStart_ - position) / size)
            refuse();
    }

    size_t offsetOf(uint64_t ref) const {
        if (ref >= count_)
            refuse();
        // The product stays inside the table, because ref is below count_ and document() made sure
        // that the table holds that many entries.
        uint64_t offset = bigEndian(tableStart_ + static_cast<size_t>(ref) * offsetSize_, offsetSize_);
        // The offset must point past the header and before the table, so object() can read the
        // marker without another check.
        if (offset < 8 || offset >= tableStart_)
            refuse();
        return static_cast<size_t>(offset);
    }

    // The element count of the object whose marker is at `position`, and where its contents start.
    std::pair<uint64_t, size_t> countAndStart(size_t position) const {
        uint8_t low = byteAt(position) & 0x0F;
        // A low half below 15 is the count itself; 15 means that an integer object follows with
        // it. For 5F 10 20 the integer takes one byte, the count is 32, and the contents start
        // three bytes after the marker.
        if (low != 0x0F)
            return {low, position + 1};
        size_t intMarker = position + 1;
        need(intMarker, 1);
        uint8_t marker = byteAt(intMarker);
        if ((marker >> 4) != 0x1 || (marker & 0x0F) > 3)
            refuse();
        size_t length = size_t{1} << (marker & 0x0F);
        need(intMarker + 1, length);
        uint64_t count = bigEndian(intMarker + 1, length);
        // Integers of eight bytes are signed, so one with its top bit set would be a negative
        // count.
        if (length == 8 && count > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            refuse();
        return {count, intMarker + 1 + length};
    }

    void spend(uint64_t byteCount) {
        // An object is charged again each time it is referred to. Sixteen arrays that each name
        // the next one twice, down to one plain value, would mean 131,071 reads from 17 stored
        // objects. The byte test subtracts because the sum could overflow, and bytesSpent_ never
        // exceeds maxBytes.
        if (++objects_ > maxObjects || byteCount > maxBytes - bytesSpent_)
            refuse();
        bytesSpent_ += static_cast<size_t>(byteCount);
    }

    uint64_t refAt(size_t position) const { return bigEndian(position, refSize_); }

    static int64_t integerOf(uint64_t high, uint64_t low, size_t length) {
        // Shorter integers are unsigned and eight bytes are signed: a single FF is 255, but eight
        // of them are -1.
        if (length < 8)
            return static_cast<int64_t>(low);
        if (length == 8)
            return static_cast<int64_t>(low);
        // 16 bytes: accepted when the value fits 64 signed bits.
        if (high == 0 && low <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return static_cast<int64_t>(low);
        // A negative number in 16 bytes repeats its sign through the high half, and the low half
        // must carry the same sign bit, or the value needs more than 64 bits.
        if (high == ~uint64_t{0} && (low >> 63) == 1)
            return static_cast<int64_t>(low);
        refuse();
    }

    std::string utf16Text(size_t start, uint64_t units) const {
        std::string out;
        for (uint64_t i = 0; i < units; ++i) {
            uint32_t unit = static_cast<uint32_t>(bigEndian(start + 2 * i, 2));
            // A high and a low half together make one character: D83D DE00 gives 0x10000 + 0xF400
            // + 0x200 = 0x1F600. The second unit is read only when there is one.
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
                uint32_t next = static_cast<uint32_t>(bigEndian(start + 2 * (i + 1), 2));
                if (next >= 0xDC00 && next <= 0xDFFF) {
                    appendUTF8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                    ++i;
                    continue;
                }
            }
            // A half without its partner becomes the replacement character, so the rest of the
            // string survives.
            appendUTF8(out, unit >= 0xD800 && unit <= 0xDFFF ? 0xFFFD : unit);
        }
        return out;
    }

    std::string keyText(uint64_t ref, int depth) {
        // A key is read like any other object, so it counts towards the budgets and must turn out
        // to be a text.
        PlistValue key = object(ref, depth);
        const std::string* text = key.text();
        if (!text)
            refuse();
        return *text;
    }

    PlistValue object(uint64_t ref, int depth) {
        size_t position = offsetOf(ref);
        uint8_t marker = byteAt(position);
        // The high half of the marker gives the type, the low half a size, a count or a fixed
        // value. Each case checks its bounds before reading and calls spend() before it builds its
        // value.
        uint8_t high = marker >> 4, low = marker & 0x0F;
        switch (high) {
            case 0x0:
                spend(0);
                if (low == 0x8 || low == 0x9)
                    return PlistValue::boolean(low == 0x9);
                refuse();  // null, fill and the later additions are not read
            case 0x1: {
                if (low > 4)
                    refuse();
                size_t length = size_t{1} << low;
                need(position + 1, length);
                spend(0);
                // Sixteen bytes do not fit one uint64_t, so they are read as two halves; for
                // shorter lengths the high half is zero and integerOf ignores it.
                uint64_t highPart = length == 16 ? bigEndian(position + 1, 8) : 0;
                uint64_t lowPart =
                    bigEndian(position + 1 + (length == 16 ? 8 : 0), length == 16 ? 8 : length);
                return PlistValue::integer(integerOf(highPart, lowPart, length));
            }
            case 0x2:
            case 0x3: {
                // A date has eight bytes, while a real may have four or eight.
                if (high == 0x3 && low != 0x3)
                    refuse();
                if (low != 2 && low != 3)
                    refuse();
                size_t length = size_t{1} << low;
                need(position + 1, length);
                spend(0);
                uint64_t raw = bigEndian(position + 1, length);
                // Four bytes are taken as a float first and then widened by value: 3FC00000
                // becomes 1.5.
                double number = length == 4
                                    ? static_cast<double>(std::bit_cast<float>(static_cast<uint32_t>(raw)))
                                    : std::bit_cast<double>(raw);
                return high == 0x3 ? PlistValue::date(number) : PlistValue::real(number);
            }
            case 0x4:
            case 0x5: {
                auto [count, start] = countAndStart(position);
                need(start, count);
                spend(count);
                std::string bytes(bytes_.substr(start, static_cast<size_t>(count)));
                if (high == 0x4)
                    return PlistValue::data(std::move(bytes));
                // This string type is ASCII; text beyond it belongs in the UTF-16 type, so a high
                // byte is refused and not passed on as UTF-8.
                for (char c : bytes) {
                    if (static_cast<unsigned char>(c) >= 0x80)
                        refuse();
                }
                return PlistValue::string(std::move(bytes));
            }
            case 0x6: {
                auto [count, start] = countAndStart(position);
                needElements(start, count, 2);
                // One unit makes at most three bytes of UTF-8, and a pair makes four from two
                // units, so this is an upper bound. It cannot overflow, as needElements has tied
                // the count to the input's size.
                spend(count * 3);
                return PlistValue::string(utf16Text(start, count));
            }
            case 0xA:
            case 0xC:
            case 0xD: {
                // An object met again while it is still being read contains itself and would never
                // end. The depth limit bounds the recursion for the rest.
                if (depth >= PropertyList::maxDepth || onPath_[static_cast<size_t>(ref)])
                    refuse();
                auto [count, start] = countAndStart(position);
                bool isDictionary = high == 0xD;
                needElements(start, count, isDictionary ? 2 * uint64_t{refSize_} : refSize_);
                spend(0);
                onPath_[static_cast<size_t>(ref)] = true;
                PlistValue container = isDictionary ? PlistValue::dictionary() : PlistValue::array();
                for (uint64_t i = 0; i < count; ++i) {
                    size_t slot = start + static_cast<size_t>(i) * refSize_;
                    if (isDictionary) {
                        // All key references come first, then all value references. With 3 entries
                        // and 1-byte references, the second key is at start + 1 and its value at
                        // start + 4.
                        size_t valueSlot = slot + static_cast<size_t>(count) * refSize_;
                        std::string key = keyText(refAt(slot), depth + 1);
                        container.insert(std::move(key), object(refAt(valueSlot), depth + 1));
                    } else {
                        container.append(object(refAt(slot), depth + 1));
                    }
                }
                // Cleared once the container is done, so that it may be shared by another place in
                // the tree; only a reference to itself from within is refused.
                onPath_[static_cast<size_t>(ref)] = false;
                return container;
            }
            default:
                refuse();  // UIDs and unknown markers
        }
    }

    std::string_view bytes_;
    // These sizes and positions are zero until document() has checked and stored them, which must
    // happen before object() runs.
    uint8_t offsetSize_ = 0;
    uint8_t refSize_ = 0;
    uint64_t count_ = 0;
    size_t tableStart_ = 0;
    std::vector<bool> onPath_;
    size_t objects_ = 0;
    size_t bytesSpent_ = 0;
};

}  // namespace

namespace PropertyList {

std::optional<PlistValue> read(std::string_view bytes) {
    try {
        // Whatever lacks this exact prefix goes to the XML reader, which refuses another binary
        // version at its first character.
        if (bytes.starts_with("bplist00"))
            return BinaryReader(bytes).document();
        return XMLReader(bytes).document();
    } catch (const NotAPlist&) {
        // Only a refusal becomes an empty result; other exceptions, such as running out of memory,
        // go on to the caller.
        return std::nullopt;
    }
}

}  // namespace PropertyList

}  // namespace quorvel
