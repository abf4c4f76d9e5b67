#pragma once
// A ProposalAI that answers from a script: each send takes the next reply or error, in order, and
// keeps the request it was given. Safe from several threads.
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "QuorvelCore/AI/ProposalAI.h"

namespace quorvel::testing {

class ScriptedAI final : public ProposalAI {
  public:
    using Step = std::variant<AIReply, std::exception_ptr>;

    explicit ScriptedAI(std::vector<Step> steps, std::string source = "scripted")
        : steps_(steps.begin(), steps.end()), source_(std::move(source)) {}

    std::string source() const override { return source_; }

    AIReply send(const AIRequest& request) override {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        if (steps_.empty())
            throw std::logic_error("ScriptedAI: no step left");
        Step step = std::move(steps_.front());
        steps_.pop_front();
        if (auto* error = std::get_if<std::exception_ptr>(&step))
            std::rethrow_exception(*error);
        return std::get<AIReply>(step);
    }

    std::vector<AIRequest> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

  private:
    mutable std::mutex mutex_;
    std::deque<Step> steps_;
    std::vector<AIRequest> requests_;
    std::string source_;
};

template <typename E>
ScriptedAI::Step failWith(E error) {
    return std::make_exception_ptr(std::move(error));
}

}  // namespace quorvel::testing
