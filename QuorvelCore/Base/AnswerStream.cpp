#include "QuorvelCore/Base/AnswerStream.h"

#include <cstring>

namespace quorvel {

// A parser and the padded copy of the text it reads, kept for the next answer on the thread so that
// a read allocates nothing once the buffers have grown to the answers' size.
struct AnswerStream::Buffers {
    simdjson::ondemand::parser parser;
    std::unique_ptr<char[]> text;
    size_t capacity = 0;
    bool busy = false;
};

namespace {

// Buffers grown by an unusually large answer are not kept for the next one.
constexpr size_t largestKeptBytes = 16 << 20;

}  // namespace

AnswerStream::AnswerStream(std::string_view text) {
    thread_local std::unique_ptr<Buffers> kept;
    if (!kept)
        kept = std::make_unique<Buffers>();
    if (!kept->busy) {
        buffers_ = kept.get();
    } else {
        own_ = std::make_unique<Buffers>();
        buffers_ = own_.get();
    }
    buffers_->busy = true;

    const size_t needed = text.size() + simdjson::SIMDJSON_PADDING;
    if (buffers_->capacity < needed) {
        buffers_->text = std::make_unique<char[]>(needed);
        buffers_->capacity = needed;
    }
    if (!text.empty())
        std::memcpy(buffers_->text.get(), text.data(), text.size());
    std::memset(buffers_->text.get() + text.size(), 0, simdjson::SIMDJSON_PADDING);
    error_ = buffers_->parser.iterate(buffers_->text.get(), text.size(), buffers_->capacity).get(document_);
}

AnswerStream::~AnswerStream() {
    buffers_->busy = false;
    if (!own_ && buffers_->capacity > largestKeptBytes) {
        buffers_->text.reset();
        buffers_->capacity = 0;
        document_ = simdjson::ondemand::document();
        buffers_->parser = simdjson::ondemand::parser();
    }
}

}  // namespace quorvel
