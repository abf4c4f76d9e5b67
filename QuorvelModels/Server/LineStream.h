#pragma once
// The request lines of standard input, handed from a reader thread to the main actor.
//
// The buffer has no limit: the reader takes every line at once, whatever the consumer is doing, and
// lines still buffered at the end of input are delivered before the end is. One producer, one
// consumer awaiting next() on a MainQueue.
#include <coroutine>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/LineSplitter.h"

namespace quorvel {

class MainQueue;

class LineStream : public std::enable_shared_from_this<LineStream> {
  public:
    // A stream fed by a new thread that reads the descriptor to its end. A line ends at a line feed,
    // which is removed with a carriage return just before it; a last line without a line feed is
    // still delivered; an empty line is delivered as an empty text; invalid UTF-8 becomes U+FFFD.
    static std::shared_ptr<LineStream> reading(int descriptor);

    // The producer's side.
    void push(std::string line);
    void finish();

    // co_await stream.next(): the next line, or nothing once the input has ended and every line has
    // been taken. On a MainQueue it always suspends: a line already buffered is taken only after the
    // jobs that were waiting on the queue have run.
    class Next {
      public:
        explicit Next(std::shared_ptr<LineStream> stream) : stream_(std::move(stream)) {}
        bool await_ready();
        bool await_suspend(std::coroutine_handle<> awaiting);
        std::optional<std::string> await_resume();

      private:
        std::shared_ptr<LineStream> stream_;
    };
    Next next() { return Next(shared_from_this()); }

    // Splits raw input into lines as the reader does (LineSplitter): feed the bytes as they come,
    // then end(), which ends the stream too.
    class Splitter {
      public:
        explicit Splitter(LineStream& stream);
        void feed(std::string_view bytes) { lines_.feed(bytes); }
        void end();

      private:
        LineStream& stream_;
        LineSplitter lines_;
    };

  private:
    std::mutex mutex_;
    std::deque<std::string> lines_;
    bool finished_ = false;
    std::coroutine_handle<> waiting_;
    MainQueue* queue_ = nullptr;
    TaskContext context_;
};

}  // namespace quorvel
