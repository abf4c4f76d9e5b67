#pragma once
// Short, stable texts for the parts of a listing that are too long or too variable to keep as they
// are, so that two daily snapshots can tell whether they changed: the long description, the list of
// screenshots, and the identity of an image address (the same picture served at another size or
// rendition compares equal).
//
// All are pure and total: any text, the empty one included, has an answer.
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::ListingHash {

// SHA-256 of the UTF-8 bytes, as 64 lower-case hexadecimal digits.
std::string sha256(std::string_view text);

// The digest of a description with its white space made uniform: composed to NFC, split at every
// character (grapheme) whose first scalar has the White_Space property, empty pieces dropped, the
// pieces joined with one U+0020. Other differences (case, punctuation, words) change the digest.
std::string text(std::string_view description);

// The same digest found by walking every character of the whole text, without text()'s shortcut for
// ASCII: the reference that shortcut is checked against.
std::string textByCharacters(std::string_view description);

// One digest over the identities of the screenshot addresses, in page order, joined by line feeds.
// The order counts.
std::string screenshots(const std::vector<std::string>& addresses);

// The part of an image address that names the picture. After the first "/image/thumb/": the rest up
// to (not including) its last "/", or the whole rest when it holds none. Without that marker: the
// first run of characters other than "=" (rendition options after an "=" are dropped); the address
// itself when it has no such run.
std::string identity(std::string_view address);

}  // namespace quorvel::ListingHash
