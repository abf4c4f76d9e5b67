#pragma once
// The small text functions the whole local-words feature shares: the comparison key of a word, the
// clean form of a typed word, the primary language of a tag, the languages people search in in a
// market, and whether a text is written in letters foreign to them. Pure; any thread.
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Records/Common/Market.h"

namespace quorvel::LocalWords {

// Folded without regard to case, diacritics and width, runs of white space made one space:
// "Éditeur  Photo" and "editeur photo" have one key. Two words are the same word when their keys are.
std::string key(std::string_view text);

// Lower-cased, without white space, punctuation or symbols at either end, runs of white space made
// one space: " Compteur, de calories! " -> "compteur, de calories".
std::string typed(std::string_view text);

// The tag lower-cased, its first non-empty piece between "-": "pt-BR" -> "pt", "zh-Hant" -> "zh";
// "en_US" -> "en_us" (only "-" splits); "" when nothing is left.
std::string primary(std::string_view tag);

// The languages people search in in the market's country, from the spoken-language table ("no" and
// "nn" as "nb"), then the market's own language when it is none of them and not the default
// language of the country's App Store storefront; the own language alone for a country the table
// does not list. Canada with fr-CA gives en, fr; a country outside the table with pt-BR gives pt.
std::vector<std::string> searchLanguages(const Market& market);

// Foreign to every one of the languages (NextSteps::isForeign of a market of each, without a
// country); false for an empty list, and whenever one of them has no letter set.
bool isForeign(std::string_view text, const std::vector<std::string>& toAll);
// isForeign of the text and the market's search languages.
bool isForeign(std::string_view text, const Market& in);

}  // namespace quorvel::LocalWords
