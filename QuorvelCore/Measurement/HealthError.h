#pragma once
// What stops a measuring run before it reads anything: the disk is almost full.
#include <cstdint>

#include "QuorvelCore/Base/DescribedError.h"

namespace quorvel {

class HealthError : public DescribedError {
  public:
    std::string plainText() const override;

    // The free bytes left on the disk of the data folder.
    static HealthError diskAlmostFull(int64_t available);

    int64_t available() const { return available_; }
    bool operator==(const HealthError& other) const { return available_ == other.available_; }

  private:
    explicit HealthError(int64_t available);
    int64_t available_;
};

}  // namespace quorvel
