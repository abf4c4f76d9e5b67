#pragma once
// The base of every error the system throws. Each error family of the system is one class deriving
// from Error that carries its case; Strings::Errors::plain turns any of them into a short text.
#include <exception>
#include <string>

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

}  // namespace quorvel
