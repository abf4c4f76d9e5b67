#pragma once
// Texts of the window's navigation: sidebar items, the app switcher and the counts in their helps.
#include <cstdint>
#include <string>

namespace quorvel::Strings::Nav {

std::string overview();
std::string keywords();
std::string competitors();
std::string traffic();
std::string improve();
std::string toDo();
std::string findKeywords();
std::string yourListing();
std::string settings();
std::string addOrRemoveApps();
std::string switchApp();
std::string yourApps();
std::string competitor();
// Google Play whenever the product is in no Apple store, even when it is in no store at all.
std::string platforms(bool appStore, bool googlePlay);
std::string keywordsHelp(int64_t n);
std::string toDoHelp(int64_t n);

}  // namespace quorvel::Strings::Nav
