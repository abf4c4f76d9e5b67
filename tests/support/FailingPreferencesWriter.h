#pragma once
// Makes every write of a changed preferences file fail with one errno for the object's lifetime, as a
// full disk (ENOSPC) or a folder the user cannot write (EACCES) makes it fail, whoever runs the test:
// root writes into a read-only folder all the same.
#include <filesystem>
#include <string_view>

#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/Linux.h"

namespace quorvel::testing {

class FailingPreferencesWriter {
  public:
    explicit FailingPreferencesWriter(int code)
        : replaced_(Linux::detail::replacePreferencesWriter(
              [code](const std::filesystem::path& file, std::string_view) {
                  throw FileError("write the temporary file for", file, code);
              })) {}
    ~FailingPreferencesWriter() { Linux::detail::replacePreferencesWriter(std::move(replaced_)); }
    FailingPreferencesWriter(const FailingPreferencesWriter&) = delete;
    FailingPreferencesWriter& operator=(const FailingPreferencesWriter&) = delete;

  private:
    Linux::detail::PreferencesWriter replaced_;
};

}  // namespace quorvel::testing
