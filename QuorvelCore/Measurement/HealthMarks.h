#pragma once
// Health marks: small named texts kept per user, shared by every program, that remember the health
// of measuring across runs (failed days, the last failure notice, the agent's report).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

class HealthMarks {
  public:
    // Turns the text under a key into its new one; nothing leaves the mark as it was.
    using Change = std::function<std::optional<std::string>(const std::optional<std::string>& current)>;

    virtual ~HealthMarks() = default;

    // The text under the key, or nothing.
    virtual std::optional<std::string> string(std::string_view key) const = 0;
    // Stores the text under the key, or removes the key when there is no text. Throws when the change
    // cannot be kept.
    virtual void set(std::optional<std::string> value, std::string_view key) = 0;
    // Removes the key's mark as a change that must be made: throws when the marks cannot be read at
    // the moment, since the mark may still be there. (set with no text removes a mark only where it
    // can be seen.) Marks that are always read remove it as set does.
    virtual void remove(std::string_view key) { set(std::nullopt, key); }
    // Reads, changes and writes one mark with no other change of the marks in between. Throws, as set
    // does, when the change cannot be kept.
    virtual void change(std::string_view key, const Change& change) = 0;
    // As change, but only over marks that were read: false, with the change not run, when the marks
    // cannot be read at the moment (a damaged or unreadable file), so that a mark missing for want of
    // reading is never taken for a mark that is not kept. A mark held by something other than a text
    // (a number written by hand) is given to the change as its JSON text, a mark there but damaged.
    virtual bool changeIfRead(std::string_view key, const Change& change) = 0;
    // Whether the marks were started anew over a damaged file (a copy of which is kept aside) since
    // the last settledAnew(), so that a mark missing now may have been lost with it rather than never
    // written.
    virtual bool startedAnew() const { return false; }
    // Forgets that the marks were started anew, once what they may have lost is settled: at a later
    // start, a missing mark is one that was never written or was removed.
    virtual void settledAnew() {}
};

// The marks of the user's preferences file: every access takes the preferences lock, so programs
// changing marks at the same moment keep each other's changes.
class PreferencesHealthMarks final : public HealthMarks {
  public:
    // The marks of the build's preferences domain.
    PreferencesHealthMarks();
    explicit PreferencesHealthMarks(std::string domain);

    std::optional<std::string> string(std::string_view key) const override;
    void set(std::optional<std::string> value, std::string_view key) override;
    void remove(std::string_view key) override;
    void change(std::string_view key, const Change& change) override;
    bool changeIfRead(std::string_view key, const Change& change) override;
    bool startedAnew() const override;
    void settledAnew() override;

  private:
    std::string domain_;
};

}  // namespace quorvel
