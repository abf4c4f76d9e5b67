/*
 * Turns text into an https address paired with the chat service its host belongs to, and turns a
 * notice into the POST that service takes. parse() rebuilds the address, checks the rebuilt text
 * as well as the typed one, and picks the service from the host; request() then chooses body,
 * escaping and headers from that service alone. The address WebhookSettings saves is parsed again
 * whenever it is loaded, so what parse() returns has to pass parse() once more. The escaping
 * helpers run while a request is built, never on the address.
 */
#include "QuorvelCore/Alerts/WebhookAddress.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <memory>
#include <optional>

#include "QuorvelCore/Base/Base64.h"
#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/Hex.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/Version.h"
#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/Strings/Webhook.h"
#include "QuorvelCore/Web/WebAddressReading.h"

namespace quorvel {

namespace {

// Both limits apply to the finished text, after the title is joined on and any escaping is done.
constexpr size_t telegramLimit = 4096;
constexpr size_t discordLimit = 2000;

bool hasWhiteSpace(std::string_view text) {
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(text.data(), i, length, c);
        // U8_NEXT gives a negative value for ill-formed bytes. They are stepped over here and
        // refused later by isAddressText, which takes no byte outside ASCII.
        if (c >= 0 && u_isUWhiteSpace(c))
            return true;
    }
    return false;
}

// Only the characters RFC 3986 lets an address carry, with "%" only before two hexadecimal digits.
// Anything else (non-ASCII text, quotes, braces) would reach the service as bytes it may read
// differently from us.
bool isAddressText(std::string_view text) {
    static constexpr std::string_view marks = "-._~:/?#[]@!$&'()*+,;=%";
    for (char c : text) {
        const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alphanumeric && marks.find(c) == std::string_view::npos)
            return false;
    }
    for (size_t at = text.find('%'); at != std::string_view::npos; at = text.find('%', at + 1)) {
        // The length test comes first so that both digits exist before they are read: "%4" at the
        // end has at + 2 equal to the size and is refused, while "%41" passes.
        if (at + 2 >= text.size() || Hex::digitValue(text[at + 1]) < 0 || Hex::digitValue(text[at + 2]) < 0)
            return false;
    }
    return true;
}

using URLParts = WebAddressReading;

std::optional<URLParts> urlParts(const std::string& text) {
    if (!isAddressText(text))
        return std::nullopt;
    // Any scheme: an ftp:// address is refused for its scheme, not as unreadable.
    std::optional<URLParts> parts = readWebAddress(text);
    // The parser decodes escapes in a host name: an address it rebuilt with bytes an address may not
    // carry ("%88" decodes to a lone byte) is no address to send to.
    if (!parts || !isAddressText(parts->url))
        return std::nullopt;
    // An address must read back as itself: a host rebuilt from escapes ("%32" is "2") reads again as
    // another host (the number "0.0.0.2"), and the address stored would not be the one checked.
    const std::optional<URLParts> again = readWebAddress(parts->url);
    if (!again || again->url != parts->url)
        return std::nullopt;
    // The caller gets the rebuilt address, which may differ from the typed text; all later steps
    // use this one.
    return parts;
}

// The character before the suffix must be a dot: for "chat.test", "eu.chat.test" matches and
// "mychat.test" does not. The strict size comparison also keeps the index below from wrapping
// under zero.
bool isOrUnder(std::string_view host, std::string_view domain) {
    return host == domain || (host.size() > domain.size() && host.ends_with(domain) &&
                              host[host.size() - domain.size() - 1] == '.');
}

