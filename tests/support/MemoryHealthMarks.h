#pragma once
// Health marks kept in memory, for tests of code that reads and writes marks without the preferences file.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Measurement/HealthMarks.h"

namespace quorvel::testing {

class MemoryHealthMarks final : public HealthMarks {
  public:
    std::map<std::string, std::string, std::less<>> marks;
    // When set, every change is refused with this errno, as the preferences file refuses one on a
    // full disk (ENOSPC) or in a read-only folder.
    std::optional<int> refusing;

    std::optional<std::string> string(std::string_view key) const override {
        const auto found = marks.find(key);
        return found == marks.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    void set(std::optional<std::string> value, std::string_view key) override {
        refuse();
        if (value)
            marks[std::string(key)] = std::move(*value);
        else if (const auto found = marks.find(key); found != marks.end())
            marks.erase(found);
    }
    void change(std::string_view key, const Change& change) override {
        if (std::optional<std::string> next = change(string(key))) {
            refuse();
            marks[std::string(key)] = std::move(*next);
        }
    }
    // Marks in memory are always read.
    bool changeIfRead(std::string_view key, const Change& change) override {
        this->change(key, change);
        return true;
    }

  private:
    void refuse() const {
        if (refusing)
            throw FileError("write the temporary file for", "preferences.json", *refusing);
    }
};

}  // namespace quorvel::testing
