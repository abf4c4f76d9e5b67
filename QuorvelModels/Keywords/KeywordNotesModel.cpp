/*
 * Holds the notes and tags of keywords for the screens and writes changes to the database off the
 * main thread. Saving, adding and removing each build a step and pass it to one shared write,
 * which runs the step, reads all notes again and publishes them. Beside the notes it keeps the
 * concepts being written and the last failure text of each concept. Without a runtime, nothing is
 * read or written.
 */
#include "QuorvelModels/Keywords/KeywordNotesModel.h"

#include <exception>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Base/VisibleText.h"
#include "QuorvelCore/Database/NoteStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Records/Search/KeywordTags.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notes.h"

namespace quorvel {

KeywordNotesModel::KeywordNotesModel(std::optional<Runtime> runtime) : runtime_(std::move(runtime)) {}

MainTask<void> KeywordNotesModel::refresh() {
    if (!runtime_)
        co_return;
    // Keeps the model alive while the coroutine is suspended, and with it the runtime that the
    // borrowed database belongs to. The model must therefore be owned by a shared pointer.
    const std::shared_ptr<KeywordNotesModel> self = shared_from_this();
    // The work borrows from the frame, which outlives it.
    const QuorvelDatabase* db = runtime_->db.get();
    // A refresh that fails keeps the notes it has.
    std::optional<KeywordNotes> read = co_await offMain([db] {
        return orElse(
            "keyword notes refresh", [db] { return std::optional(NoteStore::keywordNotes(*db)); },
            [](const std::exception_ptr&) { return std::optional<KeywordNotes>(); });
    });
    if (!read)
        co_return;
    notes = std::move(*read);
}

// True only when the step ran and the notes were read again. Every way out after the concept is
// marked busy must clear the mark, or later writes to that concept would all be turned away.
MainTask<bool> KeywordNotesModel::write(int64_t conceptID, Step step) {
    if (!runtime_)
        co_return false;
    // One write at a time for each concept; others may overlap. Nothing suspends between this test
    // and the insert below, so a second call cannot slip in between.
    if (busy.untracked().contains(conceptID))
        co_return false;
    const std::shared_ptr<KeywordNotesModel> self = shared_from_this();
    busy.mutate([&](std::set<int64_t>& concepts) { concepts.insert(conceptID); });
    const Runtime runtime = *runtime_;
    std::optional<KeywordNotes> read;
    std::exception_ptr failure;
    try {
        // Reading in the same job, after the step, lets the published notes include the change.
        read = co_await offMain([&runtime, &step] {
            step(runtime);
            return NoteStore::keywordNotes(*runtime.db);
        });
    } catch (const CancellationError&) {
        // Cancellation is not a failure to show: the mark is cleared, no text is stored, and the
        // exception goes on to the caller.
        busy.mutate([&](std::set<int64_t>& concepts) { concepts.erase(conceptID); });
        throw;
    } catch (...) {
        logUnexpected("keyword note write");
        failure = std::current_exception();
    }
    if (failure) {
        const std::string text = Strings::Notes::failed(Strings::Errors::plain(failure));
        failures.mutate([&](std::map<int64_t, std::string>& texts) { texts[conceptID] = text; });
        busy.mutate([&](std::set<int64_t>& concepts) { concepts.erase(conceptID); });
        co_return false;
    }
    // The new notes are in place before the old failure text goes and the busy mark is lifted.
    notes = std::move(*read);
    if (failures.untracked().contains(conceptID))
        failures.mutate([&](std::map<int64_t, std::string>& texts) { texts.erase(conceptID); });
    busy.mutate([&](std::set<int64_t>& concepts) { concepts.erase(conceptID); });
    co_return true;
}

// True means refused, with the reason already stored as the concept's failure text.
bool KeywordNotesModel::refusedAsHidden(int64_t conceptID, bool visible) {
    if (visible)
        return false;
    const std::string text = Strings::Notes::failed(Strings::Notes::hiddenCharacter());
    failures.mutate([&](std::map<int64_t, std::string>& texts) { texts[conceptID] = text; });
    return true;
}

// Each step refers to the text in the caller's frame, which outlives the write it awaits.
MainTask<bool> KeywordNotesModel::save(std::string note, int64_t conceptID) {
    // A blank note passes the test and goes on to the store.
    if (refusedAsHidden(conceptID, VisibleText::isBlank(note) || VisibleText::isLines(note)))
        co_return false;
    const std::string* text = &note;
    Step step = [text, conceptID](const Runtime& runtime) {
        NoteStore::setNote(*runtime.db, *text, conceptID, runtime.now());
    };
    const bool saved = co_await write(conceptID, std::move(step));
    co_return saved;
}

MainTask<bool> KeywordNotesModel::add(std::string tag, int64_t conceptID) {
    // A tag's white space, line feeds among it, becomes single spaces as it is cleaned; what is kept
    // is the cleaned tag, which must read as well as the typed one.
    const bool shown = VisibleText::isLines(tag) && KeywordTags::clean(tag);
    // Blank text is let through here too; otherwise both the typed and the cleaned tag must hold
    // up.
    if (refusedAsHidden(conceptID, VisibleText::isBlank(tag) || shown))
        co_return false;
    const std::string* text = &tag;
    Step step = [text, conceptID](const Runtime& runtime) {
        NoteStore::addTag(*runtime.db, *text, conceptID);
    };
    const bool saved = co_await write(conceptID, std::move(step));
    co_return saved;
}

// Needs no visibility test, so a tag with hidden characters can still be removed. The outcome is
// not returned, but a failed write leaves its text in the failures.
MainTask<void> KeywordNotesModel::remove(std::string tag, int64_t conceptID) {
    const std::string* text = &tag;
    Step step = [text, conceptID](const Runtime& runtime) {
        NoteStore::removeTag(*runtime.db, *text, conceptID);
    };
    co_await write(conceptID, std::move(step));
}

}  // namespace quorvel
