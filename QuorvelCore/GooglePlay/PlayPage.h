#pragma once
// The pieces every Google Play page reader shares: the page body as text, the JSON data blocks the
// store embeds in its pages ("ds:4", "ds:5" ...), the store's own server-error page, package names,
// and whether a page title names a searched term. Pure functions with no state; safe on any thread.
//
// The store writes each data block as
//   AF_initDataCallback({key: '<key>', ... data:<JSON>, sideChannel: {}});</script>
// and the readers address values inside a block by index path (JSONPath::at). Blocks are read into the
// map-based AnswerJSON::Value: a block may hold objects of many thousands of keys, and the readers
// only look keys up.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/ParseError.h"

namespace quorvel::PlayPage {

// The separators a store page title puts between the searched term and the store's name, in the
// order they are tried: " - ", " – " (U+2013) and " — " (U+2014), one space on either side.
inline constexpr std::array<std::string_view, 3> titleSeparators = {" - ", " \u2013 ", " \u2014 "};

// The answer body as UTF-8 text: valid bytes unchanged, each invalid sequence replaced by U+FFFD.
// Every Play reader starts from this; no answer is refused for its encoding.
std::string text(std::string_view body);

// The JSON value of the block named `key` ("ds:4" never matches a block "ds:40"): the first block
// with that key, from its "data:" to the first ", sideChannel: {}});</script>" after it.
// Throws ParseError: serverError(status) when the block is absent and the page is the store's 5xx
// error page, missing(key) when it is absent otherwise, malformed("not JSON") when it does not parse
// or nests arrays and objects more than 256 deep (no store page comes near that).
AnswerJSON::Value dataBlock(std::string_view key, std::string_view page);

// The JSON text of the block named `key` as dataBlock finds it, else nothing.
std::optional<std::string_view> blockText(std::string_view key, std::string_view page);

// dataBlock for the block that blockText found in the page (nothing: it is not there).
AnswerJSON::Value dataBlock(std::string_view key, std::string_view page,
                            std::optional<std::string_view> found);

// Whether the bytes of the page outside the found block (all of them when it was not found) are
// valid UTF-8. The block begins and ends beside ASCII bytes, so with a block that parses (a parse
// checks its bytes) the whole page is valid.
bool isUTF8Around(std::string_view page, std::optional<std::string_view> found);

// Reads the answer body as text(body) with one pass over its bytes where it can: `read(page, found)`
// gets the page and the block `key` in it as blockText finds it. A body valid outside the block is
// read as it is, its block's bytes checked by the block's parse; it is repaired and read again only
// when that reading fails and the body is not valid throughout. The answer and every error are
// those of reading text(body).
template <typename Read>
auto readText(std::string_view key, std::string_view body, Read&& read) {
    const std::optional<std::string_view> found = blockText(key, body);
    if (isUTF8Around(body, found)) {
        try {
            return read(body, found);
        } catch (const ParseError&) {
            if (AnswerJSON::isUTF8(body))
                throw;
        }
    }
    const std::string page = text(body);
    return read(std::string_view(page), blockText(key, page));
}

// The status of the first "Error 5xx (" in the page (the store's server-error page), else nothing.
std::optional<int64_t> serverError(std::string_view page);

// The first package linked by "details?id=" in the value, searching texts and arrays depth first
// (objects, numbers and the rest are not searched). Only the first link of a text counts, and only
// when the run after it is a package (isPackage). Nothing for an absent value.
std::optional<std::string> firstDetailsPackage(const AnswerJSON::Value* value);

// An Android package name: at least two pieces split at ".", each non-empty and made of ASCII letters,
// digits and "_", the first character a letter. "com.example.app" and "com.1x" are; "com", "1com.x",
// "com..x", "com.x." and "com.x-y" are not.
bool isPackage(std::string_view text);

// Whether a page title belongs to a search for `term`, both compared in TermMatching's normal form:
// the title is the term, the term followed or preceded by a title separator, or "<term>, " followed
// by text with no further ", " that contains "google play".
bool titleMatches(std::string_view title, std::string_view term);

// The term a page's title names: the title (HTMLText::title, not trimmed) cut before the last title
// separator of any kind, or the whole title when it has none. Nothing when the page has no title.
std::optional<std::string> searchedTerm(std::string_view page);

// The language the page declares in the lang attribute of its first <html> tag ("de" of
// <html lang="de" dir="ltr">); nothing when it declares none.
std::optional<std::string> declaredLanguage(std::string_view page);

}  // namespace quorvel::PlayPage
