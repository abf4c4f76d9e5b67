#include "QuorvelCore/Base/AnswerJSON.h"

#include <simdjson.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>

#include "QuorvelCore/Base/DecodingError.h"

namespace quorvel::AnswerTree {

// The tree of one answer: its values, the parser's string buffer they point into, the sorted indexes
// of large objects, and the std::string copies made for readers.
class Document : public AnswerTape::Words {
  public:
    std::atomic<uint32_t> references{0};
    simdjson::dom::document dom;
    std::string arena;  // strings of a tree built from nlohmann's events
    std::vector<Value> nodes;
    std::vector<uint32_t> indexes;
    std::vector<uint32_t> containers;  // the builder's work list, kept for the next parse
    std::vector<size_t> large;         // the builder's objects to index, likewise
    std::mutex copiesMutex;
    std::deque<std::string> copies;  // the std::string of every string a reader asked for
    // A Tape's: the tape nlohmann's reading writes when simdjson refuses the text (its strings go to
    // the arena), and, once a -0.0 on simdjson's tape is read, nlohmann's reading of the same text.
    std::vector<uint64_t> ownWords;
    std::string_view source;
    std::vector<uint64_t> reread;
    std::string rereadStrings;
    bool rereadDone = false;

    // Everything but simdjson's buffers and the nodes, which the next parse reuses: a tree built
    // from simdjson's tape overwrites every node it uses, and no node in the vector owns anything.
    void clear() {
        indexes.clear();
        arena.clear();
        copies.clear();
        ownWords.clear();
        reread.clear();
        rereadStrings.clear();
        rereadDone = false;
        source = {};
        words = nullptr;
        strings = nullptr;
        fromSimdjson = false;
        references.store(0, std::memory_order_relaxed);
    }

    const std::string* keep(std::string_view text) {
        std::lock_guard lock(copiesMutex);
        return &copies.emplace_back(text);
    }
};

namespace {

// simdjson's tape holds counts up to this; a container this large must be counted.
constexpr size_t saturatedCount = 0xFFFFFF;

// Objects with more members than this are looked up through a sorted index instead of a scan.
// A scan compares lengths first, so it beats building an index until objects grow large.
constexpr uint32_t indexedMembers = 32;

// A parsed document is handed back here when its tree is gone, so that the next parse on this
// thread reuses simdjson's buffers instead of allocating and faulting in new ones.
constexpr size_t spareDocuments = 1;
// A document grown by an unusually large answer is not kept for the next one (simdjson takes about
// 8 bytes a byte of input).
constexpr size_t largestSpareBytes = 16 << 20;

struct DocumentPool {
    std::vector<std::unique_ptr<Document>> spare;
    ~DocumentPool();
};
thread_local bool poolGone = false;  // trivially destructible, so still readable during thread exit
thread_local DocumentPool pool;

DocumentPool::~DocumentPool() {
    poolGone = true;
}

std::unique_ptr<Document> newDocument() {
    if (!poolGone && !pool.spare.empty()) {
        std::unique_ptr<Document> document = std::move(pool.spare.back());
        pool.spare.pop_back();
        return document;
    }
    return std::make_unique<Document>();
}

void recycle(Document* document) {
    std::unique_ptr<Document> owned(document);
    if (poolGone || pool.spare.size() >= spareDocuments)
        return;
    const size_t bytes = owned->dom.capacity() * 8 + owned->nodes.capacity() * sizeof(Value);
    if (bytes > largestSpareBytes)
        return;
    owned->clear();
    pool.spare.push_back(std::move(owned));
}

}  // namespace

// Builds a tree from parse events: the children of each open container wait on a stack and are moved
// next to each other when it closes, so the tree is laid out in one vector with no pointer per value
// until the end.
class Builder {
  public:
    Builder(Document& document, size_t maxDepth) : document_(document), maxDepth_(maxDepth) {}

    void null() { pending_.emplace_back(); }
    void boolean(bool value) {
        Value& v = pending_.emplace_back();
        v.kind_ = Value::Kind::boolean;
        v.payload_.boolean = value;
    }
    void integer(int64_t value) {
        Value& v = pending_.emplace_back();
        v.kind_ = Value::Kind::integer;
        v.payload_.integer = value;
    }
    void unsignedInteger(uint64_t value) {
        if (value <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            integer(static_cast<int64_t>(value));
            return;
        }
        Value& v = pending_.emplace_back();
        v.kind_ = Value::Kind::unsignedInteger;
        v.payload_.unsignedInteger = value;
    }
    void real(double value) {
        Value& v = pending_.emplace_back();
        v.kind_ = Value::Kind::real;
        v.payload_.real = value;
    }
    void string(std::string_view text) {
        Value& v = pending_.emplace_back();
        v.kind_ = Value::Kind::string;
        // Laid out as simdjson lays out its strings: the length in 4 bytes, then the text.
        v.payload_.unsignedInteger = document_.arena.size();  // an offset until the arena stops growing
        const auto length = static_cast<uint32_t>(text.size());
        document_.arena.append(reinterpret_cast<const char*>(&length), sizeof length);
        document_.arena.append(text);
    }
    // False when the container nests deeper than allowed.
    bool start() {
        open_.push_back(pending_.size());
        return open_.size() <= maxDepth_;
    }
    void endArray() { close(Value::Kind::array); }
    void endObject() { close(Value::Kind::object); }

