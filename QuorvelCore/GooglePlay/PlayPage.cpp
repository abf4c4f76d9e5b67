#include "QuorvelCore/GooglePlay/PlayPage.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/HTMLText.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Vocabulary/TermMatching.h"

namespace quorvel::PlayPage {

namespace {

constexpr size_t npos = std::string_view::npos;
constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view blockEnd = ", sideChannel: {}});</script>";
constexpr std::string_view detailsLink = "details?id=";

bool isASCIILetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isASCIIDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isPackageCharacter(char c) {
    return isASCIILetter(c) || isASCIIDigit(c) || c == '_';
}

bool inRange(unsigned char c, unsigned char low, unsigned char high) {
    return c >= low && c <= high;
}

// The length of the well-formed UTF-8 sequence at `at`, or, when there is none, the negated length of
// its longest well-formed beginning (at least one byte), which becomes one U+FFFD.
int sequenceAt(std::string_view bytes, size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (inRange(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (inRange(lead, 0xE0, 0xEF)) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (inRange(lead, 0xF0, 0xF4)) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return -1;
    }
    for (int i = 1; i < length; ++i) {
        if (at + static_cast<size_t>(i) >= bytes.size())
            return -i;
        const auto c = static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
        if (i == 1 ? !inRange(c, low, high) : !inRange(c, 0x80, 0xBF))
            return -i;
    }
    return length;
}

// The length of the longest well-formed beginning of the bytes. Pages are mostly ASCII, so runs of it
// are skipped eight bytes at a time.
size_t validPrefix(std::string_view bytes) {
    constexpr uint64_t highBits = 0x8080808080808080;
    size_t at = 0;
    while (at < bytes.size()) {
        uint64_t word = 0;
        while (bytes.size() - at >= sizeof word) {
            std::memcpy(&word, bytes.data() + at, sizeof word);
            if ((word & highBits) != 0)
                break;
            at += sizeof word;
        }
        if (at == bytes.size())
            break;
        const int length = sequenceAt(bytes, at);
        if (length < 0)
            break;
        at += static_cast<size_t>(length);
    }
    return at;
}

// Deeper blocks are refused before parsing so that no later walk or copy of the value can run out of
// stack; the store's pages nest a few dozen levels.
constexpr size_t maximumDepth = 256;

bool nestsTooDeep(std::string_view json) {
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maximumDepth)
                return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

std::optional<std::string> packageInText(std::string_view text) {
    const size_t link = text.find(detailsLink);
    if (link == npos)
        return std::nullopt;
    const size_t start = link + detailsLink.size();
    size_t end = start;
    while (end < text.size() && (isPackageCharacter(text[end]) || text[end] == '.'))
        ++end;
    std::string_view run = text.substr(start, end - start);
    if (!isPackage(run))
        return std::nullopt;
    return std::string(run);
}

}  // namespace

std::string text(std::string_view body) {
    // Store pages are nearly always valid throughout, so they are copied in one piece; otherwise each
    // valid run between bad sequences is.
    size_t at = validPrefix(body);
    if (at == body.size())
        return std::string(body);
    std::string out;
    out.reserve(body.size());
    out.append(body, 0, at);
    while (at < body.size()) {
        out += replacement;
        at += static_cast<size_t>(-sequenceAt(body, at));
        const size_t valid = validPrefix(body.substr(at));
        out.append(body, at, valid);
        at += valid;
    }
    return out;
}

AnswerJSON::Value dataBlock(std::string_view key, std::string_view page) {
    std::string marker = "AF_initDataCallback({key: '";
    marker += key;
    marker += '\'';
    size_t start = page.find(marker);
    if (start != npos)
        start = page.find("data:", start + marker.size());
    if (start != npos)
        start += 5;
    const size_t end = start == npos ? npos : page.find(blockEnd, start);
    if (end == npos) {
        if (auto status = serverError(page))
            throw ParseError::serverError(*status);
        throw ParseError::missing(std::string(key));
    }
    std::string_view json = page.substr(start, end - start);
    if (nestsTooDeep(json))
        throw ParseError::malformed("not JSON");
    std::optional<AnswerJSON::Value> value = AnswerJSON::parse(json);
    if (!value)
        throw ParseError::malformed("not JSON");
    return std::move(*value);
}

std::optional<int64_t> serverError(std::string_view page) {
    constexpr std::string_view lead = "Error 5";
    for (size_t at = page.find(lead); at != npos; at = page.find(lead, at + 1)) {
        const size_t digits = at + lead.size();
        if (page.size() - digits < 4)
            return std::nullopt;
        if (isASCIIDigit(page[digits]) && isASCIIDigit(page[digits + 1]) && page[digits + 2] == ' ' &&
            page[digits + 3] == '(')
            return 500 + (page[digits] - '0') * 10 + (page[digits + 1] - '0');
    }
    return std::nullopt;
}

std::optional<std::string> firstDetailsPackage(const AnswerJSON::Value* value) {
    if (value == nullptr)
        return std::nullopt;
    if (value->is_string())
        return packageInText(value->get_ref<const std::string&>());
    if (!value->is_array())
        return std::nullopt;
    // Depth first without recursion: a page cannot nest deep enough to exhaust the stack.
    std::vector<std::pair<const AnswerJSON::Value*, size_t>> path{{value, 0}};
    while (!path.empty()) {
        auto& [array, next] = path.back();
        if (next >= array->size()) {
            path.pop_back();
            continue;
        }
        const AnswerJSON::Value& element = (*array)[next++];
        if (element.is_string()) {
            if (auto package = packageInText(element.get_ref<const std::string&>()))
                return package;
        } else if (element.is_array()) {
            path.emplace_back(&element, 0);
        }
    }
    return std::nullopt;
}

bool isPackage(std::string_view text) {
    if (text.empty() || !isASCIILetter(text.front()))
        return false;
    size_t pieces = 0;
    size_t start = 0;
    while (true) {
        const size_t dot = text.find('.', start);
        std::string_view piece = text.substr(start, dot == npos ? npos : dot - start);
        if (piece.empty())
            return false;
        for (char c : piece) {
            if (!isPackageCharacter(c))
                return false;
        }
        ++pieces;
        if (dot == npos)
            break;
        start = dot + 1;
    }
    return pieces >= 2;
}

bool titleMatches(std::string_view title, std::string_view term) {
    const std::string t = TermMatching::normalized(title);
    const std::string q = TermMatching::normalized(term);
    if (t == q)
        return true;
    for (std::string_view separator : titleSeparators) {
        if (t.size() < q.size() + separator.size())
            continue;
        std::string_view whole = t;
        if (whole.starts_with(q) && whole.substr(q.size()).starts_with(separator))
            return true;
        if (whole.ends_with(q) && whole.substr(0, whole.size() - q.size()).ends_with(separator))
            return true;
    }
    std::string_view whole = t;
    if (whole.starts_with(q) && whole.substr(q.size()).starts_with(", ")) {
        std::string_view rest = whole.substr(q.size() + 2);
        return rest.find(", ") == npos && rest.find("google play") != npos;
    }
    return false;
}

std::optional<std::string> searchedTerm(std::string_view page) {
    std::optional<std::string> title = HTMLText::title(page);
    if (!title)
        return std::nullopt;
    size_t cut = npos;
    for (std::string_view separator : titleSeparators) {
        const size_t last = title->rfind(separator);
        if (last != npos && (cut == npos || last > cut))
            cut = last;
    }
    if (cut == npos)
        return title;
    return title->substr(0, cut);
}

}  // namespace quorvel::PlayPage
