#pragma once
// Words worth proposing or tracking, as the advice, the better-keyword scan and the first-run keywords
// judge them. Pure functions; the word list is built once per process.
#include <set>
#include <string>
#include <string_view>

namespace quorvel::NextSteps {

// Not one of notSearchWords, not only digits, from 2 to 6 characters in Hangul, kana or Han, at least
// 3 otherwise.
bool isSearchWord(std::string_view word);
// The rules' stop and claim words, lower case.
const std::set<std::string>& notSearchWords();

}  // namespace quorvel::NextSteps