    // The root, once every container is closed; null when events were unbalanced.
    Value* finish() {
        if (!open_.empty() || pending_.size() != 1)
            return nullptr;
        std::vector<Value>& nodes = document_.nodes;
        nodes.push_back(std::move(pending_.back()));
        pending_.clear();
        settle();
        return &nodes.back();
    }

    // simdjson's tape laid out breadth first: each container's children are placed together when
    // the walk reaches the container, so every value is written once, straight from the tape. The
    // tape's layout is simdjson's documented one (tape.md): a word per value, its type in the top
    // byte; numbers take a second word; a container's word holds the index past its end and a count
    // of its children (saturated); a string's holds its place in the string buffer, where a 4-byte
    // length precedes the bytes. Built::unlike for a value nlohmann reads differently: a negative
    // zero (nlohmann keeps "-0" an integer).
    enum class Built { tree, tooDeep, unlike };

    Built fromTape(const simdjson::dom::document& dom) {
        const uint64_t* tape = dom.tape.get();
        strings_ = dom.string_buf.get();
        std::vector<Value>& nodes = document_.nodes;
        // The tape's first word holds the index of its last; every node takes at least one word.
        // The nodes are made once per document and overwritten by every later parse.
        const size_t words = static_cast<size_t>(tape[0] & simdjson::internal::JSON_VALUE_MASK) + 1;
        if (nodes.size() < words)
            nodes.resize(words);
        Value* const out = nodes.data();
        std::vector<size_t>& large = document_.large;
        large.clear();
        if (place(tape, 1, out[0], 1) == 0)
            return Built::unlike;
        // Containers wait with their tape index in the payload and their depth in the size.
        std::vector<uint32_t>& containers = document_.containers;
        containers.clear();
        if (out[0].isContainer())
            containers.push_back(0);
        size_t end = 1;
        for (size_t waiting = 0; waiting < containers.size(); ++waiting) {
            const size_t at = containers[waiting];
            const size_t open = static_cast<size_t>(out[at].payload_.unsignedInteger);
            const uint32_t depth = out[at].size_;
            if (depth > maxDepth_)
                return Built::tooDeep;
            const uint64_t word = tape[open];
            const size_t close = static_cast<uint32_t>(word) - 1;  // the closing word
            size_t count = (word >> 32) & simdjson::internal::JSON_COUNT_MASK;
            if (count == saturatedCount) {
                count = 0;
                for (size_t i = open + 1; i < close; i = next(tape, i))
                    ++count;
                if (out[at].kind_ == Value::Kind::object)
                    count /= 2;
            }
            const size_t first = end;
            if (out[at].kind_ == Value::Kind::array) {
                end += count;
                size_t child = first;
                for (size_t i = open + 1; i < close; ++child) {
                    i = place(tape, i, out[child], depth + 1);
                    if (i == 0)
                        return Built::unlike;
                    if (out[child].isContainer())
                        containers.push_back(static_cast<uint32_t>(child));
                }
            } else {
                end += 2 * count;
                size_t value = first;
                Value* key = out + first + count;
                for (size_t i = open + 1; i < close; ++value) {
                    i = place(tape, i, *key++, depth + 1);  // a string
                    i = place(tape, i, out[value], depth + 1);
                    if (i == 0)
                        return Built::unlike;
                    if (out[value].isContainer())
                        containers.push_back(static_cast<uint32_t>(value));
                }
                if (count > indexedMembers)
                    large.push_back(at);
            }
            out[at].size_ = static_cast<uint32_t>(count);
            out[at].payload_.children = out + first;
        }
        index(large);
        return Built::tree;
    }

    Value* root() { return &document_.nodes.front(); }

  private:
    // The tape index of the value after the one at `i`.
    static size_t next(const uint64_t* tape, size_t i) {
        const uint64_t word = tape[i];
        switch (static_cast<char>(word >> 56)) {
            case '[':
            case '{':
                return static_cast<uint32_t>(word);
            case 'l':
            case 'u':
            case 'd':
                return i + 2;
            default:
                return i + 1;
        }
    }

