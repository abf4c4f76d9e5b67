#pragma once
// The base of every error the system throws. Each error family of the system is one class deriving
// from Error that carries its case; Strings::Errors::plain turns any of them into a short text.
#include <exception>
#include <string>
#include <string_view>

namespace quorvel {

class Error : public std::exception {
  public:
    explicit Error(std::string detail) : detail_(std::move(detail)) {}
    // A developer-facing description: never shown to users as it is.
    const char* what() const noexcept override { return detail_.c_str(); }
    const std::string& detail() const { return detail_; }

  private:
    std::string detail_;
};

// For the catch-all of a step that answers instead of passing the error on: logs `where` and the
// caught exception when it is not an Error (a bug of ours, or a library's exception that no one turned
// into one), so that it shows in the log rather than passing for an ordinary failure. An Error is the
// caller's to answer and is not logged here. True when it logged: the caller then knows the failure
// says nothing about what it was reading. Never throws.
bool logUnexpected(std::string_view where,
                   const std::exception_ptr& error = std::current_exception()) noexcept;
// The same for an exception at hand, caught or not.
bool logUnexpected(std::string_view where, const std::exception& error) noexcept;

}  // namespace quorvel
