#pragma once
// The failures and summaries of the Google Play Console publisher.
#include <cstdint>
#include <string>

namespace quorvel::Strings::PlayConsole {

// The service account's private key cannot be read or cannot sign.
std::string unreadableKey();

// What a Google Play listing publisher refuses: a proposal for the other store.
std::string anAppStoreListing();
// The token endpoint refused the service account.
std::string badCredentials();
// The Play Console denies the account access; `googleMessage` is Google's own text.
std::string forbidden(const std::string& googleMessage);
// The listing has no version in `language`.
std::string languageMissing(const std::string& language);
// Details of an unreadable answer.
std::string noEditID();
std::string noToken();
// The live listing in `language` already holds the proposed texts.
std::string nothingToChange(const std::string& language);
// No connection: nothing reached Google.
std::string offline();
// The texts were saved as changes not sent for review; `fields` are the written slots' labels.
std::string prepared(const std::string& language, const std::string& fields);
// A request the publisher never sends; `what` names it.
std::string refusedByQuorvel(const std::string& what);
// The Play Console refused the change; `googleMessage` is Google's own text.
std::string rejected(const std::string& googleMessage);
// Google kept failing with this HTTP status.
std::string server(int64_t status);
// Google's answer lacks what was needed; `detail` says what.
std::string unreadable(const std::string& detail);

}  // namespace quorvel::Strings::PlayConsole
