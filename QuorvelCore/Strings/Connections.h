#pragma once
// The store connections block of the settings page: the store keys the user enters.
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::Strings::Connections {

// The store connections block of the settings page: the App Store Connect keys (one per team) with
// their test and removal, and the Google Play service account.
std::string title();
std::string appStoreConnectKey();
std::string appStoreConnectNote();
std::string chooseKeyFile();
std::string appStoreConnectKeys();
std::string keyRow(std::string_view keyID);
std::string keptKey();
std::string test();
std::string testing();
std::string testHelp();
// The apps a tested key sees, their names joined by Strings::list (seesNothing() when it sees none).
std::string sees(const std::vector<std::string>& apps);
std::string seesNothing();
std::string testFailed(std::string_view detail);
std::string remove();
std::string removeQuestion(std::string_view keyID);
std::string removeMessage();
std::string addAnotherKey();
std::string addAnotherHelp();
std::string cancel();
std::string playServiceAccount();
std::string playNote();
std::string chooseJSONFile();
std::string connected();
// The file given as a Google Play key is not a service account's key.
std::string notAServiceAccount();

}  // namespace quorvel::Strings::Connections
