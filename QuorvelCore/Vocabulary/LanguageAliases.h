#pragma once
// The rule by which two language tags name the same language, whatever code each writes it with: a
// store page may declare an older or a macrolanguage code for the language asked ("iw" for "he"), while
// a page in another script of the language ("zh-CN" for "zh-TW") is another storefront's.
#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel::LanguageAliases {

// The longest tag read, in bytes. A real tag with its script, region, variants and an extension or
// two holds a few dozen characters; a longer one names no language and is not split at all.
inline constexpr size_t longestTag = 64;

// The language subtag of a tag (its text up to the first "-" or "_"), lower-cased and put in its
// canonical code by ICU's alias tables: "IW-il" gives "he", "tl" gives "fil", "sh" gives "sr". A
// subtag that is not two to eight ASCII letters is only lower-cased; a tag past longestTag gives the
// empty text.
std::string language(std::string_view tag);

// The script a tag's text is written in: its own script subtag ("sr-Latn"), else the likely script of
// its canonical language in its region, as ICU's addLikelySubtags gives it ("zh-CN" Hans, "zh-TW" and
// "zh-HK" Hant, "sr" Cyrl); empty when ICU knows none, and for a tag past longestTag.
std::string script(std::string_view tag);

// Whether two tags name the same language: each has a language subtag of letters, their canonical
// language subtags are the same or one is the macrolanguage of the other where ICU's aliases keep both
// codes ("no" of "nb" and "nn"; "nb" and "nn" are two languages), and their scripts are the same.
// "en" and "en-US", "pt-BR" and "PT", "iw" and "he-IL" are the same; "zh-CN" and "zh-TW", "sr-Latn"
// and "sr-Cyrl" are not, nor is "-fr" or a tag past longestTag any language.
bool sameLanguage(std::string_view a, std::string_view b);

}  // namespace quorvel::LanguageAliases
