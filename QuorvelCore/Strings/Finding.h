#pragma once
// The sentence of each finding of the listing rule checks. Most begin with the label of the field
// the finding concerns; none ends with a full stop except wordsLeftOut.
#include <cstdint>
#include <string>

namespace quorvel::Strings::Finding {

std::string tooLong(const std::string& field, int64_t count, int64_t limit, int64_t over);
std::string underFilled(const std::string& field, int64_t count, int64_t limit, int64_t unused);
std::string empty(const std::string& field);
std::string spaceAroundComma(const std::string& field);
std::string emptyKeyword(const std::string& field);
std::string plural(const std::string& field, const std::string& pluralForm, const std::string& singularForm);
std::string duplicate(const std::string& field, const std::string& word);
std::string wordApp(const std::string& field);
std::string alsoInName(const std::string& field, const std::string& word);
std::string alsoInSubtitle(const std::string& field, const std::string& word);
std::string competitorName(const std::string& field, const std::string& word);
std::string competitorWord(const std::string& field, const std::string& word);
std::string brandMissing(const std::string& field, const std::string& brand);
std::string emoji(const std::string& field);
std::string claimInTitle(const std::string& field, const std::string& word);
std::string claim(const std::string& field, const std::string& word);
std::string allCaps(const std::string& field, const std::string& word);
std::string mustKeep(const std::string& field, const std::string& word);
std::string frozenChanged(const std::string& field);
std::string removedWithoutReason(const std::string& field, const std::string& word);
std::string targetMissing(const std::string& word);
std::string unknownFact(int64_t number);
std::string repairFailed(const std::string& reason);
std::string wordsLeftOut(int64_t left, int64_t total);
std::string notAField(const std::string& name, const std::string& store, const std::string& fields);

}  // namespace quorvel::Strings::Finding
