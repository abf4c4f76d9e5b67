#pragma once
// What keldra-mcp says to an AI assistant and at its start: the server's instructions, the tools' and
// arguments' descriptions and every tool error. An assistant reads these as data in one fixed form,
// so they are English whatever the interface language; a failure of the system inside a tool answer
// still comes through Errors::plain in the interface language.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::Strings::MCP {

std::string instructions();

// Tool descriptions, by tool name ("apps", "status" ...); empty for a name that is no tool.
std::string toolDescription(std::string_view tool);

// Argument descriptions.
std::string dayArgument();
std::string appIDArgument();
std::string storeArgument();
std::string historyPhraseArgument();
std::string countryArgument();
std::string daysArgument();
std::string seedArgument();
std::string ideasCountryArgument();
std::string trackPhraseArgument();
std::string conceptArgument();
std::string languageArgument();
std::string followAppArgument();
std::string followCountryArgument();
std::string followStoreArgument();

// Argument checks.
std::string argumentsMustBeAnObject();
std::string unknownTool(std::string_view name);
// `takes`: the tool's argument names joined by ", ", empty when it takes none.
std::string unknownArgument(std::string_view name, std::string_view takes);
std::string mustBeAString(std::string_view name);
std::string mustBeOneOf(std::string_view name, std::string_view values);
std::string mustBeAWholeNumber(std::string_view name);
std::string isRequired(std::string_view name);
std::string longerThan(std::string_view name, int64_t limit);
// A text argument holding a line break or a character no one sees.
std::string notOneLine(std::string_view name);
std::string notACountry(std::string_view text, std::string_view storeName);
std::string badLanguage();
std::string noApp(int64_t id);
std::string appOnOtherStore(int64_t id, std::string_view store, std::string_view given);
std::string noAppOn(std::string_view store);
std::string noStorefront(std::string_view country);
std::string budgetSpent(int64_t size);

// Reading tools.
std::string dayFormat();
std::string phraseAndCountryRequired();
std::string notTracked(std::string_view phrase, std::string_view app, std::string_view country);
std::string seedRequired();
std::string storesUnreachable();
std::string storeDidNotAnswer();

// Adding tools.
std::string isACompetitor(std::string_view name);
std::string phraseAndTwoLetterCountry();
std::string conceptNotSaved();
std::string keywordNotSaved();
std::string appReference();
std::string isYourApp(std::string_view name);
std::string firstRank();

// The program's start.
std::string noDatabase(std::string_view path);
std::string startFailed(std::string_view error);

}  // namespace quorvel::Strings::MCP
