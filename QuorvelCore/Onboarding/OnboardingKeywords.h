#pragma once
// The rules of the first-run keyword step: the phrases cut from the app's name and subtitle, which
// store suggestions join them, which proposals are checked next, the automatic choice, and the texts
// of a checked proposal's chip. Pure functions: no network, database or clock.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Onboarding/KeywordCandidate.h"
#include "QuorvelCore/Search/Ideas.h"

namespace quorvel::OnboardingKeywords {

// Most keywords ticked.
inline constexpr int64_t cap = 10;
// Most proposals handed to one round of store checks.
inline constexpr int64_t checkCap = 24;

// Never taken alone as the fallback keyword.
const std::set<std::string>& articles();
// The generic words of the other languages.
const std::set<std::string>& genericElsewhere();
// Words that add no meaning to a keyword, genericElsewhere() included.
const std::set<std::string>& genericWords();

// Canonical composition (NFC), then lower case: the identity of a keyword throughout set-up.
std::string key(std::string_view text);
// The key split at every character that is neither a letter nor a number.
std::vector<std::string> words(std::string_view text);
// The keyword-sized pieces of a listing text: cut at separators (":", "|", "&", dashes between
// spaces, "and"/"et" between spaces ...), each of 1 to 4 words with a letter, lower-cased with single
// spaces; in order, repeats kept.
std::vector<std::string> phrases(std::string_view text);

// The phrases of the name, then of the subtitle, each key once; when there are none, the name's first
// word that has a letter and is no article.
std::vector<KeywordCandidate> listing(std::string_view name, const std::optional<std::string>& subtitle);
// The keys of the first `cap` listing candidates.
std::vector<std::string> preselected(const std::vector<KeywordCandidate>& candidates);
// The autocomplete queries of the candidates: each text and the first word of a longer one, each key
// once, those with a word worth searching only.
std::vector<std::string> prefixes(const std::vector<KeywordCandidate>& candidates);
// The listing candidates followed by at most 6 new suggestions per query of prefixes(listing), in the
// store's order; `suggestions` is keyed by the queries exactly as prefixes() gave them.
std::vector<KeywordCandidate> candidates(const std::vector<KeywordCandidate>& listing,
                                         const std::map<std::string, std::vector<std::string>>& suggestions);
// The first `cap` candidates whose key is not in `done`, each key once.
std::vector<KeywordCandidate> toCheck(const std::vector<KeywordCandidate>& candidates,
                                      const std::set<std::string>& done, int64_t cap);
// Whether the text has a pick's words plus generic words only (no words at all added counts too).
bool onlyAddsAGenericWord(std::string_view text, const std::vector<KeywordCandidate>& picks);
// The keys of an automatic choice of at most `cap`: the listing phrases that are no brand, with the
// store suggestions that add a meaningful word (found in the listing or `about`, when given).
std::vector<std::string> chooseForMe(const std::vector<KeywordCandidate>& candidates,
                                     const std::vector<std::string>& appNames,
                                     const std::optional<std::string>& about, int64_t cap);

// A checked proposal's chip: its place today and its difficulty ("3rd · 42/100"); nothing without a
// fact to show.
std::optional<std::string> detail(const std::optional<Ideas::Checked>& checked);
// The same facts as sentences in the interface language.
std::optional<std::string> detailHelp(const std::optional<Ideas::Checked>& checked);

}  // namespace quorvel::OnboardingKeywords
