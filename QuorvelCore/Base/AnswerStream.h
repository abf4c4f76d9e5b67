#pragma once
// Reading an outside JSON answer on demand, for the readers that take a few values out of a large
// answer: simdjson's On-Demand front end walks the text forward once, and whatever a reader skips is
// never built. It checks less than a full parse: the values a reader skips are only bracketed, not
// checked (a bad number or literal inside them goes unseen), so a reader that must refuse every text
// AnswerJSON refuses reads through AnswerJSON whenever it cannot tell.
//
// This header brings in simdjson: include it only from the .cpp files of readers, and list those in
// the top-level CMakeLists.txt with AnswerJSON.cpp (simdjson's classes must be laid out alike in every
// file that sees them; the definition below does that for a file compiled without it).
#ifndef SIMDJSON_THREADS_ENABLED
#define SIMDJSON_THREADS_ENABLED 1
#endif
#include <simdjson.h>

#include <cstddef>
#include <memory>
#include <string_view>

namespace quorvel {

// One answer being read on demand. The text is copied into a padded buffer of this thread (simdjson
// reads a little past the end), so the caller's text may be any view and need not outlive the stream;
// the texts the document hands out live as long as the stream. A stream is read on the thread that
// made it. Streams may nest: one made while another is open on the thread gets buffers of its own.
class AnswerStream {
  public:
    explicit AnswerStream(std::string_view text);
    ~AnswerStream();
    AnswerStream(const AnswerStream&) = delete;
    AnswerStream& operator=(const AnswerStream&) = delete;

    // SUCCESS, or what simdjson's first pass over the whole text met (bad UTF-8, an unclosed string,
    // a control character inside a string, an empty text...): then the document holds nothing.
    simdjson::error_code error() const { return error_; }

    // The document, to be read forward once.
    simdjson::ondemand::document& document() { return document_; }

    // Whether only whitespace follows what has been read: true after the root value is read in full
    // when nothing trails it.
    bool atEnd() { return document_.current_location().error() == simdjson::OUT_OF_BOUNDS; }

  private:
    struct Buffers;

    Buffers* buffers_ = nullptr;
    std::unique_ptr<Buffers> own_;  // a nested stream's
    simdjson::ondemand::document document_;
    simdjson::error_code error_ = simdjson::SUCCESS;
};

}  // namespace quorvel