    // Writes every field: the node may hold a value of an earlier parse. The index of the next value
    // on the tape, or 0 for a value nlohmann reads differently.
    size_t place(const uint64_t* tape, size_t i, Value& v, uint32_t depth) {
        const uint64_t word = tape[i];
        v.owning_ = false;
        v.size_ = 0;
        v.payload_.unsignedInteger = 0;
        v.document_ = &document_;
        v.extra_ = nullptr;
        switch (static_cast<char>(word >> 56)) {
            case '[':
                v.kind_ = Value::Kind::array;
                v.payload_.unsignedInteger = i;
                v.size_ = depth;
                return static_cast<uint32_t>(word);
            case '{':
                v.kind_ = Value::Kind::object;
                v.payload_.unsignedInteger = i;
                v.size_ = depth;
                return static_cast<uint32_t>(word);
            case 'l':
                v.kind_ = Value::Kind::integer;
                v.payload_.unsignedInteger = tape[i + 1];
                return i + 2;
            case 'u':
                // simdjson keeps every integer that fits int64_t signed, as the tree does.
                v.kind_ = Value::Kind::unsignedInteger;
                v.payload_.unsignedInteger = tape[i + 1];
                return i + 2;
            case 'd': {
                double value;
                std::memcpy(&value, &tape[i + 1], sizeof value);
                if (value == 0 && std::signbit(value))
                    return 0;
                v.kind_ = Value::Kind::real;
                v.payload_.real = value;
                return i + 2;
            }
            case '"':
                // The length is read when the text is: most strings of an answer never are.
                v.kind_ = Value::Kind::string;
                v.payload_.text =
                    reinterpret_cast<const char*>(strings_ + (word & simdjson::internal::JSON_VALUE_MASK));
                return i + 1;
            case 't':
            case 'f':
                v.kind_ = Value::Kind::boolean;
                v.payload_.boolean = (word >> 56) == 't';
                return i + 1;
            case 'n':
                v.kind_ = Value::Kind::null;
                return i + 1;
            default:
                return 0;
        }
    }

    // Indexes become pointers once the node vector no longer grows; large objects get their index.
    void settle() {
        std::vector<Value>& nodes = document_.nodes;
        const char* arena = document_.arena.data();
        std::vector<size_t> large;
        for (size_t at = 0; at < nodes.size(); ++at) {
            Value& node = nodes[at];
            node.document_ = &document_;
            if (node.isContainer())
                node.payload_.children = nodes.data() + node.payload_.unsignedInteger;
            else if (node.kind_ == Value::Kind::string)
                node.payload_.text = arena + node.payload_.unsignedInteger;
            if (node.kind_ == Value::Kind::object && node.size_ > indexedMembers)
                large.push_back(at);
        }
        index(large);
    }

    void close(Value::Kind kind) {
        const size_t start = open_.back();
        open_.pop_back();
        std::vector<Value>& nodes = document_.nodes;
        const size_t first = nodes.size();
        const size_t count = pending_.size() - start;
        if (kind == Value::Kind::array) {
            for (size_t i = start; i < pending_.size(); ++i)
                nodes.push_back(std::move(pending_[i]));
        } else {
            // Pending holds key, value, key, value: the values go first, then the keys.
            for (size_t i = start + 1; i < pending_.size(); i += 2)
                nodes.push_back(std::move(pending_[i]));
            for (size_t i = start; i < pending_.size(); i += 2)
                nodes.push_back(std::move(pending_[i]));
        }
        pending_.resize(start);
        Value& container = pending_.emplace_back();
        container.kind_ = kind;
        container.size_ = static_cast<uint32_t>(kind == Value::Kind::array ? count : count / 2);
        container.payload_.unsignedInteger = first;  // an index until the node vector stops growing
    }

    // Sorted member indexes for the objects at these positions.
    void index(const std::vector<size_t>& objects) {
        std::vector<uint32_t>& indexes = document_.indexes;
        size_t total = 0;
        for (size_t at : objects)
            total += document_.nodes[at].size_ + 1;
        indexes.reserve(total);  // the count of distinct names, then the sorted positions, per object
        for (size_t at : objects) {
            Value& node = document_.nodes[at];
            const size_t header = indexes.size();
            indexes.push_back(0);
            const size_t from = indexes.size();
            for (uint32_t i = 0; i < node.size_; ++i)
                indexes.push_back(i);
            const Value* keys = node.payload_.children + node.size_;
            std::stable_sort(indexes.begin() + static_cast<ptrdiff_t>(from), indexes.end(),
                             [keys](uint32_t a, uint32_t b) { return keys[a].view() < keys[b].view(); });
            uint32_t distinct = 0;
            for (size_t i = from; i < indexes.size(); ++i)
                distinct += (i == from || keys[indexes[i]].view() != keys[indexes[i - 1]].view()) ? 1 : 0;
            indexes[header] = distinct;
            node.extra_ = indexes.data() + header;
        }
    }

