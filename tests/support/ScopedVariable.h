#pragma once
// Sets (or removes) one environment variable for a test's lifetime and puts the old value back.
#include <stdlib.h>

#include <optional>
#include <string>
#include <utility>

namespace quorvel::testing {

class ScopedVariable {
  public:
    ScopedVariable(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
        if (const char* old = ::getenv(name_.c_str()))
            saved_ = old;
        put(value);
    }
    ~ScopedVariable() { put(saved_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    void put(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name_.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }
    std::string name_;
    std::optional<std::string> saved_;
};

}  // namespace quorvel::testing
