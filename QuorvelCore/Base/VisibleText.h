#pragma once
// Whether a text from outside (an AI assistant's argument, what the page sends) holds only what a
// person sees, as valid UTF-8 with something drawn in it: an empty text, or one of blanks alone (spaces,
// the braille blank), is refused. Each character as it is drawn (a grapheme) must show something and
// may hold no control character, no format character (bidi overrides and isolates, the byte order
// mark, word joiners) and no line or paragraph separator, any of which could hide or reorder what is
// shown or break the line a label is drawn on; nor an unassigned, private-use or noncharacter code
// point, which shows nothing anyone could read.
//
// What shapes a drawn character stays: a joiner beside the letters of a script that joins (Arabic,
// Persian, Indic scripts) or between emoji of one sequence, one variation selector right after a
// character it has a form for (an emoji's text or emoji style; an ideograph's variant, once in a text;
// never an ordinary symbol), a grapheme joiner between two combining marks, a keycap, a Hangul filler
// beside a drawn jamo, the tag letters of a region's subdivision flag after the black flag, and
// combining marks up to a bound. What people type between drawn characters stays too, one at a time:
// a direction mark in a text that holds right-to-left letters, and one pair of isolates around a part
// of it; a zero-width space beside a word of Thai and the other scripts written without spaces (before
// another, a Latin word, digits or a space); a soft hyphen inside a word; Mongolian's vowel separator
// between its letters; the braille blank between braille cells.
#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel::VisibleText {

// One line: a keyword, a label, a tag.
bool isLine(std::string_view text);
// Lines, as a note is written: line feeds and tabs are also allowed.
bool isLines(std::string_view text);
// Nothing given: empty, or white space alone (valid UTF-8). Where a text may be left out (a label, a
// note removed), such a text is taken as none, and only another one is held to isLine or isLines.
bool isBlank(std::string_view text);

// The first `limit` characters of a text, for a text kept to a length: the cut falls between two
// characters, before an isolate whose closing one it would cut off, and leaves out the white space,
// what stands only between two characters (a zero-width space, a soft hyphen, a joiner) and the
// direction marks that would end the text. A text within the limit is given back as it is. What is kept
// is still to be checked with isLine or isLines: a direction mark inside it stays when the right-to-left
// letters it went with are cut off.
std::string cut(std::string_view text, size_t limit);

}  // namespace quorvel::VisibleText
