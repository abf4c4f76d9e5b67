#pragma once
// Texts of the developer accounts: the failures and summaries of App Store Connect and the Play
// Console, and the store keys the user enters.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::Strings::Connect {

// App Store Connect refused the token.
std::string badCredentials();
// The .p8 key cannot be read.
std::string unreadableKey();
// A proposal with a blocking rule finding is written to no store.
std::string notPreparable();

// The other failures of the App Store Connect client, in the order of ASCError's cases; `detail`
// is App Store Connect's own explanation, or what could not be read.
std::string forbidden(const std::string& detail);
std::string languageMissing(const std::string& locale);
// `words` are the quoted() words a custom product page uses, joined with ", ".
std::string customPagesUse(const std::string& words);
std::string conflict(const std::string& detail);
std::string invalid(const std::string& detail);
// A request the client never sends; `request` names it.
std::string refusedByQuorvel(const std::string& request);
std::string server(int64_t status);
std::string unreadable(const std::string& detail);
// `written` are the written fields' labels; `refused` is App Store Connect's explanation.
std::string partlyWritten(const std::string& written, const std::string& refused);
std::string noEditableVersion();
std::string noEditableAppInfo();
std::string offline();

// A custom product page word between the language's quotation marks.
std::string quoted(const std::string& word);
// Details the client puts inside its failures.
std::string listExpected(const std::string& path);
std::string aPlayListing();
// The summary of a prepared change; `fields` are the written fields' labels joined with ", ".
std::string prepared(const std::string& version, const std::string& locale, const std::string& fields);
// The display name of two version states; any other state code comes back unchanged.
std::string versionState(const std::string& state);

}  // namespace quorvel::Strings::Connect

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
