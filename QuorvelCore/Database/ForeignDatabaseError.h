#pragma once
// A database file at the path that another program made: it holds tables but no record of Keldra's
// migrations. It is refused and left as it is, at a start as when it is renamed over a file in use.
#include <filesystem>
#include <string>

#include "QuorvelCore/Base/DescribedError.h"

namespace quorvel {

class ForeignDatabaseError : public DescribedError {
  public:
    std::string plainText() const override;

    explicit ForeignDatabaseError(std::filesystem::path file);
    const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path file_;
};

}  // namespace quorvel
