#include "QuorvelCore/Base/AnswerTokens.h"

#include <simdjson.h>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorvel {

// simdjson's parser state for its first pass and the padded copy of the text, kept for the next
// answer on the thread so that a read allocates nothing once they have grown to the answers' size.
struct AnswerTokens::Buffers {
    std::unique_ptr<simdjson::internal::dom_parser_implementation> parser;
    size_t parserCapacity = 0;
    std::unique_ptr<char[]> text;
    size_t capacity = 0;
    bool busy = false;
};

namespace {

static_assert(AnswerTokens::padding >= simdjson::SIMDJSON_PADDING);

// Buffers grown by an unusually large answer are not kept for the next one.
constexpr size_t largestKeptBytes = 16 << 20;

// Copies `size` bytes and tells whether a backslash was among them, in one pass over the bytes.
bool copyFindingBackslashes(char* to, const char* from, size_t size) {
    size_t done = 0;
#if defined(__SSE2__)
    const __m128i backslash = _mm_set1_epi8('\\');
    __m128i found = _mm_setzero_si128();
    for (; done + 64 <= size; done += 64) {
        for (size_t lane = 0; lane < 64; lane += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + done + lane));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + done + lane), bytes);
            found = _mm_or_si128(found, _mm_cmpeq_epi8(bytes, backslash));
        }
    }
    bool any = _mm_movemask_epi8(found) != 0;
#else
    bool any = false;
#endif
    if (done < size) {
        std::memcpy(to + done, from + done, size - done);
        any = any || std::memchr(from + done, '\\', size - done) != nullptr;
    }
    return any;
}

}  // namespace

AnswerTokens::AnswerTokens(std::string_view text) {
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

    // Positions are 32-bit.
    if (text.size() >= UINT32_MAX - padding)
        return;
    const size_t needed = text.size() + padding;
    if (buffers_->capacity < needed) {
        buffers_->text = std::make_unique<char[]>(needed);
        buffers_->capacity = needed;
    }
    if (!text.empty())
        backslashes_ = copyFindingBackslashes(buffers_->text.get(), text.data(), text.size());
    std::memset(buffers_->text.get() + text.size(), 0, padding);
    text_ = buffers_->text.get();
    size_ = text.size();

    const size_t capacity = std::max<size_t>(text.size(), 64);
    if (!buffers_->parser || buffers_->parserCapacity < capacity) {
        buffers_->parser.reset();
        if (simdjson::get_active_implementation()->create_dom_parser_implementation(
                capacity, simdjson::DEFAULT_MAX_DEPTH, buffers_->parser) != simdjson::SUCCESS) {
            buffers_->parser.reset();
            return;
        }
        buffers_->parserCapacity = capacity;
    }
    simdjson::internal::dom_parser_implementation& parser = *buffers_->parser;
    if (parser.stage1(reinterpret_cast<const uint8_t*>(text_), size_, simdjson::stage1_mode::regular) !=
        simdjson::SUCCESS)
        return;
    count_ = parser.n_structural_indexes;
    // Room for them: simdjson's array holds a position for every byte and then some.
    parser.structural_indexes[count_] = static_cast<uint32_t>(size_);
    parser.structural_indexes[count_ + 1] = static_cast<uint32_t>(size_);
    positions_ = parser.structural_indexes.get();
    ok_ = count_ > 0;
}

AnswerTokens::~AnswerTokens() {
    buffers_->busy = false;
    if (!own_ && buffers_->capacity > largestKeptBytes) {
        buffers_->text.reset();
        buffers_->capacity = 0;
        buffers_->parser.reset();
        buffers_->parserCapacity = 0;
    }
}

}  // namespace quorvel
