/*
 * Hands lines from a producer to a coroutine waiting on a MainQueue. push and finish change the
 * state under the mutex, then post the waiting coroutine to the queue it suspended on, so it is
 * not resumed on the producer's thread. Next checks the buffer and parks under the same mutex, so
 * no wake-up falls between the two.
 */
#include "QuorvelModels/Server/LineStream.h"

#include <thread>

#include "QuorvelCore/Base/LineReader.h"
#include "QuorvelCore/Base/MainQueue.h"

namespace quorvel {

std::shared_ptr<LineStream> LineStream::reading(int descriptor) {
    auto stream = std::make_shared<LineStream>();
    // The thread's copy of the pointer keeps the stream alive until the input ends, even if the
    // consumer has dropped it.
    std::thread([stream, descriptor] {
        LineReader reader(descriptor);
        while (std::optional<LineSplitter::Line> line = reader.next())
            stream->push(std::move(line->text));
        stream->finish();
    }).detach();
    return stream;
}

void LineStream::push(std::string line) {
    std::coroutine_handle<> resume;
    MainQueue* queue = nullptr;
    TaskContext context;
    {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
        // The swap empties waiting_, so one suspension is resumed once: a second push before the
        // consumer runs only buffers its line.
        std::swap(resume, waiting_);
        queue = queue_;
        context = context_;
    }
    if (resume)
        queue->post([resume, context] {
            TaskContext::Scope scope(context);
            resume.resume();
        });
}

void LineStream::finish() {
    std::coroutine_handle<> resume;
    MainQueue* queue = nullptr;
    TaskContext context;
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
        std::swap(resume, waiting_);
        queue = queue_;
        context = context_;
    }
    if (resume)
        queue->post([resume, context] {
            TaskContext::Scope scope(context);
            resume.resume();
        });
}

bool LineStream::Next::await_ready() {
    return false;
}

bool LineStream::Next::await_suspend(std::coroutine_handle<> awaiting) {
    MainQueue* queue = MainQueue::current();
    TaskContext context = TaskContext::current();
    std::unique_lock lock(stream_->mutex_);
    if (stream_->lines_.empty() && !stream_->finished_) {
        stream_->waiting_ = awaiting;
        stream_->queue_ = queue;
        stream_->context_ = context;
        return true;
    }
    lock.unlock();
    // Off a MainQueue, false lets the coroutine go on at once.
    if (!queue)
        return false;
    // A line is there already: it is taken after the jobs waiting on the queue, so that change events
    // and tasks started by earlier requests are not held back by a burst of lines.
    queue->post([awaiting, context] {
        TaskContext::Scope scope(context);
        awaiting.resume();
    });
    return true;
}

std::optional<std::string> LineStream::Next::await_resume() {
    std::lock_guard lock(stream_->mutex_);
    if (stream_->lines_.empty())
        return std::nullopt;
    std::string line = std::move(stream_->lines_.front());
    stream_->lines_.pop_front();
    return line;
}

LineStream::Splitter::Splitter(LineStream& stream)
    : stream_(stream), lines_([&stream](LineSplitter::Line line) { stream.push(std::move(line.text)); }) {}

void LineStream::Splitter::end() {
    // Ending the splitter can still push a last unfinished line, so it comes before finish.
    lines_.end();
    stream_.finish();
}

}  // namespace quorvel
