#pragma once
// A notification sink for the agent's tests: keeps every note posted and answers as told.
#include <atomic>
#include <mutex>
#include <vector>

#include "QuorvelCore/Alerts/NotificationSink.h"

namespace quorvel::testing {

class NoteRecorder final : public NotificationSink {
  public:
    explicit NoteRecorder(bool delivers = true) : delivers_(delivers) {}

    bool post(const Note& note) override {
        std::lock_guard lock(mutex_);
        notes_.push_back(note);
        return delivers_;
    }
    void setDelivers(bool delivers) { delivers_ = delivers; }
    std::vector<Note> notes() const {
        std::lock_guard lock(mutex_);
        return notes_;
    }

  private:
    mutable std::mutex mutex_;
    std::atomic<bool> delivers_;
    std::vector<Note> notes_;
};

}  // namespace quorvel::testing
