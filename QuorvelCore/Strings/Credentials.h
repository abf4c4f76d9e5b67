#pragma once
// Texts about store keys the user enters: an App Store Connect key and a Google Play service account.
#include <string>

namespace quorvel::Strings::Connect {

// App Store Connect refused the token.
std::string badCredentials();
// The .p8 key cannot be read.
std::string unreadableKey();

}  // namespace quorvel::Strings::Connect

namespace quorvel::Strings::PlayConsole {

// The service account's private key cannot be read or cannot sign.
std::string unreadableKey();

}  // namespace quorvel::Strings::PlayConsole

namespace quorvel::Strings::Connections {

// The file given as a Google Play key is not a service account's key.
std::string notAServiceAccount();

}  // namespace quorvel::Strings::Connections
