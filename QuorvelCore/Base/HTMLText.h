#pragma once
// The text of web pages as the store readers need it: character entities turned into characters, and
// the title of a page. Pure functions; every reader decodes entities the same way.
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::HTMLText {

// The text with every recognised entity replaced by its character. Recognised are exactly "&amp;",
// "&lt;", "&gt;", "&quot;", "&apos;", "&nbsp;" (letter case included) and the numeric forms "&#NNN;"
// and "&#xHHH;" / "&#XHHH;" for code points up to U+10FFFF outside the surrogates; anything else is
// copied as it is.
//
// An "&" takes as its entity text everything up to the next ";" when that is at most nine characters
// (grapheme clusters) away, so in "a & b &amp; c" the stray "&" swallows the real entity and the text
// stays unchanged. An "&" with no ";" close enough is copied alone and the scan goes on after it.
// Bytes that are not valid UTF-8 are copied unchanged.
std::string decodeEntities(std::string_view text);

// The contents of the page's first "<title" element up to "</title>" (exact letter case), entities
// decoded and white space kept; nothing when the page has no complete title element.
std::optional<std::string> title(std::string_view page);

}  // namespace quorvel::HTMLText
