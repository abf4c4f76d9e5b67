#pragma once
// Texts of the overview's To Watch items: a new name-watch item and a competitor's listing changes.
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Competitors/RivalChange.h"

namespace quorvel::Strings::ToWatch {

// Where and when a competitor's change was seen, the day as today, yesterday or "d MMMM".
std::string rivalWhere(const std::vector<std::string>& countries, const Day& day, const Day& today);
std::string new_();
std::string nameWatchDetail();
std::string opensItsPage();
// One change in a sentence; several as a list of field, before and after.
std::string rivalChange(std::string_view name, Store store, const std::vector<RivalChange>& changes);
// The countries of all the changes, each once, in the overview's country order.

std::string rivalWhere(const std::vector<RivalChange>& changes, const Day& day, const Day& today);

}  // namespace quorvel::Strings::ToWatch
