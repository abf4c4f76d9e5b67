#pragma once
// The server's one observable copy of every keyword note and tag, and the only way the server
// changes them. Lives on the main actor: its fields are read and written there only; the database
// reads and writes run off it and their results are applied back on it.
//
// Reads of notes, busy and failures are recorded, so the change watch sees them change. A concept
// is in busy exactly while one write of it runs; a second write of a busy concept is refused at once
// (false, no failure text), not queued. Writes of different concepts are not serialised here.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/Records/Search/KeywordNotes.h"
#include "QuorvelCore/Runtime/Runtime.h"

namespace quorvel {

class QuorvelDatabase;

class KeywordNotesModel : public std::enable_shared_from_this<KeywordNotesModel> {
  public:
    // Empty notes, busy set and failures; nothing is read until refresh(). Without a runtime the
    // model never reads or writes.
    explicit KeywordNotesModel(std::optional<Runtime> runtime);
    KeywordNotesModel(const KeywordNotesModel&) = delete;
    KeywordNotesModel& operator=(const KeywordNotesModel&) = delete;

    ObservationRegistrar registrar;
    // The last copy read from the database.
    Observed<KeywordNotes> notes{registrar, KeywordNotes::empty()};
    // Concepts with a write under way; every insertion and removal notifies.
    Observed<std::set<int64_t>> busy{registrar, {}};
    // The failure text of each concept's last failed write, until a later write of it succeeds.
    Observed<std::map<int64_t, std::string>> failures{registrar, {}};

    const std::optional<Runtime>& runtime() const { return runtime_; }

    // Reloads notes; a failed read keeps the old ones and reports nothing.
    MainTask<void> refresh();
    // True when the write succeeded. The note and tag rules are the database's, but for one: a text
    // holding a character no one sees (a control, direction or zero-width character; a note keeps its
    // line feeds and tabs) is refused with a failure text, and nothing is written.
    MainTask<bool> save(std::string note, int64_t conceptID);
    MainTask<bool> add(std::string tag, int64_t conceptID);
    MainTask<void> remove(std::string tag, int64_t conceptID);

  private:
    using Step = std::function<void(const Runtime&)>;
    // Whether a text that is not visible was refused: its failure text kept for the concept.
    bool refusedAsHidden(int64_t conceptID, bool visible);
    // The one write path: the step, then a fresh read of every note, off the main actor.
    MainTask<bool> write(int64_t conceptID, Step step);

    std::optional<Runtime> runtime_;
};

}  // namespace quorvel
