#pragma once
// Texts of the settings page. The labels of the appearance choices are in Strings/Appearance.h.
#include <string>
#include <string_view>

#include "QuorvelCore/Vocabulary/UILanguage.h"

namespace quorvel {

// The settings page's name of the choice: the system choice in the interface language, the two
// languages each in its own ("English", "Français").
std::string label(LanguageChoice choice);

}  // namespace quorvel

namespace quorvel::Strings::Settings {

// The language choice that follows the system's language.
std::string languageSystem();

std::string backup();
std::string wakeToggle();
std::string wakeNote();
std::string wakeOn(std::string_view time);
std::string wakeTaken(std::string_view schedule);
std::string wakeBehind(std::string_view wake, std::string_view measurement);
std::string wakeMove(std::string_view time);
std::string wakeCancelled();
std::string wakeFailed(std::string_view message);
std::string backupToggle();
std::string backupNote();
// The switch was written off when a damaged settings file was started anew without showing it.
std::string backupReset();
// The same when the start anew was over a settings file that was gone, not damaged.
std::string backupResetAsGone();
std::string language();
std::string languageNote();
// The language went back to the system's when a damaged settings file was started anew without
// showing the choice whole.
std::string languageReset();
std::string dailyMeasurement();
std::string apply();
std::string applying();
std::string scheduleNote();
std::string notifications();
std::string notificationsNote();
std::string openNotificationSettings();
std::string appleAds();
std::string keysSaved();
std::string delete_();
std::string privateKey();
std::string saveInKeychain();
std::string adsKeysSaved();
std::string keysStay();
std::string keySaved();
std::string save();
std::string data();
std::string showInFinder();
std::string backups();
std::string exportHistoryHelp();
std::string dataNote();
std::string aiAssistant();
std::string aiAssistantNote();
std::string copy();
std::string copied();
std::string title();

}  // namespace quorvel::Strings::Settings
