#pragma once
// The words with which a stored AI listing proposal is written out as plain text: its header,
// section labels, field and keyword lines, verdict, cost line and shared-listing note.
#include <cstdint>
#include <string>

namespace quorvel::Strings::ProposalText {

// "<app> · <store> · <country> (<locale>) · measurements of <day>".
std::string header(const std::string& app, const std::string& store, const std::string& country,
                   const std::string& locale, const std::string& day);
std::string live();
std::string keywordsUnknown();
std::string neverRead();
std::string proposal();
std::string added(const std::string& words);
// Begins with the minus sign U+2212.
std::string removed(const std::string& words);
std::string frozen(const std::string& fields);
std::string targets();
std::string dropped();
std::string removedFromLive();
std::string reasoning();
std::string checks();
// Begins with two spaces and a check mark, in both languages.
std::string nothingToReport();
std::string preparable();
std::string notPreparable();
std::string suggested();
std::string notMeasuredYet();
std::string popularity(const std::string& value);
std::string unknownPopularity();
std::string competition(const std::string& value);
// How often a targeted keyword occurs in the long description; 0 says it is absent.
std::string inDescription(int64_t n);
// "1 call"; every other count, 0 included, is plural.
std::string calls(int64_t n);
// The cost line: proposedIn(calls(n)), then otherModel() and usage(...) appended as they are.
std::string proposedIn(const std::string& callsText);
std::string otherModel();
// The four token counts, already grouped; begins with ": " (" : " in French).
std::string usage(const std::string& sent, const std::string& cached, const std::string& fromCache,
                  const std::string& written);
std::string tokens(const std::string& count);
std::string estimate(const std::string& value);
std::string estimateFrom(const std::string& value);
// Countries whose Google Play listing is one; `n` of them, "both" for exactly 2.
std::string shared(const std::string& countries, const std::string& locale, int64_t n);

}  // namespace quorvel::Strings::ProposalText
