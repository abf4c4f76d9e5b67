#pragma once
// Texts of the tables the user copies or saves: column headings shared by several tables.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::Strings::Export {

// The heading of a day column.
std::string day();

std::string keyword();
std::string country();
std::string rank();
std::string over7Days();
std::string best();
std::string popularity();
std::string difficulty();
std::string competition();
std::string reviews();
std::string word();
std::string meaning();
std::string position();
std::string spreadValue(int64_t low, int64_t high);
std::string history(std::string_view from, std::string_view to);
std::string spread();
std::string yes();
std::string no();
std::string ideas(std::string_view scope);
std::string idea();
std::string alreadyTracked();
std::string keywords();
std::string field();
std::string live();
std::string characters();
std::string proposal();
std::string unknown();
std::string proposalOf(std::string_view day);
std::string place(int64_t rank);
// Why a file cannot be saved at the path the user chose.
std::string pathNotAbsolute(std::string_view path);
std::string pathNotInFolder(std::string_view path);
std::string pathNotAFile(std::string_view path);
std::string pathReadOnly(std::string_view path);
// The folder refused the new file (the file system's permission or a read-only disk).
std::string folderNotWritable(std::string_view folder);
std::string pathOfAnotherUser(std::string_view path);
// In the data, configuration or secrets folders, or one of their files under another name.
std::string pathIsKeldras(std::string_view path);
// The way to it goes through a link that another user put in a folder others may write.
std::string pathThroughOthersLink(std::string_view path);

}  // namespace quorvel::Strings::Export