// The first "chat_id" item's value, decoded; nothing when that item is missing, has no value or an
// empty one. Later items of the name are not looked at.
std::optional<std::string> chatID(std::string_view url) {
    for (const WebAddress::QueryPart& part : WebAddress::queryParts(url)) {
        // Names are compared decoded, so "chat%5Fid" counts as well. A name that does not decode
        // is passed over, whereas a value that does not decode ends the search with nothing.
        if (WebAddress::percentDecoded(part.name) != "chat_id")
            continue;
        if (!part.value)
            return std::nullopt;
        std::optional<std::string> value = WebAddress::percentDecoded(*part.value);
        if (!value || value->empty())
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

bool isLineBreak(UChar32 c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// One pass over the input, so the "&" of an entity just written is not escaped again: "a<b&c"
// becomes "a&lt;b&amp;c". Going byte by byte is sound because UTF-8 never uses these three bytes
// inside a longer character.
std::string slackEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The body of Telegram and the generic JSON: the title line is dropped when there is no title.
std::string messageText(const Note& note) {
    return note.title.empty() ? note.body : note.title + "\n" + note.body;
}

std::map<std::string, std::string> jsonHeaders() {
    return {{"Content-Type", "application/json"}, {"User-Agent", Quorvel::userAgent()}};
}

HTTPRequest jsonRequest(const std::string& url, const JSON& object) {
    HTTPRequest request{url, "POST", jsonHeaders()};
    try {
        request.body = writeJSON(object, JSONStyle::sortedKeys());
    } catch (const JSONError&) {
        // Sent without a body rather than not at all.
    }
    return request;
}

}  // namespace

// WebhookSettings stores this name in its shown mark, and settle() compares a fresh mark with the
// stored one. Changing a name here makes saved marks differ, so settle() rewrites them and clears
// the status.
std::string_view WebhookAddress::Service::kind() const {
    switch (which) {
        case Case::telegram:
            return "telegram";
        case Case::slack:
            return "slack";
        case Case::discord:
            return "discord";
        case Case::ntfy:
            return "ntfy";
        case Case::json:
            break;
    }
    return "json";
}

// The first problem found is the one reported: a Telegram address that is neither https nor names
// a chat gives notHTTPS. Stricter rules here also reach addresses already saved, which
// WebhookSettings::address() would then throw on.
std::variant<WebhookAddress, WebhookAddress::Problem> WebhookAddress::parse(std::string_view typed) {
    const std::string text = trimmingWhitespace(typed);
    if (hasWhiteSpace(text))
        return Problem::notAnAddress;
    std::optional<URLParts> parts = urlParts(text);
    if (!parts)
        return Problem::notAnAddress;
    if (parts->scheme != "https")
        return Problem::notHTTPS;

    // A host that matches none of the services below keeps this generic JSON form, and so does an
    // ntfy server on a host of its own. Subdomains count for Discord only.
    Service service = Service::json();
    const std::string& host = parts->host;
    if (host == Hosts::slack) {
        service = Service::slack();
    } else if (isOrUnder(host, Hosts::discord) || isOrUnder(host, Hosts::discordFormer)) {
        service = Service::discord();
    } else if (host == Hosts::telegram) {
        // Read from the rebuilt address, the one the request goes to, so the chat in the body
        // agrees with the one in the query.
        std::optional<std::string> chat = chatID(parts->url);
        if (!chat)
            return Problem::noChat;
        service = Service::telegram(std::move(*chat));
    } else if (host == Hosts::ntfy) {
        service = Service::ntfy();
    }
    // Built in place: the address is filled inside the variant that is returned.
    std::variant<WebhookAddress, Problem> parsed(std::in_place_type<WebhookAddress>);
    WebhookAddress& address = std::get<WebhookAddress>(parsed);
    // Moved only now, because chatID() above still reads it.
    address.url = std::move(parts->url);
    address.service = std::move(service);
    return parsed;
}

std::string WebhookAddress::host() const {
    // The request is built only to have its host() read the url; nothing is sent.
    return lowercased(HTTPRequest{url, "POST", {}}.host());
}

HTTPRequest WebhookAddress::request(const Note& note) const {
    switch (service.which) {
        case Service::Case::telegram: {
            JSON object = JSON::object();
            object["chat_id"] = service.chatID;
            // The title counts towards the limit: one of 10 characters and the line break leave
            // 4085 for the body.
            object["text"] = Graphemes::first(messageText(note), telegramLimit);
            object["disable_web_page_preview"] = true;
            return jsonRequest(url, object);
        }
        case Service::Case::slack: {
            JSON object = JSON::object();
            object["text"] = "*" + slackEscaped(note.title) + "*\n" + slackEscaped(note.body);
            return jsonRequest(url, object);
        }
        case Service::Case::discord: {
            JSON object = JSON::object();
            // Escaping comes before the cut, so added backslashes count towards the limit: "a_b"
            // takes four characters. The bold marks are added after escaping, or they would show
            // as plain asterisks.
            object["content"] = Graphemes::first(
                "**" + discordEscaped(note.title) + "**\n" + discordEscaped(note.body), discordLimit);
            // An empty list tells Discord to notify nobody, even when the notice contains
            // "@everyone"; discordEscaped leaves "@" alone.
            object["allowed_mentions"] = JSON{{"parse", JSON::array()}};
            return jsonRequest(url, object);
        }
        case Service::Case::ntfy: {
            // The title travels in a header and the body is the notice's text as it stands, with
            // no JSON around it.
            HTTPRequest request{url,
                                "POST",
                                {{"Content-Type", "text/plain;charset=utf-8"},
                                 {"Title", headerValue(note.title)},
                                 {"User-Agent", Quorvel::userAgent()}}};
            request.body = note.body;
            return request;
        }
        case Service::Case::json:
            break;
    }
    JSON object = JSON::object();
    object["title"] = note.title;
    object["body"] = note.body;
    // Repeats title and body as one text, for receivers that read a single field: "A" and "B" give
    // "A", a line break, "B".
    object["text"] = messageText(note);
    return jsonRequest(url, object);
}

const std::set<char32_t>& WebhookAddress::discordMarks() {
    // The backslash has to be a mark itself: left alone, one in the notice would pair with the
    // backslash added before the next mark and undo it. "-" is missing because it matters only at
    // a line's start, which discordEscaped tracks.
    static const std::set<char32_t> marks = {U'\\', U'*', U'_', U'~', U'`', U'|', U'>',
                                             U'<',  U'[', U']', U'(', U')', U'#'};
    return marks;
}

std::string WebhookAddress::discordEscaped(std::string_view text) {
    const std::set<char32_t>& marks = discordMarks();
    const icu::UnicodeString source =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    icu::UnicodeString out;
    bool lineStart = true;
    // Steps by whole code points, so a character stored as a surrogate pair is looked at and
    // copied once.
    for (int32_t i = 0; i < source.length(); i = source.moveIndex32(i, 1)) {
        const UChar32 c = source.char32At(i);
        if (marks.contains(char32_t(c)) || (c == U'-' && lineStart))
            out.append(UChar32(U'\\'));
        out.append(c);
        // Spaces and tabs leave lineStart as it was, so " -c" becomes " \-c", while in "- a-b"
        // only the first "-" is escaped.
        if (isLineBreak(c))
            lineStart = true;
        else if (c != U' ' && c != U'\t')
            lineStart = false;
    }
    std::string result;
    out.toUTF8String(result);
    return result;
}

std::string WebhookAddress::headerValue(std::string_view text) {
    bool plain = true;
    // Read as unsigned: where char is signed, bytes from 0x80 up would be negative and pass as
    // plain.
    for (unsigned char c : text) {
        if (c >= 0x80 || (c >= 0x0A && c <= 0x0D)) {
            plain = false;
            break;
        }
    }
    if (plain)
        return std::string(text);
    // For example, "é" is the bytes C3 A9 and becomes "=?UTF-8?B?w6k=?=".
    return "=?UTF-8?B?" + Base64::encode(text) + "?=";
}

WebhookAddressError::WebhookAddressError(WebhookAddress::Problem problem)
    : DescribedError("webhook address: " + std::string(storedValue(problem))), problem_(problem) {}

std::string_view storedValue(WebhookAddress::Problem problem) {
    switch (problem) {
        case WebhookAddress::Problem::notAnAddress:
            return "notAnAddress";
        case WebhookAddress::Problem::notHTTPS:
            return "notHTTPS";
        case WebhookAddress::Problem::noChat:
            break;
    }
    return "noChat";
}

// The wording for the user; the description set in the constructor carries the stored name
// instead.
std::string WebhookAddressError::plainText() const {
    return Strings::Webhook::problem(problem_);
}

}  // namespace quorvel
