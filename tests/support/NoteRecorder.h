#pragma once
// A notification sink for the tests: keeps every note posted and answers as told, from the answers
// given in turn first, then with the standing answer.
#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

#include "QuorvelCore/Measurement/NotificationSink.h"

namespace quorvel::testing {

class NoteRecorder final : public NotificationSink {
  public:
    explicit NoteRecorder(bool delivers = true) : delivers_(delivers) {}

    bool post(const Note& note) override {
        std::lock_guard lock(mutex_);
        notes_.push_back(note);
        if (inTurn_.empty())
            return delivers_;
        const bool answer = inTurn_.front();
        inTurn_.pop_front();
        return answer;
    }
    void setDelivers(bool delivers) { delivers_ = delivers; }
    // The answers of the next posts, one each, before the standing answer.
    void answerInTurn(const std::vector<bool>& answers) {
        std::lock_guard lock(mutex_);
        inTurn_.insert(inTurn_.end(), answers.begin(), answers.end());
    }
    void clear() {
        std::lock_guard lock(mutex_);
        notes_.clear();
    }
    std::vector<Note> notes() const {
        std::lock_guard lock(mutex_);
        return notes_;
    }

  private:
    mutable std::mutex mutex_;
    std::atomic<bool> delivers_;
    std::deque<bool> inTurn_;
    std::vector<Note> notes_;
};

}  // namespace quorvel::testing
