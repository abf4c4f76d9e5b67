#pragma once
// Texts of the apps page: adding and removing apps, tracking keywords, and the roles of followed apps.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::Strings::Apps {

std::string title();
std::string addApp();
std::string linkPlaceholder();
std::string shortName();
std::string itsMine();
std::string add();
std::string trackedApps();
std::string mine();
std::string competitor();
std::string keywordsTracked(int64_t n);
std::string remove();
std::string trackKeyword();
std::string choose();
std::string meaningPlaceholder();
std::string country();
std::string playLanguage();
std::string wordTyped();
std::string track();
std::string meaningNote();
std::string removeQuestion(std::string_view name);
std::string removeWithHistory();
std::string removeMessage();

}  // namespace quorvel::Strings::Apps
