#pragma once
// The sentence of each finding of the listing rule checks. Most begin with the label of the field
// the finding concerns; none ends with a full stop except wordsLeftOut.
#include <cstdint>
#include <string>

namespace quorvel::Strings::Finding {

// "Subtitle: 33/30 characters, 3 too many": `over` is count minus limit, `unused` limit minus count.
std::string tooLong(const std::string& field, int64_t count, int64_t limit, int64_t over);
std::string underFilled(const std::string& field, int64_t count, int64_t limit, int64_t unused);
// The label, a space and the word: no colon.
std::string empty(const std::string& field);
std::string spaceAroundComma(const std::string& field);
std::string emptyKeyword(const std::string& field);
std::string plural(const std::string& field, const std::string& pluralForm, const std::string& singularForm);
std::string duplicate(const std::string& field, const std::string& word);
std::string wordApp(const std::string& field);
// A word also in the name; alsoInSubtitle() serves a word also in any other field.
std::string alsoInName(const std::string& field, const std::string& word);
std::string alsoInSubtitle(const std::string& field, const std::string& word);
std::string competitorName(const std::string& field, const std::string& word);
std::string competitorWord(const std::string& field, const std::string& word);
std::string brandMissing(const std::string& field, const std::string& brand);
std::string emoji(const std::string& field);
// A claim in the Google Play title; claim() serves the same claim anywhere else.
std::string claimInTitle(const std::string& field, const std::string& word);
std::string claim(const std::string& field, const std::string& word);
std::string allCaps(const std::string& field, const std::string& word);
std::string mustKeep(const std::string& field, const std::string& word);
std::string frozenChanged(const std::string& field);
std::string removedWithoutReason(const std::string& field, const std::string& word);
// Findings on the proposal as a whole: no field label in front.
std::string targetMissing(const std::string& word);
std::string unknownFact(int64_t number);
std::string repairFailed(const std::string& reason);
// "words" whatever the numbers.
std::string wordsLeftOut(int64_t left, int64_t total);
// A name that matches no field of the store; `fields` lists the store's field names.
std::string notAField(const std::string& name, const std::string& store, const std::string& fields);

}  // namespace quorvel::Strings::Finding
