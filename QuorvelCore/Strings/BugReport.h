#pragma once
// The texts of the bug report e-mail: its subject, the questions for the user and the context lines.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::Strings::BugReport {

// "Bug in Keldra <version>".
std::string subject(std::string_view version);
std::string happened();
std::string expected();
std::string steps();
std::string contextHeader();
// "Interface: <interface>", then " · region <region>" when there is one.
std::string interface(std::string_view interface, const std::optional<std::string>& region);
// The four counts; the words stay plural for every count.
std::string apps(int64_t mine, int64_t others, int64_t keywords, int64_t countries);
std::string lastMeasurement(std::string_view text);
std::string page(std::string_view name);

// The sidebar's button and its help, which names the support address.
std::string button();
std::string buttonHelp();
// The notice when a mail app opened the report, and when none did and the report was copied instead.
std::string opened();
std::string copied();
// The notice when neither a mail app nor a clipboard program could be started.
std::string notCopied();

}  // namespace quorvel::Strings::BugReport
