#pragma once
// Texts of keyword notes and tags.
#include <string>
#include <string_view>

namespace quorvel::Strings::Notes {

std::string title();
std::string help();
std::string everyCountry(std::string_view label);
std::string sharedEverywhere();
std::string placeholder();
std::string save();
std::string saving();
std::string cancel();
std::string saved();
std::string tags();
std::string noTag();
std::string addTag();
std::string add();
std::string remove(std::string_view tag);
std::string yourTags();
std::string addThis(std::string_view tag);
std::string failed(std::string_view reason);
// Why a note or tag holding a control, direction or zero-width character is not saved.
std::string hiddenCharacter();
// What such a text holds, for a sentence of its own: "a character that isn’t shown (…)".
std::string unshownCharacter();
std::string allTags();
std::string filterHelp();
std::string allHelp();
std::string hasNote(std::string_view note);

}  // namespace quorvel::Strings::Notes
