#pragma once
// Whether a text from outside (an AI assistant's argument, what the page sends) holds only what a
// person sees. Each character as it is drawn (a grapheme) must show something, and may hold no
// control character, no format character (bidi marks, zero-width spaces, the byte order mark) and no
// line or paragraph separator, any of which could hide or reorder what is shown or break the line a
// label is drawn on. What shapes a drawn character stays: the two joiners (emoji, words of Persian
// and Indic scripts), variation selectors and keycaps, and the tag characters of a flag such as
// Scotland's, which are refused anywhere else.
#include <string_view>

namespace quorvel::VisibleText {

// One line: a keyword, a label, a tag.
bool isLine(std::string_view text);
// Lines, as a note is written: line feeds and tabs are also allowed.
bool isLines(std::string_view text);

}  // namespace quorvel::VisibleText
