#pragma once
// The error of stored data that cannot be turned back into values: a row whose text names no day, a
// store value no version wrote, an app that was never saved. Its one case carries a short text that
// names what failed to read ("app store", "observation day"); two errors are equal when their texts
// are. The interface shows one fixed text for all of them, whatever the text says.
#include <string>

#include "QuorvelCore/Base/DescribedError.h"

namespace quorvel {

class StorageError : public DescribedError {
  public:
    std::string plainText() const override;

    static StorageError corrupt(std::string text) { return StorageError(std::move(text)); }

    // What failed to read, as the thrower named it.
    const std::string& text() const { return detail(); }

    bool operator==(const StorageError& other) const { return text() == other.text(); }

  private:
    explicit StorageError(std::string text) : DescribedError(std::move(text)) {}
};

}  // namespace quorvel
