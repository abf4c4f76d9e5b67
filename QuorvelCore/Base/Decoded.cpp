#include "QuorvelCore/Base/Decoded.h"

#include <string>

#include "QuorvelCore/Base/Log.h"

namespace quorvel {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The leading run of `text` made of the characters `keep` allows.
template <typename Keep>
std::string_view leading(std::string_view text, Keep keep) {
    size_t end = 0;
    while (end < text.size() && keep(text[end]))
        ++end;
    return text.substr(0, end);
}

// What the JSON library's message says of the failure, without what it quotes: its error id
// ("parse_error.101"), the position, and the kind of syntax error up to the quoted excerpt. Empty
// for a message not of the library's form.
std::string libraryReason(std::string_view message) {
    constexpr std::string_view head = "[json.exception.";
    if (!message.starts_with(head))
        return {};
    message.remove_prefix(head.size());
    const std::string_view id =
        leading(message, [](char c) { return c == '_' || c == '.' || isDigit(c) || (c >= 'a' && c <= 'z'); });
    if (id.empty() || id.size() == message.size() || message[id.size()] != ']')
        return {};
    std::string reason(id);
    message.remove_prefix(id.size() + 1);
    // Only where the library puts it, right after the id: the rest may quote anything.
    constexpr std::string_view lineMark = " parse error at line ";
    constexpr std::string_view columnMark = ", column ";
    if (!message.starts_with(lineMark))
        return reason;
    std::string_view rest = message.substr(lineMark.size());
    const std::string_view line = leading(rest, isDigit);
    rest.remove_prefix(line.size());
    if (line.empty() || !rest.starts_with(columnMark))
        return reason;
    rest.remove_prefix(columnMark.size());
    const std::string_view column = leading(rest, isDigit);
    rest.remove_prefix(column.size());
    if (column.empty())
        return reason;
    reason += " at line " + std::string(line) + ", column " + std::string(column);
    // The library's own words for the error come before any quote or "; last read: '…'".
    if (rest.starts_with(": ")) {
        const std::string_view kind = leading(rest.substr(2), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == ' ' || c == '-' ||
                   c == ':' || c == ',';
        });
        if (!kind.empty())
            reason += ": " + std::string(kind);
    }
    return reason;
}

std::string kindName(DecodingError::Kind kind) {
    switch (kind) {
        case DecodingError::Kind::typeMismatch:
            return "a value of another type";
        case DecodingError::Kind::keyNotFound:
            return "a key missing";
        case DecodingError::Kind::valueNotFound:
            return "a value missing";
        case DecodingError::Kind::dataCorrupted:
            return "a value without meaning";
    }
    return "unknown";
}

void logReason(std::string_view what, std::string_view failure, const std::string& reason) {
    std::string text = std::string(what) + " couldn\u2019t be read: " + std::string(failure);
    if (!reason.empty())
        text += " (" + reason + ")";
    Log::line(text);
}

}  // namespace

void logUnparsed(std::string_view what, const JSONError& error) noexcept {
    try {
        logReason(what, "not JSON", libraryReason(error.what()));
    } catch (...) {
        // The log is all this does; a line that cannot be made is left out.
    }
}

void logUndecoded(std::string_view what, const std::exception& error) noexcept {
    try {
        // A record's own message may quote a value it refused, so only the kind is said.
        const auto* decoding = dynamic_cast<const DecodingError*>(&error);
        logReason(what, "not of its shape",
                  decoding ? kindName(decoding->kind()) : libraryReason(error.what()));
    } catch (...) {
        // The log is all this does; a line that cannot be made is left out.
    }
}

}  // namespace quorvel