    Document& document_;
    const uint8_t* strings_ = nullptr;  // simdjson's string buffer
    size_t maxDepth_;
    std::vector<Value> pending_;
    std::vector<size_t> open_;
};

// --- Value ---------------------------------------------------------------------------------------

Value::Value(const Value& other) noexcept
    : kind_(other.kind_),
      owning_(other.document_ != nullptr),
      size_(other.size_),
      payload_(other.payload_),
      document_(other.document_),
      extra_(std::atomic_ref<const void*>(other.extra_).load(std::memory_order_acquire)) {
    if (document_)
        document_->references.fetch_add(1, std::memory_order_relaxed);
}

Value::Value(Value&& other) noexcept
    : kind_(other.kind_),
      owning_(other.owning_),
      size_(other.size_),
      payload_(other.payload_),
      document_(other.document_),
      extra_(other.extra_) {
    if (other.owning_) {
        other.owning_ = false;
        other.document_ = nullptr;
        other.kind_ = Kind::null;
        other.extra_ = nullptr;
    }
}

Value& Value::operator=(const Value& other) noexcept {
    if (this != &other) {
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        release();
        kind_ = other.kind_;
        owning_ = other.owning_;
        size_ = other.size_;
        payload_ = other.payload_;
        document_ = other.document_;
        extra_ = other.extra_;
        if (other.owning_) {
            other.owning_ = false;
            other.document_ = nullptr;
            other.kind_ = Kind::null;
            other.extra_ = nullptr;
        }
    }
    return *this;
}

void Value::release() noexcept {
    if (owning_ && document_->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        recycle(document_);
    owning_ = false;
}

size_t Value::size() const {
    switch (kind_) {
        case Kind::null:
            return 0;
        case Kind::array:
            return size_;
        case Kind::object:
            return distinctMembers();
        default:
            return 1;
    }
}

// A repeated name counts once, as in a map-based reading.
size_t Value::distinctMembers() const {
    if (const auto* index = static_cast<const uint32_t*>(extra_))
        return index[0];
    const Value* keys = payload_.children + size_;
    size_t distinct = 0;
    for (uint32_t i = 0; i < size_; ++i) {
        bool repeated = false;
        for (uint32_t j = i + 1; j < size_ && !repeated; ++j)
            repeated = keys[i].view() == keys[j].view();
        distinct += repeated ? 0 : 1;
    }
    return distinct;
}

std::string_view Value::keyAt(size_t position) const {
    return payload_.children[size_ + position].view();
}

const Value* Value::find(std::string_view key) const {
    if (kind_ != Kind::object)
        return nullptr;
    const Value* keys = payload_.children + size_;
    if (const auto* header = static_cast<const uint32_t*>(extra_)) {
        const uint32_t* index = header + 1;
        const uint32_t* end = index + size_;
        const uint32_t* found = std::upper_bound(
            index, end, key, [keys](std::string_view k, uint32_t i) { return k < keys[i].view(); });
        // The last of the equal names sits just before the first greater one.
        if (found == index || keys[*(found - 1)].view() != key)
            return nullptr;
        return payload_.children + *(found - 1);
    }
    for (uint32_t i = size_; i > 0; --i) {
        if (keys[i - 1].view() == key)
            return payload_.children + (i - 1);
    }
    return nullptr;
}

std::vector<Value::Member> Value::items() const {
    std::vector<Member> members;
    for (const auto& [name, value] : AnswerJSON::sortedMembers(this)) {
        // The key's own node lies as far past the values as the object has members.
        const Value& key = *(value + size_);
        members.push_back(Member{key.str(), *value});
    }
    return members;
}

std::string_view Value::view() const {
    if (kind_ != Kind::string)
        return {};
    uint32_t length;
    std::memcpy(&length, payload_.text, sizeof length);
    return std::string_view(payload_.text + sizeof length, length);
}

const std::string& Value::str() const {
    static const std::string none;
    if (kind_ != Kind::string)
        return none;
    std::atomic_ref<const void*> slot(extra_);
    if (const void* made = slot.load(std::memory_order_acquire))
        return *static_cast<const std::string*>(made);
    // The document keeps every copy, including one that loses a race with another thread's.
    const std::string* made = document_->keep(view());
    const void* expected = nullptr;
    if (slot.compare_exchange_strong(expected, made, std::memory_order_acq_rel))
        return *made;
    return *static_cast<const std::string*>(expected);
}

double Value::real() const {
    switch (kind_) {
        case Kind::integer:
            return static_cast<double>(payload_.integer);
        case Kind::unsignedInteger:
            return static_cast<double>(payload_.unsignedInteger);
        case Kind::real:
            return payload_.real;
        default:
            return 0;
    }
}

int64_t Value::signedInteger() const {
    switch (kind_) {
        case Kind::integer:
            return payload_.integer;
        case Kind::unsignedInteger:
            return static_cast<int64_t>(payload_.unsignedInteger);
        case Kind::real:
            return static_cast<int64_t>(payload_.real);
        default:
            return 0;
    }
}

uint64_t Value::unsignedInteger() const {
    switch (kind_) {
        case Kind::integer:
            return static_cast<uint64_t>(payload_.integer);
        case Kind::unsignedInteger:
            return payload_.unsignedInteger;
        case Kind::real:
            return static_cast<uint64_t>(payload_.real);
        default:
            return 0;
    }
}

template <>
double Value::get<double>() const {
    return real();
}
template <>
int64_t Value::get<int64_t>() const {
    return signedInteger();
}
template <>
uint64_t Value::get<uint64_t>() const {
    return unsignedInteger();
}
template <>
bool Value::get<bool>() const {
    return boolean();
}
template <>
std::string Value::get<std::string>() const {
    return std::string(view());
}

}  // namespace quorvel::AnswerTree

namespace quorvel::AnswerJSON {

using AnswerTree::Builder;
using AnswerTree::Document;
using AnswerTree::newDocument;

// --- Parsing -------------------------------------------------------------------------------------

namespace {

thread_local simdjson::dom::parser parser;

// nlohmann's parse events into the builder; strings are copied into the document's arena.
class Events : public nlohmann::json_sax<nlohmann::json> {
  public:
    explicit Events(Builder& builder) : builder_(builder) {}
    bool null() override { return builder_.null(), true; }
    bool boolean(bool value) override { return builder_.boolean(value), true; }
    bool number_integer(number_integer_t value) override { return builder_.integer(value), true; }
    bool number_unsigned(number_unsigned_t value) override { return builder_.unsignedInteger(value), true; }
    bool number_float(number_float_t value, const string_t&) override { return builder_.real(value), true; }
    bool string(string_t& value) override { return builder_.string(value), true; }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return builder_.start(); }
    bool key(string_t& value) override { return builder_.string(value), true; }
    bool end_object() override { return builder_.endObject(), true; }
    bool start_array(std::size_t) override { return builder_.start(); }
    bool end_array() override { return builder_.endArray(), true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    Builder& builder_;
};

// nlohmann's parse events written as simdjson writes its tape, word for word alike, strings laid
// out as in simdjson's string buffer (a 4-byte length, the bytes, a NUL).
class TapeWriter : public nlohmann::json_sax<nlohmann::json> {
  public:
    TapeWriter(std::vector<uint64_t>& words, std::string& strings) : words_(words), strings_(strings) {
        words_.clear();
        strings_.clear();
        words_.push_back(word('r', 0));
    }
    bool null() override { return scalar('n'); }
    bool boolean(bool value) override { return scalar(value ? 't' : 'f'); }
    bool number_integer(number_integer_t value) override { return number('l', static_cast<uint64_t>(value)); }
    bool number_unsigned(number_unsigned_t value) override {
        // simdjson keeps every integer that fits int64_t signed.
        return number(value <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? 'l' : 'u', value);
    }
    bool number_float(number_float_t value, const string_t&) override {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return number('d', bits);
    }
    bool string(string_t& value) override {
        counted(false);
        text(value);
        return true;
    }
    bool key(string_t& value) override {
        counted(true);
        text(value);
        return true;
    }
    bool start_object(std::size_t) override { return open(false); }
    bool end_object() override { return close('{', '}'); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_array() override { return close('[', ']'); }
    bool binary(binary_t&) override { return false; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

    void finish() {
        words_.push_back(word('r', 0));
        words_[0] = word('r', words_.size() - 1);
    }

  private:
    struct Open {
        size_t at;
        uint64_t count;
        bool array;
    };

    static uint64_t word(char type, uint64_t payload) {
        return (static_cast<uint64_t>(type) << 56) | payload;
    }

    // An array counts its elements, an object its keys.
    void counted(bool isKey) {
        if (!open_.empty() && open_.back().array != isKey)
            ++open_.back().count;
    }
    bool scalar(char type) {
        counted(false);
        words_.push_back(word(type, 0));
        return true;
    }
    bool number(char type, uint64_t payload) {
        counted(false);
        words_.push_back(word(type, 0));
        words_.push_back(payload);
        return true;
    }
    void text(const std::string& value) {
        words_.push_back(word('"', strings_.size()));
        const auto length = static_cast<uint32_t>(value.size());
        strings_.append(reinterpret_cast<const char*>(&length), sizeof length);
        strings_.append(value);
        strings_.push_back('\0');
    }
    bool open(bool array) {
        counted(false);
        open_.push_back(Open{words_.size(), 0, array});
        words_.push_back(0);  // written when the container closes
        return true;
    }
    bool close(char opening, char closing) {
        const Open container = open_.back();
        open_.pop_back();
        const size_t at = words_.size();
        words_.push_back(word(closing, container.at));
        const uint64_t count = std::min<uint64_t>(container.count, AnswerTree::saturatedCount);
        words_[container.at] = word(opening, (count << 32) | (at + 1));
        return true;
    }

    std::vector<uint64_t>& words_;
    std::string& strings_;
    std::vector<Open> open_;
};

// The text read by nlohmann into a tape; false when it is not JSON.
bool writeWithNlohmann(std::string_view text, std::vector<uint64_t>& words, std::string& strings) {
    TapeWriter writer(words, strings);
    bool parsed = false;
    try {
        parsed = nlohmann::json::sax_parse(text.begin(), text.end(), &writer);
    } catch (const nlohmann::json::exception&) {
        // An out-of-range number is reported by throwing even through the events.
        parsed = false;
    }
    if (parsed)
        writer.finish();
    return parsed;
}

Value rooted(std::unique_ptr<Document> document, Value* root) {
    Value value(*root);  // the one reference that owns the document
    document.release();
    return value;
}

}  // namespace

std::optional<Value> parseWithNlohmann(std::string_view text, size_t maxDepth) {
    auto document = std::make_unique<Document>();
    Builder builder(*document, maxDepth);
    Events events(builder);
    bool parsed = false;
    try {
        parsed = nlohmann::json::sax_parse(text.begin(), text.end(), &events);
    } catch (const nlohmann::json::exception&) {
        // An out-of-range number is reported by throwing even through the events.
        parsed = false;
    }
    if (!parsed)
        return std::nullopt;
    Value* root = builder.finish();
    if (root == nullptr)
        return std::nullopt;
    return rooted(std::move(document), root);
}

std::optional<Value> parse(std::string_view text) {
    return parse(text, SIZE_MAX);
}

std::optional<Value> parse(std::string_view text, size_t maxDepth) {
    std::unique_ptr<Document> document = newDocument();
    auto element =
        parser.parse_into_document(document->dom, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (element.error() != simdjson::SUCCESS) {
        // simdjson refuses a few texts nlohmann reads (integers beyond 64 bits, nesting past 1024,
        // tiny exponents): those, and every real syntax error, are left to nlohmann to decide.
        return parseWithNlohmann(text, maxDepth);
    }
    Builder builder(*document, maxDepth);
    switch (builder.fromTape(document->dom)) {
        case Builder::Built::tree:
            return rooted(std::move(document), builder.root());
        case Builder::Built::tooDeep:
            return std::nullopt;
        case Builder::Built::unlike:
            break;
    }
    return parseWithNlohmann(text, maxDepth);
}

bool isUTF8(std::string_view bytes) {
    return simdjson::validate_utf8(bytes.data(), bytes.size());
}

nlohmann::json toNlohmann(const Value& value) {
    // Without recursion: a parsed answer may nest deeper than the stack would take.
    nlohmann::json root;
    std::vector<std::pair<const Value*, nlohmann::json*>> work{{&value, &root}};
    while (!work.empty()) {
        auto [from, to] = work.back();
        work.pop_back();
        switch (from->kind()) {
            case Value::Kind::null:
                *to = nullptr;
                break;
            case Value::Kind::boolean:
                *to = from->boolean();
                break;
            case Value::Kind::integer:
                if (from->signedInteger() >= 0)
                    *to = static_cast<uint64_t>(from->signedInteger());  // nlohmann reads these unsigned
                else
                    *to = from->signedInteger();
                break;
            case Value::Kind::unsignedInteger:
                *to = from->unsignedInteger();
                break;
            case Value::Kind::real:
                *to = from->real();
                break;
            case Value::Kind::string:
                *to = std::string(from->view());
                break;
            case Value::Kind::array:
                *to = nlohmann::json::array();
                for (size_t i = 0; i < from->size(); ++i)
                    to->push_back(nullptr);
                for (size_t i = 0; i < from->size(); ++i)
                    work.emplace_back(&(*from)[i], &(*to)[i]);
                break;
            case Value::Kind::object:
                *to = nlohmann::json::object();
                for (size_t i = 0; i < from->written(); ++i)
                    (*to)[std::string(from->keyAt(i))] = nullptr;
                // A repeated name keeps its last value, as nlohmann's own parse does: the work is
                // taken from the back, so the last member is pushed first and written last.
                for (size_t i = from->written(); i > 0; --i)
                    work.emplace_back(&(*from)[i - 1], &(*to)[std::string(from->keyAt(i - 1))]);
                break;
        }
    }
    return root;
}

nlohmann::json toNlohmann(const Element& element) {
    nlohmann::json root;
    std::vector<std::pair<Element, nlohmann::json*>> work{{element, &root}};
    while (!work.empty()) {
        auto [from, to] = work.back();
        work.pop_back();
        switch (from.kind()) {
            case Value::Kind::null:
                *to = nullptr;
                break;
            case Value::Kind::boolean:
                *to = from.boolean();
                break;
            case Value::Kind::integer:
                if (*from.integer() >= 0)
                    *to = static_cast<uint64_t>(*from.integer());  // nlohmann reads these unsigned
                else
                    *to = *from.integer();
                break;
            case Value::Kind::unsignedInteger:
                *to = std::stoull(*from.integerText());
                break;
            case Value::Kind::real:
                *to = *from.number();
                break;
            case Value::Kind::string:
                *to = std::string(*from.text());
                break;
            case Value::Kind::array: {
                *to = nlohmann::json::array();
                std::vector<Element> elements;
                for (const Element e : from.elements())
                    elements.push_back(e);
                for (size_t i = 0; i < elements.size(); ++i)
                    to->push_back(nullptr);
                for (size_t i = 0; i < elements.size(); ++i)
                    work.emplace_back(elements[i], &(*to)[i]);
                break;
            }
            case Value::Kind::object: {
                *to = nlohmann::json::object();
                std::vector<Element::Member> members;
                for (const Element::Member& member : from.members())
                    members.push_back(member);
                for (const Element::Member& member : members)
                    (*to)[std::string(member.key)] = nullptr;
                // The last of a repeated name is written last, as in the tree's conversion.
                for (size_t i = members.size(); i > 0; --i)
                    work.emplace_back(members[i - 1].value, &(*to)[std::string(members[i - 1].key)]);
                break;
            }
        }
    }
    return root;
}

// --- Lookups -------------------------------------------------------------------------------------

const Value* member(const Value* value, std::string_view key) {
    return value == nullptr ? nullptr : value->find(key);
}

const Value* object(const Value* value) {
    return value != nullptr && value->is_object() ? value : nullptr;
}

const std::string* text(const Value* value) {
    return value != nullptr && value->is_string() ? &value->str() : nullptr;
}

std::optional<std::string> optionalText(const Value* value) {
    if (value == nullptr || !value->is_string())
        return std::nullopt;
    return std::string(value->view());
}

std::optional<double> number(const Value* value) {
    if (value == nullptr || !value->is_number())
        return std::nullopt;
    return value->real();
}

std::optional<int64_t> integer(const Value* value) {
    if (value == nullptr || value->kind() != Value::Kind::integer)
        return std::nullopt;
    return value->signedInteger();
}

std::optional<int64_t> wholeNumber(const Value* value) {
    if (value == nullptr || !value->is_number())
        return std::nullopt;
    if (value->is_number_integer())
        return integer(value);
    const double number = value->real();
    // -2^63 is exact as a double; 2^63 is the first value past the range.
    if (!std::isfinite(number) || std::trunc(number) != number || number < -9223372036854775808.0 ||
        number >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<int64_t>(number);
}

std::optional<std::string> integerText(const Value* value) {
    if (value == nullptr)
        return std::nullopt;
    if (value->is_number_unsigned())
        return std::to_string(value->unsignedInteger());
    if (value->is_number_integer())
        return std::to_string(value->signedInteger());
    return std::nullopt;
}

std::vector<const Value*> objects(const Value* value) {
    std::vector<const Value*> found;
    if (value == nullptr || !value->is_array())
        return found;
    found.reserve(value->size());
    for (const Value& element : *value) {
        if (!element.is_object())
            return {};
        found.push_back(&element);
    }
    return found;
}

std::vector<std::string> texts(const Value* value) {
    std::vector<std::string> found;
    if (value == nullptr || !value->is_array())
        return found;
    found.reserve(value->size());
    for (const Value& element : *value) {
        if (!element.is_string())
            return {};
        found.emplace_back(element.view());
    }
    return found;
}

std::vector<std::pair<std::string_view, const Value*>> sortedMembers(const Value* value) {
    std::vector<std::pair<std::string_view, const Value*>> members;
    if (value == nullptr || !value->is_object())
        return members;
    members.reserve(value->written());
    for (size_t i = 0; i < value->written(); ++i)
        members.emplace_back(value->keyAt(i), &(*value)[i]);
    std::stable_sort(members.begin(), members.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Of a repeated name only the last stays, as a map-based reading would keep it.
    std::vector<std::pair<std::string_view, const Value*>> unique;
    unique.reserve(members.size());
    for (const auto& entry : members) {
        if (!unique.empty() && unique.back().first == entry.first)
            unique.back() = entry;
        else
            unique.push_back(entry);
    }
    return unique;
}

// --- Records -------------------------------------------------------------------------------------

namespace {

[[noreturn]] void mismatch(const char* expected, const Value& value) {
    if (value.is_null()) {
        throw DecodingError(DecodingError::Kind::valueNotFound,
                            std::string("Expected ") + expected + " but found null instead.");
    }
    throw DecodingError(DecodingError::Kind::typeMismatch,
                        std::string("Expected ") + expected + " but found " + typeName(value) + " instead.");
}

}  // namespace

const char* typeName(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::null:
            return "null";
        case Value::Kind::object:
            return "an object";
        case Value::Kind::array:
            return "an array";
        case Value::Kind::string:
            return "a string";
        case Value::Kind::boolean:
            return "a boolean";
        case Value::Kind::integer:
        case Value::Kind::unsignedInteger:
        case Value::Kind::real:
            break;
    }
    return "a number";
}

std::string decodeString(const Value& value) {
    if (!value.is_string())
        mismatch("a string", value);
    return std::string(value.view());
}

const Value& requiredMember(const Value& object, const char* key) {
    if (!object.is_object()) {
        throw DecodingError(DecodingError::Kind::typeMismatch,
                            std::string("Expected an object but found ") + typeName(object) + " instead.");
    }
    const Value* found = object.find(key);
    if (found == nullptr)
        throw DecodingError(DecodingError::Kind::keyNotFound,
                            std::string("No value associated with key ") + key + ".");
    return *found;
}

const Value* optionalMember(const Value& object, const char* key) {
    if (!object.is_object())
        mismatch("an object", object);
    const Value* found = object.find(key);
    return found == nullptr || found->is_null() ? nullptr : found;
}

int64_t decodeInt64(const Value& value) {
    if (!value.is_number())
        mismatch("an integer", value);
    // Integers beyond int64_t are the unsigned ones; a real must be whole and inside the range.
    if (const std::optional<int64_t> whole = wholeNumber(&value))
        return *whole;
    throw DecodingError(DecodingError::Kind::dataCorrupted,
                        "Parsed JSON number <" + toNlohmann(value).dump() + "> does not fit in Int64.");
}

bool decodeBool(const Value& value) {
    if (!value.is_boolean())
        mismatch("a boolean", value);
    return value.boolean();
}

}  // namespace quorvel::AnswerJSON

// --- Tapes ---------------------------------------------------------------------------------------

namespace quorvel::AnswerTape {

using AnswerTree::Document;

std::pair<char, uint64_t> Words::asNlohmannReads(size_t at) const {
    auto& document = const_cast<Document&>(static_cast<const Document&>(*this));
    if (!document.rereadDone) {
        document.rereadDone = true;
        if (!AnswerJSON::writeWithNlohmann(document.source, document.reread, document.rereadStrings))
            document.reread.clear();
    }
    // nlohmann accepts every text simdjson does, and lays it out alike.
    if (at + 1 >= document.reread.size())
        return {type(at), words[at + 1]};
    return {static_cast<char>(document.reread[at] >> 56), document.reread[at + 1]};
}

Element::Kind Element::kind() const {
    if (!exists())
        return Kind::null;
    switch (words_->type(at_)) {
        case '[':
            return Kind::array;
        case '{':
            return Kind::object;
        case '"':
            return Kind::string;
        case 't':
        case 'f':
            return Kind::boolean;
        case 'l':
        case 'u':
        case 'd':
            switch (words_->number(at_).first) {
                case 'l':
                    return Kind::integer;
                case 'u':
                    return Kind::unsignedInteger;
                default:
                    return Kind::real;
            }
        default:
            return Kind::null;
    }
}

std::optional<double> Element::number() const {
    if (!exists())
        return std::nullopt;
    const char type = words_->type(at_);
    if (type != 'l' && type != 'u' && type != 'd')
        return std::nullopt;
    const auto [kind, payload] = words_->number(at_);
    switch (kind) {
        case 'l':
            return static_cast<double>(static_cast<int64_t>(payload));
        case 'u':
            return static_cast<double>(payload);
        default: {
            double value;
            std::memcpy(&value, &payload, sizeof value);
            return value;
        }
    }
}

std::optional<int64_t> Element::integer() const {
    if (!exists())
        return std::nullopt;
    const char type = words_->type(at_);
    if (type != 'l' && type != 'd')
        return std::nullopt;
    const auto [kind, payload] = words_->number(at_);
    if (kind != 'l')
        return std::nullopt;
    return static_cast<int64_t>(payload);
}

std::optional<std::string> Element::integerText() const {
    if (!exists())
        return std::nullopt;
    const char type = words_->type(at_);
    if (type != 'l' && type != 'u' && type != 'd')
        return std::nullopt;
    const auto [kind, payload] = words_->number(at_);
    if (kind == 'l')
        return std::to_string(static_cast<int64_t>(payload));
    if (kind == 'u')
        return std::to_string(payload);
    return std::nullopt;
}

size_t Element::count() const {
    if (!is_array() && !is_object())
        return 0;
    const size_t written = (words_->words[at_] >> 32) & AnswerTree::saturatedCount;
    if (written < AnswerTree::saturatedCount)
        return written;
    size_t counted = 0;
    if (is_array()) {
        for ([[maybe_unused]] const Element element : elements())
            ++counted;
    } else {
        for ([[maybe_unused]] const Member& member : members())
            ++counted;
    }
    return counted;
}

bool Element::allTexts() const {
    if (!is_array())
        return false;
    for (const Element element : elements()) {
        if (!element.is_string())
            return false;
    }
    return true;
}

std::vector<std::string_view> Element::texts() const {
    std::vector<std::string_view> found;
    if (!allTexts())
        return found;
    found.reserve(count());
    for (const Element element : elements())
        found.push_back(words_->textAt(element.at_));
    return found;
}

Tape::Tape(Document* document) : document_(document), words_(document) {}

Tape::~Tape() = default;

void Tape::Recycle::operator()(Document* document) const {
    AnswerTree::recycle(document);
}

std::optional<Tape> Tape::parse(std::string_view text) {
    std::unique_ptr<Document> document = AnswerTree::newDocument();
    auto element = AnswerJSON::parser.parse_into_document(
        document->dom, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (element.error() == simdjson::SUCCESS) {
        document->words = document->dom.tape.get();
        document->strings = document->dom.string_buf.get();
        document->fromSimdjson = true;
        document->source = text;
    } else {
        // simdjson refuses a few texts nlohmann reads: those, and every real syntax error, are left
        // to nlohmann to decide, as for the tree.
        if (!AnswerJSON::writeWithNlohmann(text, document->ownWords, document->arena))
            return std::nullopt;
        document->words = document->ownWords.data();
        document->strings = reinterpret_cast<const uint8_t*>(document->arena.data());
        document->fromSimdjson = false;
    }
    return Tape(document.release());
}

}  // namespace quorvel::AnswerTape
