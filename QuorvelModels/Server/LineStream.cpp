#include "QuorvelModels/Server/LineStream.h"

#include <unistd.h>

#include <cerrno>
#include <thread>

#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Base/ValidUTF8.h"

namespace quorvel {

std::shared_ptr<LineStream> LineStream::reading(int descriptor) {
    auto stream = std::make_shared<LineStream>();
    std::thread([stream, descriptor] {
        Splitter splitter(*stream);
        std::string buffer(size_t{1} << 16, '\0');
        for (;;) {
            const ssize_t count = ::read(descriptor, buffer.data(), buffer.size());
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            splitter.feed(std::string_view(buffer.data(), static_cast<size_t>(count)));
        }
        splitter.end();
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

void LineStream::Splitter::feed(std::string_view bytes) {
    size_t start = 0;
    for (;;) {
        const size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            break;
        if (pending_.empty()) {
            deliver(bytes.substr(start, end - start));
        } else {
            pending_.append(bytes.substr(start, end - start));
            deliver(pending_);
            pending_.clear();
        }
        start = end + 1;
    }
    pending_.append(bytes.substr(start));
}

void LineStream::Splitter::end() {
    if (!pending_.empty()) {
        std::string last = std::move(pending_);
        pending_.clear();
        stream_.push(repairedUTF8(last));
    }
    stream_.finish();
}

void LineStream::Splitter::deliver(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    stream_.push(repairedUTF8(line));
}

}  // namespace quorvel
