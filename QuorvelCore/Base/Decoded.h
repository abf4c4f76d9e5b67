#pragma once
// A value stored as JSON read back, or nothing: a text that no longer reads (damaged, or of an older
// shape) is logged under `what` and counts as absent. Only the failures of reading are caught: text
// that is not JSON (JSONError) and JSON not of the value's shape (DecodingError, the JSON library's
// own errors, a JSONError of a record's reader); anything else passes on.
//
// The log line says why without any piece of the text: a stored text may hold an address or a name,
// and the parser's message quotes what it last read.
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

// The log lines for a stored text that did not read: not JSON at all, or JSON not of the value's
// shape. Never throw.
void logUnparsed(std::string_view what, const JSONError& error) noexcept;
void logUndecoded(std::string_view what, const std::exception& error) noexcept;

template <typename T>
std::optional<T> decoded(std::string_view text, std::string_view what) {
    JSON json;
    try {
        json = parseJSON(text);
    } catch (const JSONError& error) {
        logUnparsed(what, error);
        return std::nullopt;
    }
    try {
        return json.get<T>();
    } catch (const JSONError& error) {
        logUndecoded(what, error);
    } catch (const DecodingError& error) {
        logUndecoded(what, error);
    } catch (const JSON::exception& error) {
        logUndecoded(what, error);
    }
    return std::nullopt;
}

template <typename T>
std::optional<T> decoded(const std::string& text, std::string_view what) {
    return decoded<T>(std::string_view(text), what);
}

// Nothing for no text.
template <typename T>
std::optional<T> decoded(const std::optional<std::string>& text, std::string_view what) {
    if (!text)
        return std::nullopt;
    return decoded<T>(std::string_view(*text), what);
}

}  // namespace quorvel
