#pragma once
// Whether a text from outside (an AI assistant's argument, what the page sends) holds only what a
// person sees: no control character, no format character (bidi marks, zero-width spaces, the byte
// order mark) and no line or paragraph separator, any of which could hide or reorder what is shown or
// break the line a label is drawn on. The two joiners stay: they spell words of Persian and Indic
// scripts, and emoji.
#include <string_view>

namespace quorvel::VisibleText {

// One line: a keyword, a label, a tag.
bool isLine(std::string_view text);
// Lines, as a note is written: line feeds and tabs are also allowed.
bool isLines(std::string_view text);

}  // namespace quorvel::VisibleText
