#pragma once
// The failures and summaries of the App Store Connect client.
#include <cstdint>
#include <string>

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
