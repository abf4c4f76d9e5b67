#pragma once
// The problem a preferences file that does not read puts on every page: nothing is sent out
// meanwhile, and no setting shown is what it holds. Every refresh reads it, and so does each of the
// program's own writes of the file (a write starts a damaged file anew), which brings no refresh.
#include <optional>
#include <string>

namespace quorvel {

class AppModel;

namespace PreferencesProblem {

// The problem as the file reads now; none while it reads. Any thread: it reads the file.
std::optional<std::string> read();
// Puts the problem read among the model's problems, or takes it off. Main thread.
void show(AppModel& model, std::optional<std::string> problem);
// Both, after the program's own write of the file on the main thread.
void readAgain(AppModel& model);

}  // namespace PreferencesProblem

}  // namespace quorvel
